#include "caption.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "param_catalog.h"
#include "printable_name.h"

namespace {

// The full listing of the current g_rcInfo and g_tapelist.
std::string Listing() {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  EXPECT_NE(out, nullptr);
  if (out == nullptr)
    return "";
  VnCaption("vnprintconf_lm7100d", out, "lp", &g_rcInfo, 0);
  fclose(out);
  std::string listing(text, size);
  free(text);
  return listing;
}

TEST(CaptionTest, EveryTapeIsListedAfterTheMediaSizesAsPrintfPadsIt) {
  // Enough tapes for several blocks of output, with short names that are padded, names of the
  // column's width, long names and names that are shown escaped.
  ResetVnFileState();
  std::string expected;
  for (int i = 0; i < 6000; ++i) {
    std::string name = "Label " + std::to_string(i);
    if (i % 7 == 3)
      name = "\x1b]0;" + std::to_string(i);
    else if (i % 11 == 5)
      name = std::string(kMaxLabelNameBytes - 6, 'w') + std::to_string(100000 + i);
    else if (i % 13 == 0)
      name = "Width" + std::to_string(1000 + i).substr(0, 4);
    char id[16];
    snprintf(id, sizeof id, "VnL%012d", i);
    ASSERT_EQ(add_tape(&g_tapelist, name, id), i + 1);
    const std::string shown = PrintableName(name);
    char line[512];
    snprintf(line, sizeof line, "   %-9s : %s\n", shown.c_str(), shown.c_str());
    expected += line;
  }
  const std::string listing = Listing();
  const std::string end = " -rcfile \n   The rc file full path\n";
  const std::string mediaSizes = "   102X1     : 102mm\n";
  const std::size_t tapes = listing.find(mediaSizes);
  ASSERT_NE(tapes, std::string::npos);
  EXPECT_EQ(listing.substr(tapes + mediaSizes.size()), expected + end);
  ResetVnFileState();
}

}  // namespace
