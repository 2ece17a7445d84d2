#include "label_page_size.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Both have the accepted form, VnL and 12 upper-case hexadecimal digits; a constant of another
// form would be refused before anything else is tested.
const char* const kId = "VnL0C1E01E3F1B2";
const char* const kOtherId = "VnL0C1E01E4A0C1";

// The tests rely on this PPD having no constraints of its own, 102x152mm as the last page size of
// each kind, 29x90mm as the first and 62x100mm as the default.
std::string Sample() {
  return ReadFile(SAMPLE_PPD);
}

// The sides have 1.5 mm margins and top and bottom 3 mm, unequal so that a mix-up of the axes
// shows in *ImageableArea. The identifier defaults to kId, so two formats in one PPD need a second
// one passed in.
LabelPageSize Shelf(std::string name = "Shelf labels", std::string id = kId) {
  LabelPageSize size;
  size.id = std::move(id);
  size.name = std::move(name);
  size.widthMm = 30;
  size.lengthMm = 30;
  size.leftMm = 1.5;
  size.rightMm = 1.5;
  size.topMm = 3;
  size.bottomMm = 3;
  return size;
}

// A missing prefix is recorded as a failure but doesn't stop the test; the result is then
// lines.size(), which must not be used as an index.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0)
      return i;
  }
  ADD_FAILURE() << "no line starts with " << prefix;
  return lines.size();
}

// Counts matches that don't overlap. `what` must not be empty, or the search would never move on.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos += what.size())
    ++n;
  return n;
}

// Runs cupstestppd on the text; "" when it passes, else its report.
std::string CupsTestPpd(const std::string& ppd) {
  TempDir dir;
  WriteFile(dir.File("label.ppd"), ppd);
  // The argument list starts with the program's own name. Both output streams go into the report,
  // so a failed comparison with "" prints the checker's complaints.
  RunResult run = Run("cupstestppd", {"cupstestppd", dir.File("label.ppd")});
  return run.status == 0 ? "" : "cupstestppd: " + run.out + run.err;
}

TEST(AddLabelPageSize, WritesTheFourEntriesAfterTheirKindAndTheConstraints) {
  std::string sample = Sample();
  EditResult added = AddLabelPageSize(sample, Shelf());
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  EXPECT_TRUE(added.removedIds.empty());
  std::vector<std::string> lines = SplitLines(added.ppd);

  const std::string key = std::string(kId) + "/Shelf labels: ";
  struct Expected {
    std::string after;
    std::string line;
  };
  // Each new entry must be the very next line after the sample's last entry of its kind. 30 mm is
  // 85.04 points.
  for (const Expected& e : {
           Expected{
               "*PageSize 102x152mm/",
               "*PageSize " + key + "\"<</PageSize[85.04 85.04]/ImagingBBox null>>setpagedevice\""},
           Expected{"*PageRegion 102x152mm/",
                    "*PageRegion " + key +
                        "\"<</PageSize[85.04 85.04]/ImagingBBox null>>setpagedevice\""},
           // left, bottom, width - right, length - top
           Expected{"*ImageableArea 102x152mm/",
                    "*ImageableArea " + key + "\"4.25 8.50 80.79 76.54\""},
           Expected{"*PaperDimension 102x152mm/", "*PaperDimension " + key + "\"85.04 85.04\""},
       }) {
    std::size_t i = IndexOf(lines, e.after);
    // Also stops the test when IndexOf found nothing, before lines[i + 1] would read past the end.
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(lines[i + 1], e.line);
  }

  // Half of 30 mm is 15: the margins 15 to 30 are forbidden, right after the *VnMargin group.
  std::size_t close = IndexOf(lines, "*CloseUI: *VnMargin");
  // Margin 15 is expected one line below the group's end and margin 30 sixteen lines below, so the
  // lines must be in rising order with no gap.
  for (int margin = 15; margin <= 30; ++margin) {
    EXPECT_EQ(lines[close + 1 + (margin - 15)],
              "*UIConstraints:\t*VnMargin " + std::to_string(margin) + "\t*PageSize " + kId);
  }
  EXPECT_EQ(Count(added.ppd, "*UIConstraints:"), 16u);
  // Four entries and 16 constraints account for all the growth; a stray blank line would show
  // here.
  EXPECT_EQ(lines.size(), SplitLines(sample).size() + 4 + 16);
  EXPECT_EQ(CupsTestPpd(added.ppd), "");
}

