#include "page_size_match.h"

#include <gtest/gtest.h>

#include "ppd_text.h"

namespace {

// Shelf labels as the companion program wrote it (62 x 100 mm, margins of 1.5 mm).
LabelPageSize Shelf() {
  return {"VnL0C3E06455097", "Shelf labels", 62, 100, 1.5, 1.5, 1.5, 1.5};
}

QueuePageSize AsWritten(const LabelPageSize& size) {
  return {size.id, size.name, LabelPageSizeEntries(size, EncodeTranslation(size.name))};
}

// The page size with its *ImageableArea value replaced.
QueuePageSize WithArea(const std::string& value) {
  QueuePageSize page = AsWritten(Shelf());
  page.entries[2] = "*ImageableArea VnL0C3E06455097/Shelf labels: \"" + value + "\"";
  return page;
}

TEST(PageSizeMismatch, AcceptsTheCompanionsEntriesWithinTheTablesRounding) {
  EXPECT_EQ(PageSizeMismatch(AsWritten(Shelf()), Shelf(), "Shelf labels"), "");
  // 0.01 mm less right margin and 0.01 mm more bottom margin, as a rebuilt page size may have.
  LabelPageSize nearest = Shelf();
  nearest.rightMm = 1.49;
  nearest.bottomMm = 1.51;
  EXPECT_EQ(PageSizeMismatch(AsWritten(nearest), Shelf(), "Shelf labels"), "");
  EXPECT_EQ(PageSizeMismatch(AsWritten(Shelf()), nearest, "Shelf labels"), "");
  // The companion's area is "4.25 4.25 171.50 279.21": three hundredths of a point either way.
  EXPECT_EQ(PageSizeMismatch(WithArea("4.28 4.22 171.53 279.18"), Shelf(), "Shelf labels"), "");
}

// The numbers are those of the value, not digits of a name that holds a quote.
TEST(PageSizeMismatch, ANameWithQuotesAndDigitsIsNoValue) {
  LabelPageSize quoted = Shelf();
  quoted.name = "Shelf \"2\" 1.5";
  EXPECT_EQ(PageSizeMismatch(AsWritten(quoted), quoted, quoted.name), "");
  LabelPageSize nearest = quoted;
  nearest.rightMm = 1.49;
  EXPECT_EQ(PageSizeMismatch(AsWritten(nearest), quoted, quoted.name), "");
}

TEST(PageSizeMismatch, NamesWhatDiffers) {
  struct Case {
    const char* what;
    QueuePageSize page;
    const char* says;
  } cases[] = {
      {"four hundredths of a point off", WithArea("4.25 4.29 171.50 279.21"),
       "its *ImageableArea entry differs from the label format's lines by more than their "
       "rounding"},
      {"a margin of 5 mm", WithArea("4.25 9.25 171.50 279.21"), "differs"},
      {"one decimal", WithArea("4.25 4.2 171.50 279.21"), "not two decimals of a point"},
      {"three decimals", WithArea("4.25 4.250 171.50 279.21"), "not two decimals of a point"},
      {"not a number", WithArea("4.25 four 171.50 279.21"), "is not written as"},
      {"a number too many", WithArea("4.25 4.25 171.50 279.21 0.00"), "is not written as"},
      {"a number short", WithArea("4.25 4.25 171.50"), "is not written as"},
      {"another layout", WithArea("4.25  4.25 171.50 279.21"), "is not written as"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(PageSizeMismatch(c.page, Shelf(), "Shelf labels").find(c.says), std::string::npos)
        << c.what << ": " << PageSizeMismatch(c.page, Shelf(), "Shelf labels");
  }

  QueuePageSize missing = AsWritten(Shelf());
  missing.entries[3].clear();
  EXPECT_EQ(PageSizeMismatch(missing, Shelf(), "Shelf labels"), "it has no *PaperDimension entry");
  // A translation in another character set: the UTF-8 bytes of "é" where the PPD wants Latin-1.
  LabelPageSize cafe = Shelf();
  cafe.name = "Caf\xC3\xA9";
  QueuePageSize utf8 = AsWritten(cafe);
  EXPECT_EQ(PageSizeMismatch(utf8, cafe, "Caf\xE9"),
            "its translation string \"Caf\xC3\xA9\" is not the name");
  // The name written with a hexadecimal substring where the companion writes it plainly.
  QueuePageSize hex = AsWritten(Shelf());
  hex.entries[1] = "*PageRegion VnL0C3E06455097/Shelf<20>labels: " +
                   hex.entries[1].substr(hex.entries[1].find('"'));
  EXPECT_EQ(PageSizeMismatch(hex, Shelf(), "Shelf labels"),
            "its *PageRegion entry is not written as the companion program writes it");
}

TEST(PageSizeMismatch, OneKeywordHasOnePageSize) {
  // A second *PageSize of the keyword, named after another format, is what the companion's edits
  // take for that format's page size, and take out with it.
  std::string ppd = "*PPD-Adobe: \"4.3\"\n*LanguageEncoding: ISOLatin1\n";
  for (const std::string& entry : LabelPageSizeEntries(Shelf(), "Shelf labels"))
    ppd += entry + "\n";
  PpdPageSizes read = ReadPpdPageSizes(ppd);
  ASSERT_EQ(read.sizes.size(), 1u);
  EXPECT_EQ(PageSizeMismatch(read.sizes[0], Shelf(), "Shelf labels"), "");

  ppd +=
      "*PageSize VnL0C3E06455097/Receipt: \"<</PageSize[175.75 283.46]/ImagingBBox "
      "null>>setpagedevice\"\n";
  read = ReadPpdPageSizes(ppd);
  ASSERT_EQ(read.sizes.size(), 1u);
  EXPECT_EQ(read.sizes[0].name, "Shelf labels");
  EXPECT_EQ(PageSizeMismatch(read.sizes[0], Shelf(), "Shelf labels"), "it has 2 *PageSize entries");
}

}  // namespace
