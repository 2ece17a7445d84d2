/*
 * Checks the constraint lines for a range of sizes and the list exported from small PPD files. The
 * constraint text is parsed back into margins, while the exports run in a scratch directory and
 * are compared byte for byte.
 */
#include "ppd_export.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "scratch_files.h"

namespace {

std::vector<int> Margins(const std::string& text, const std::string& name) {
  std::vector<int> margins;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    int margin = 0;
    char rest[64] = {};
    EXPECT_EQ(2,
              sscanf(line.c_str(), "*UIConstraints:\t*VnMargin %d\t*PageSize %63s", &margin, rest))
        << line;
    // A tab in the sscanf format matches any run of blanks and %63s stops at the next one, so the
    // line is also rebuilt from its margin and compared whole.
    EXPECT_EQ("*UIConstraints:\t*VnMargin " + std::to_string(margin) + "\t*PageSize " + name, line);
    margins.push_back(margin);
    at = end + 1;
  }
  return margins;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v)
    values.push_back(v);
  return values;
}

// The first forbidden margin is half the size rounded up, but at least 3: 7 gives 4, while 4 and
// -7 give 3. At 61 the half is 31, beyond the last margin of 30, so nothing is forbidden. The
// largest int shows that rounding up does not overflow.
TEST(SetConstraints, MarginsFromHalfTheSizeUpToThirty) {
  struct Case {
    int size;
    std::vector<int> margins;
  } cases[] = {
      {10, Range(5, 30)}, {4, Range(3, 30)},   {6, Range(3, 30)},   {-7, Range(3, 30)},
      {7, Range(4, 30)},  {59, Range(30, 30)}, {60, Range(30, 30)}, {61, {}},
      {1000, {}},         {2147483647, {}},
  };
  for (const Case& c : cases) {
    std::string out = "before\n";
    EXPECT_EQ(0, SetConstraints(out, "Label30x30", c.size));
    // What `out` held before must stay in front; the seven characters skipped below are that text.
    ASSERT_EQ(0u, out.rfind("before\n", 0));
    EXPECT_EQ(c.margins, Margins(out.substr(7), "Label30x30")) << c.size;
  }
}

// Three of the eight lines count. The others have an ordinary size, another keyword, a digit that
// is not hexadecimal (G or XX) or a blank before the keyword. The last line has neither ':' nor
// line end and still gives its name.
TEST(ListLabel, ExportsCustomPageSizes) {
  TempDir dir;
  const std::string ppd = dir / "lm7100d.ppd";
  PutFile(ppd,
          "*PageSize 76x26/76mm x 26mm: \"<</PageSize[215 73]>>setpagedevice\"\n"
          "*PageSize VnL051E01E3F1B2/Shelf: \"<</PageSize[85 85]>>setpagedevice\"\n"
          "*ImageableArea VnL051E01E3F1B2/Shelf: \"4 8 80 76\"\n"
          "*PageSize VnL0G1E01E3F1B2/Bad: \"\"\n"
          "*PageSize VnL0B2C388000A0/Wide labels: \"\"\n"
          "*PageSize VnL01XX01E000A0/x: \"\"\n"
          " *PageSize VnL051E01E3F1B2/Shelf: \"\"\n"
          "*PageSize VnL03FF00112345/abc");
  PutFile(ppd + ".list", "stale content that a second run replaces\n");
  std::string err;
  EXPECT_EQ(3, List_Label(ppd, &err));
  EXPECT_EQ("Shelf\n30\n30\nWide labels\n44\n904\nabc\n255\n1\n", GetFile(ppd + ".list"));
  EXPECT_FALSE(std::filesystem::exists(ppd + ".list.$$$"));
}

TEST(ListLabel, EmptyListOrNoList) {
  TempDir dir;
  PutFile(dir / "plain.ppd", "*PageSize 76x26/76mm x 26mm: \"\"\n*Other VnL051E01E3F1B2/Shelf:\n");
  std::string err;
  EXPECT_EQ(0, List_Label(dir / "plain.ppd", &err));
  EXPECT_EQ("", GetFile(dir / "plain.ppd.list"));
  // The PPD is opened before the list, so a missing one leaves no list behind.
  EXPECT_EQ(-1, List_Label(dir / "missing.ppd", &err));
  EXPECT_EQ(dir / "missing.ppd: No such file or directory", err);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.ppd.list"));
}

}  // namespace