TEST(AddLabelPageSize, ConstraintsUseTheNarrowerSide) {
  LabelPageSize size = Shelf();
  size.widthMm = 62;
  size.lengthMm = 20;
  EditResult added = AddLabelPageSize(Sample(), size);
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  // The shorter side is the length of 20, half of it is 10, and 10 to 30 makes 21 lines. Going by
  // the width of 62 would put the bound at 31.
  EXPECT_EQ(Count(added.ppd, "*UIConstraints:"), 21u);  // 10 to 30
  EXPECT_NE(added.ppd.find("*UIConstraints:\t*VnMargin 10\t*PageSize " + std::string(kId)),
            std::string::npos);
}

// Compares the whole text, so a leftover line or a changed line end fails as well.
TEST(RemoveLabelPageSize, UndoesAnAdditionExactly) {
  std::string sample = Sample();
  EditResult added = AddLabelPageSize(sample, Shelf());
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  EditResult removed = RemoveLabelPageSize(added.ppd, "Shelf labels");
  ASSERT_EQ(removed.status, EditStatus::kChanged) << removed.error;
  EXPECT_EQ(removed.removedIds, std::vector<std::string>{kId});
  EXPECT_EQ(removed.ppd, sample);
}

// Besides the standard size, the names differ from the stored one by case or by a missing last
// letter: a match must be exact.
TEST(RemoveLabelPageSize, UnknownNamesAndStandardSizesAreLeftAlone) {
  std::string ppd = AddLabelPageSize(Sample(), Shelf()).ppd;
  // "62 x 100 mm" is a page size's translation string, but its keyword is no identifier.
  for (const char* name : {"Nothing here", "62 x 100 mm", "shelf labels", "Shelf label"}) {
    EditResult removed = RemoveLabelPageSize(ppd, name);
    EXPECT_EQ(removed.status, EditStatus::kNotFound) << name;
    EXPECT_EQ(removed.ppd, ppd);
  }
}

TEST(AddLabelPageSize, AddingANameAgainReplacesTheOldFormat) {
  EditResult first = AddLabelPageSize(Sample(), Shelf());
  LabelPageSize again = Shelf("Shelf labels", kOtherId);
  again.widthMm = 50;
  EditResult second = AddLabelPageSize(first.ppd, again);
  ASSERT_EQ(second.status, EditStatus::kChanged) << second.error;
  // The old identifier is reported although the call was an addition, because replacing takes the
  // old format out.
  EXPECT_EQ(second.removedIds, std::vector<std::string>{kId});
  EXPECT_EQ(Count(second.ppd, kId), 0u);
  EXPECT_EQ(Count(second.ppd, "*PageSize " + std::string(kOtherId) + "/Shelf labels:"), 1u);
  // One for each of the four entry kinds, so no entry of the old format is left beside the new
  // one.
  EXPECT_EQ(Count(second.ppd, "/Shelf labels:"), 4u);
  EXPECT_EQ(Count(second.ppd, "*UIConstraints:"), 16u);  // 15 to 30 for the new 30 mm length
  EXPECT_EQ(CupsTestPpd(second.ppd), "");

  // A different name is a second format beside the first.
  EditResult other = AddLabelPageSize(first.ppd, Shelf("Shelf", kOtherId));
  ASSERT_EQ(other.status, EditStatus::kChanged) << other.error;
  // The leading line feed limits the count to *PageSize entries; constraint lines hold the same
  // words, but after a tab.
  EXPECT_EQ(Count(other.ppd, "\n*PageSize VnL"), 2u);
  EXPECT_EQ(CupsTestPpd(other.ppd), "");
}

