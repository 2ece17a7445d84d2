#include "ipp_media_sizes.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "label_page_size.h"

namespace {

const char* const kId = "VnL0C3E06455097";

// The sample PPD with one label page size added as the companion adds it.
std::string WithLabel(int widthMm, int lengthMm, double margin) {
  LabelPageSize size{kId, "Wide", widthMm, lengthMm, margin, margin, margin, margin};
  EditResult added = AddLabelPageSize(ReadFile(SAMPLE_PPD), size);
  EXPECT_EQ(added.status, EditStatus::kChanged) << added.error;
  return added.ppd;
}

TEST(IppLookalikes, ALabelPageSizeOfABuiltInSizeWithMarginsAlikeIsOne) {
  struct Case {
    const char* what;
    int width, length;
    double margin;
    const char* other;  // nullptr: IPP clients tell it apart
  } cases[] = {
      {"the built-in 62x100mm again", 62, 100, 1.5, "62x100mm"},
      {"another size", 62, 101, 1.5, nullptr},
      {"borderless beside a size with margins", 62, 100, 0, nullptr},
      {"the other built-in size", 102, 152, 0.5, "102x152mm"},
  };
  for (const Case& c : cases) {
    std::vector<IppLookalike> found = IppLookalikes(WithLabel(c.width, c.length, c.margin));
    if (c.other == nullptr) {
      EXPECT_TRUE(found.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].id, kId);
    EXPECT_EQ(found[0].name, "Wide");
    EXPECT_EQ(found[0].other, c.other) << c.what;
    EXPECT_EQ(found[0].width, c.width * 100) << c.what;
    EXPECT_EQ(found[0].length, c.length * 100) << c.what;
  }
}

// CUPS counts in hundredths of a millimetre: 0.01 mm apart is one size, 0.02 mm two; a number
// that no int holds is no size (and no undefined conversion).
TEST(IppLookalikes, SizesCloserThanTwoHundredthsOfAMillimetreAreOne) {
  std::string ppd = ReadFile(SAMPLE_PPD);
  const std::string dimension = "*PaperDimension 62x100mm/62 x 100 mm: \"175.75 283.46\"";
  ASSERT_NE(ppd.find(dimension), std::string::npos);
  std::string base = WithLabel(62, 100, 1.5);
  struct Case {
    const char* points;  // the built-in size's width in points
    bool alike;
  } cases[] = {{"175.75", true},  {"175.77", true}, {"175.79", true},
               {"175.81", false}, {"-3e10", false}, {"nan", false}};
  for (const Case& c : cases) {
    std::string edited = base;
    edited.replace(
        edited.find(dimension), dimension.size(),
        "*PaperDimension 62x100mm/62 x 100 mm: \"" + std::string(c.points) + " 283.46\"");
    EXPECT_EQ(IppLookalikes(edited).size(), c.alike ? 1u : 0u) << c.points;
  }
}

TEST(IppLookalikes, TwoLabelPageSizesOfOneSizeNameEachOther) {
  std::string ppd = WithLabel(50, 30, 1);
  LabelPageSize second{"VnL053201E00001", "Same", 50, 30, 2, 2, 2, 2};
  EditResult added = AddLabelPageSize(ppd, second);
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  std::vector<IppLookalike> found = IppLookalikes(added.ppd);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].other, "VnL053201E00001");
  EXPECT_EQ(found[1].other, kId);
}

}  // namespace