TEST(AddLabelPageSize, NamesWithBlanksQuotesAndEscapes) {
  struct Case {
    std::string name;
    std::string translation;
  };
  // Blanks and quotes are kept as they are, '<' is escaped because it opens a hex sequence, and é
  // goes from the two UTF-8 bytes C3 A9 to the single Latin-1 byte <E9>. The 80 letters are the
  // longest name accepted; the next test refuses 81.
  for (const Case& c :
       {Case{"  two  blanks ", "  two  blanks "},
        Case{"say \"cheese\" it's", "say \"cheese\" it's"}, Case{"a/b <c>", "a/b <3C>c>"},
        Case{"Caf\xC3\xA9 cr\xC3\xA8me", "Caf<E9> cr<E8>me"},
        Case{std::string(80, 'n'), std::string(80, 'n')}}) {
    SCOPED_TRACE(c.name);
    std::string sample = Sample();
    EditResult added = AddLabelPageSize(sample, Shelf(c.name));
    ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
    EXPECT_NE(added.ppd.find("*PageSize " + std::string(kId) + "/" + c.translation + ": \"<<"),
              std::string::npos);
    EXPECT_EQ(CupsTestPpd(added.ppd), "");
    // Removing by the original name shows that the escaped translation decodes back to it.
    EditResult removed = RemoveLabelPageSize(added.ppd, c.name);
    ASSERT_EQ(removed.status, EditStatus::kChanged) << removed.error;
    EXPECT_EQ(removed.ppd, sample);
  }
}

TEST(AddLabelPageSize, RefusesWhatCannotStandInThePpd) {
  struct Case {
    const char* what;
    LabelPageSize size;
  };
  // badId differs from a valid identifier only by its lower-case b. The 81 letters exceed the
  // limit on the name itself, while hexLong is meant to pass that limit and fail on the length of
  // the line.
  LabelPageSize colon = Shelf("a:b"), control = Shelf("a\nb"), euro = Shelf("\xE2\x82\xAC"),
                badId = Shelf("x", "VnL0C1E01E3F1b2"), wide = Shelf(), negative = Shelf(),
                tooLong = Shelf(std::string(81, 'n')), hexLong = Shelf("");
  for (int i = 0; i < 40; ++i)
    hexLong.name += "<a";  // 80 bytes, each '<' written as <3C>
  // 20 + 10 equals the width of 30 exactly, the smallest sum that leaves nothing to print on.
  wide.leftMm = 20;
  wide.rightMm = 10;
  negative.topMm = -1;
  for (const Case& c :
       {Case{"colon", colon}, Case{"control", control}, Case{"beyond Latin-1", euro},
        Case{"identifier", badId}, Case{"margins", wide}, Case{"negative", negative},
        Case{"81 bytes", tooLong}, Case{"line length", hexLong}}) {
    EditResult added = AddLabelPageSize(Sample(), c.size);
    EXPECT_EQ(added.status, EditStatus::kRefused) << c.what;
    EXPECT_FALSE(added.error.empty());
  }
  // A name that no PPD can hold is refused on removal too, not reported as not found.
  EXPECT_EQ(RemoveLabelPageSize(Sample(), "a:b").status, EditStatus::kRefused);

  // The identifier is taken by a format of another name.
  std::string withShelf = AddLabelPageSize(Sample(), Shelf()).ppd;
  // Shelf("Other") carries kId again, and since the names differ, the first format isn't replaced
  // and still holds it.
  EXPECT_EQ(AddLabelPageSize(withShelf, Shelf("Other")).status, EditStatus::kRefused);
}

// Eleven lines with CRLF ends. The *PageSize value runs over two lines and is closed by *End,
// there is no *VnMargin, and the last line is a comment that mentions a keyword but must not count
// as an entry.
const char* const kSmallPpd =
    "*PPD-Adobe: \"4.3\"\r\n"
    "*OpenUI *PageSize: PickOne\r\n"
    "*DefaultPageSize: A\r\n"
    "*PageSize A/A: \"<</PageSize[100 100]>>\r\n"
    "setpagedevice\"\r\n"
    "*End\r\n"
    "*CloseUI: *PageSize\r\n"
    "*PageRegion A/A: \"x\"\r\n"
    "*ImageableArea A/A: \"0 0 100 100\"\r\n"
    "*PaperDimension A/A: \"100 100\"\r\n"
    "*% *PageSize in a comment\r\n";

TEST(AddLabelPageSize, KeepsMultiLineEntriesWholeAndTheFilesLineEnds) {
  EditResult added = AddLabelPageSize(kSmallPpd, Shelf());
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  std::vector<std::string> lines = SplitLines(added.ppd);
  // Index 5 is the *End of the existing entry, so the new line at index 6 comes after the whole
  // entry and not inside its value.
  EXPECT_EQ(lines[5], "*End\r");
  EXPECT_EQ(lines[6].rfind("*PageSize VnL", 0), 0u);
  // SplitLines leaves the '\r' on, which shows that the new line took over the file's own line
  // end.
  EXPECT_EQ(lines[6].back(), '\r');
  EXPECT_EQ(Count(added.ppd, "UIConstraints"), 0u);  // no *VnMargin option, no constraints
  EXPECT_EQ(RemoveLabelPageSize(added.ppd, "Shelf labels").ppd, kSmallPpd);
}

TEST(AddLabelPageSize, RefusesAPpdWithoutOneOfTheSizeGroups) {
  std::string ppd = kSmallPpd;
  // Cuts out the single *PageRegion entry. *PageSize is still there and is handled first, so the
  // refusal comes after one new line has already been noted.
  ppd.erase(ppd.find("*PageRegion"), ppd.find("*ImageableArea") - ppd.find("*PageRegion"));
  EditResult added = AddLabelPageSize(ppd, Shelf());
  EXPECT_EQ(added.status, EditStatus::kRefused);
  EXPECT_NE(added.error.find("*PageRegion"), std::string::npos);
}

// A quoted value that is never closed (a PPD cut short) would take in the lines added after it:
// the PPD would not offer the page size that the edit reports added.
TEST(AddLabelPageSize, RefusesAPpdWithAQuotedValueNeverClosed) {
  for (const std::string& ppd : {std::string(kSmallPpd) + "*Product: \"(Sorvane\r\n",
                                 std::string(kSmallPpd) + "*PaperDimension B/B: \"1\r\n2\r\n"}) {
    EditResult added = AddLabelPageSize(ppd, Shelf());
    EXPECT_EQ(added.status, EditStatus::kRefused) << ppd;
    EXPECT_NE(added.error.find("line 12 of the PPD is never closed"), std::string::npos)
        << added.error;
  }
}

TEST(RemoveLabelPageSize, TakesEveryLineOfTheIdentifierAndResetsDefaults) {
  std::string ppd = AddLabelPageSize(Sample(), Shelf()).ppd;
  // An administrator made the format the default and constrained it further by hand.
  for (const char* keyword : {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"}) {
    std::string old = std::string("*Default") + keyword + ": 62x100mm\n";
    // If the sample lacked this default, find would give npos and replace would throw, so the test
    // can't pass without having changed it.
    ppd.replace(ppd.find(old), old.size(), std::string("*Default") + keyword + ": " + kId + "\n");
  }
  // Here the identifier stands inside the value, once as the second token and once as the last,
  // and with both constraint keywords.
  ppd += "*UIConstraints: *PageSize " + std::string(kId) + " *Resolution 203dpi\n";
  ppd += "*NonUIConstraints: *Resolution 203dpi *PageSize " + std::string(kId) + "\n";
  EditResult removed = RemoveLabelPageSize(ppd, "Shelf labels");
  ASSERT_EQ(removed.status, EditStatus::kChanged) << removed.error;
  EXPECT_EQ(Count(removed.ppd, kId), 0u);
  // Covers the 16 constraints the addition wrote as well as the two added by hand.
  EXPECT_EQ(Count(removed.ppd, "Constraints"), 0u);
  for (const char* keyword : {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"}) {
    // 29x90mm is the first choice left in each group, not the 62x100mm that was the default
    // before.
    EXPECT_NE(removed.ppd.find(std::string("*Default") + keyword + ": 29x90mm\n"),
              std::string::npos)
        << keyword;
  }
  EXPECT_EQ(CupsTestPpd(removed.ppd), "");
}

// A default falls back to a choice that can stand as its value: not one whose keyword begins
// with a quote, which would open a quoted value that takes in the lines after it (and so could
// bring back a page size that was inside one).
TEST(RemoveLabelPageSize, ADefaultFallsBackToAChoiceThatCanStandAsItsValue) {
  // The first choice begins with a quote and the second is the one removed, so A is the first that
  // will do. A's quoted value is left open on its own line and takes in the kOtherId line up to
  // the next quote.
  const std::string ppd = std::string("*PPD-Adobe: \"4.3\"\n*DefaultPageSize: ") + kId +
                          "\n*PageSize \"Odd/Odd: \"x\"\n*PageSize " + kId +
                          "/Shelf labels: \"x\"\n*PageSize A/A: \"<</PageSize[1 2]>>\n"
                          "*PageSize " +
                          kOtherId + "/Other: \"setpagedevice\"\n";
  EditResult removed = RemoveLabelPageSizesById(ppd, {kId});
  ASSERT_EQ(removed.status, EditStatus::kChanged) << removed.error;
  EXPECT_NE(removed.ppd.find("*DefaultPageSize: A\n"), std::string::npos) << removed.ppd;
  // The text of that line must stay, being part of A's value and not named for removal.
  EXPECT_EQ(Count(removed.ppd, kOtherId), 1u);
}

// A default whose every choice goes is taken out: left naming a removed choice, it would make the
// PPD invalid, and removals made one after the other would end on another removed choice than
// one removal of them all.
TEST(RemoveLabelPageSize, ADefaultWithNoChoiceLeftGoes) {
  const std::string ppd = std::string("*DefaultPageSize:") + kId + "\n*PageSize " + kId +
                          "/Shelf labels: \"x\"\n*PageSize " + kOtherId + ": \"y\"\n*PageSize \"\n";
  EditResult byName = RemoveLabelPageSize(ppd, "Shelf labels");
  ASSERT_EQ(byName.status, EditStatus::kChanged) << byName.error;
  EXPECT_NE(byName.ppd.find(std::string("*DefaultPageSize: ") + kOtherId + "\n"), std::string::npos)
      << byName.ppd;
  EditResult thenById = RemoveLabelPageSizesById(byName.ppd, {kOtherId});
  EditResult both = RemoveLabelPageSizesById(ppd, {kId, kOtherId});
  ASSERT_EQ(both.status, EditStatus::kChanged) << both.error;
  EXPECT_EQ(both.ppd, "*PageSize \"\n");
  EXPECT_EQ(thenById.ppd, both.ppd);
}

// A stray "*End" behind a format's lines goes with them, so that removing two formats, a value of
// one running over lines, leaves the same lines in either order and in one removal: where the
// one-line format goes first the "*End" would otherwise come to close the other's value, where
// it goes last it would stay behind.
TEST(RemoveLabelPageSize, AStrayEndLineGoesWithTheLinesBeforeIt) {
  const std::string kept = "*DefaultPageSize: 62x100mm\n*PageSize 62x100mm/62 x 100 mm: \"x\"\n";
  const std::string ppd = kept + "*PageSize " + kOtherId + "/Other: \"\n  setpagedevice\"\n" +
                          "*PageSize " + kId + "/Shelf labels: \"x\"\n*End\n";
  const EditResult both = RemoveLabelPageSizesById(ppd, {kId, kOtherId});
  EXPECT_EQ(both.ppd, kept);
  for (const auto& [first, second] : {std::pair(kId, kOtherId), std::pair(kOtherId, kId)}) {
    const EditResult one = RemoveLabelPageSizesById(ppd, {first});
    ASSERT_EQ(one.status, EditStatus::kChanged) << one.error;
    EXPECT_EQ(RemoveLabelPageSizesById(one.ppd, {second}).ppd, kept) << first << " first";
  }
  // A line between them keeps the "*End" where it is.
  const std::string comment = "*% a comment\n*End\n";
  EXPECT_EQ(RemoveLabelPageSizesById(kept + "*PageSize " + kId + ": \"x\"\n" + comment, {kId}).ppd,
            kept + comment);
}

TEST(AddLabelPageSize, ConstraintsOnlyForMarginsThePpdOffers) {
  std::string ppd = Sample();
  for (int margin = 20; margin <= 30; ++margin) {
    // The line end belongs to the text erased, so no blank line remains in the group.
    std::string choice = "*VnMargin " + std::to_string(margin) + "/" + std::to_string(margin) +
                         " mm: \"\"\n";
    ASSERT_NE(ppd.find(choice), std::string::npos);
    ppd.erase(ppd.find(choice), choice.size());
  }
  EditResult added = AddLabelPageSize(ppd, Shelf());
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  // A 30 mm label forbids 15 to 30, but the PPD now offers nothing above 19.
  EXPECT_EQ(Count(added.ppd, "*UIConstraints:"), 5u);  // 15 to 19
  EXPECT_EQ(Count(added.ppd, "*VnMargin 20\t"), 0u);
  EXPECT_EQ(CupsTestPpd(added.ppd), "");
}

TEST(AddLabelPageSize, ConstraintsFollowTheLastExistingConstraint) {
  // The constraint stands near the end of the file, far from the *VnMargin group, and the comment
  // after it shows whether the new lines go behind the constraint or to the very end.
  std::string ppd = Sample() + "*UIConstraints: *VnMargin 30 *PageSize 29x90mm\n*% tail\n";
  EditResult added = AddLabelPageSize(ppd, Shelf());
  ASSERT_EQ(added.status, EditStatus::kChanged) << added.error;
  std::vector<std::string> lines = SplitLines(added.ppd);
  std::size_t last = IndexOf(lines, "*UIConstraints: *VnMargin 30 *PageSize 29x90mm");
  EXPECT_EQ(lines[last + 1], "*UIConstraints:\t*VnMargin 15\t*PageSize " + std::string(kId));
  EXPECT_EQ(lines.back(), "*% tail");
}

// The single edits made one after the other, as the function made them before it took all of a
// run's changes at once.
EditResult OneByOne(std::string ppd, const std::vector<LabelPageSizeChange>& changes) {
  for (const LabelPageSizeChange& change : changes) {
    // The edit by name comes first and the one by identifier second, each working on the text the
    // previous one returned.
    EditResult step = change.add ? AddLabelPageSize(ppd, *change.add)
                                 : RemoveLabelPageSize(ppd, change.name);
    if (step.status == EditStatus::kRefused)
      return step;
    // A name that wasn't found still returns the text unchanged, so such a step doesn't break the
    // chain.
    step = RemoveLabelPageSizesById(step.ppd, change.ids);
    ppd = step.ppd;
  }
  EditResult result;
  result.status = EditStatus::kChanged;
  result.ppd = ppd;
  return result;
}

// The margins remain those of Shelf(), so the length must be above 6 and the width above 3.
LabelPageSize Sized(const std::string& name, const std::string& id, int width, int length) {
  LabelPageSize size = Shelf(name, id);
  size.widthMm = width;
  size.lengthMm = length;
  return size;
}

TEST(ChangeLabelPageSizes, AllAtOnceGiveWhatTheSingleEditsGive) {
  // A queue that already offers three formats, the first of them its default.
  std::string ppd = Sample();
  for (const LabelPageSize& size :
       {Sized("Kept", "VnL040140140001", 40, 20), Sized("Replaced", "VnL080300300002", 30, 30),
        Sized("Pruned", "VnL060500400003", 50, 40)}) {
    ppd = AddLabelPageSize(ppd, size).ppd;
  }
  // Replaces the line up to but not including its line feed. "Kept" is removed below, so its
  // default has to fall back as well.
  ppd.replace(ppd.find("*DefaultPageSize: "),
              ppd.find('\n', ppd.find("*DefaultPageSize: ")) - ppd.find("*DefaultPageSize: "),
              "*DefaultPageSize: VnL040140140001");
  // Mixes a replacement, two new formats, two removals and a name that isn't there. The removals
  // come after the additions in the list, yet the run at once takes them out first; the text must
  // be the same either way.
  const std::vector<LabelPageSizeChange> changes = {
      {"Replaced", {"VnL080300300002"}, Sized("Replaced", "VnL0803E0640010", 62, 100)},
      {"New narrow", {}, Sized("New narrow", "VnL0A01400C0011", 20, 12)},
      {"New wide", {}, Sized("New wide", "VnL0806400A0012", 100, 160)},
      {"Pruned", {"VnL060500400003"}, std::nullopt},
      {"Kept", {"VnL040140140001"}, std::nullopt},
      {"Never there", {}, std::nullopt},
  };
  // 99 is no valid index here, so a call that leaves the value unset is noticed.
  std::size_t refused = 99;
  EditResult together = ChangeLabelPageSizes(ppd, changes, &refused);
  ASSERT_EQ(together.status, EditStatus::kChanged) << together.error;
  EXPECT_EQ(refused, changes.size());
  EditResult single = OneByOne(ppd, changes);
  ASSERT_EQ(single.status, EditStatus::kChanged) << single.error;
  EXPECT_EQ(together.ppd, single.ppd);
  // Left are the replaced format and the two new ones.
  EXPECT_EQ(Count(together.ppd, "\n*PageSize VnL"), 3u);
  EXPECT_EQ(CupsTestPpd(together.ppd), "");
}

TEST(ChangeLabelPageSizes, ARefusalIsThatOfTheFirstChangeRefused) {
  const std::string withShelf = AddLabelPageSize(Sample(), Shelf()).ppd;
  // Shelf("Wide") also carries the identifier already in use, but the geometry is checked first
  // and gives the error.
  LabelPageSize wide = Shelf("Wide");
  wide.leftMm = 20;
  wide.rightMm = 10;
  std::string hexLong;
  for (int i = 0; i < 40; ++i)
    hexLong += "<a";  // 80 bytes, each '<' written as <3C>
  struct Case {
    const char* what;
    std::vector<LabelPageSizeChange> changes;
    std::size_t refused;
  };
  // In the first case the bad name at index 2 is noticed in the first pass, yet index 1 must be
  // reported. In the second, index 0 fails at once and the identifier at index 1 is never looked
  // at. In the third, the length shows only when the lines are built, after index 0 has been
  // accepted.
  for (const Case& c : {
           // The identifier in use is found only in the entries, after the name that cannot be
           // in the PPD has been seen; the earlier change is still the one refused.
           Case{"identifier in use, then a bad name",
                {{"Fine", {}, Shelf("Fine", "VnL0401E01E0001")},
                 {"Other", {}, Shelf("Other", kId)},
                 {"a:b", {}, std::nullopt}},
                1},
           Case{"bad geometry before an identifier in use",
                {{"Wide", {}, wide}, {"Other", {}, Shelf("Other", kId)}},
                0},
           Case{"a name too long for a line",
                {{"Fine", {}, Shelf("Fine", "VnL0401E01E0001")},
                 {hexLong, {}, Shelf(hexLong, "VnL0401E01E0002")}},
                1},
       }) {
    std::size_t refused = 99;
    EditResult together = ChangeLabelPageSizes(withShelf, c.changes, &refused);
    EditResult single = OneByOne(withShelf, c.changes);
    ASSERT_EQ(single.status, EditStatus::kRefused) << c.what;
    EXPECT_EQ(together.status, EditStatus::kRefused) << c.what;
    // Equal messages show that the same rule refused the change in both ways of working, not just
    // that both refused.
    EXPECT_EQ(together.error, single.error) << c.what;
    EXPECT_EQ(refused, c.refused) << c.what;
  }
}

}  // namespace
