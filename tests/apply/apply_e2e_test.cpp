// Runs `vnlabeladm apply` on a scratch copy of the sample tree and shows each of its rules:
// formats already in place keep their identifiers and files, changed ones are replaced with the
// selection moved, new ones are added as the label tool adds them, pruning removes the rest with
// their media command files, a bad file changes nothing, and --check changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

// This text must describe the same geometry as the label tool options used further down, since one
// test expects the two to count as one format.
const std::string kShelf =
    R"({"name": "Shelf labels", "width": 62, "length": 100, "gap": 3, "top": 1.5, "bottom": 1.5,
        "left": 1.5, "right": 1.5, "type": "die-cut"})";
const std::string kReceipt = R"({"name": "Receipt", "width": 58, "length": 12})";
const std::string kMarked =
    R"({"name": "Marked", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1})";
// Has the name of kReceipt but another length, so applying it after kReceipt is a replacement and
// not an addition.
const std::string kLongerReceipt = R"({"name": "Receipt", "width": 58, "length": 14})";

using Tree = FileStates;

// Gives each test its own scratch tree and a separate directory for the formats file, so that
// writing the formats does not show up in a snapshot of the tree. The helpers run the real
// programs from BinDir and read the results back from the model's files.
class ApplyTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string lpd = root_.path() + "/lm7100d/lpd";
    fs::create_directories(lpd);
    // A vnpapertoolcups script that does nothing and succeeds; it needs the execute permission set
    // below to be run as a program.
    WriteFile(lpd + "/vnpapertoolcups", "#!/bin/sh\nexit 0\n");
    fs::permissions(lpd + "/vnpapertoolcups", fs::perms::owner_all);
  }

  // Overwrites the same formats file on each call, so a test can apply one list after another to
  // the same tree. The model is part of the program name in argv[0] here; the case with the absent
  // file passes --model instead.
  RunResult Apply(const std::string& formats, const std::vector<std::string>& flags = {}) {
    WriteFile(file_.File("formats.json"), formats);
    std::vector<std::string> argv = {"vnlabeladm_lm7100d", "apply", file_.File("formats.json")};
    argv.insert(argv.end(), flags.begin(), flags.end());
    return ::Run(BinDir() + "/vnlabeladm", argv, {root_.Env()});
  }
  RunResult LabelTool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"vnpapertoollpr_lm7100d", "-P", "lp"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ::Run(BinDir() + "/vnpapertoollpr", argv, {root_.Env()});
  }
  // Selects a format by its name through the settings tool. The assertion inside ends this helper
  // alone, so a test goes on after a failed selection with the failure recorded.
  void Select(const std::string& name) {
    RunResult r = ::Run(BinDir() + "/vnprintconf",
                        {"vnprintconf_lm7100d", "-P", "lp", "-media", name}, {root_.Env()});
    ASSERT_EQ(0, r.status) << r.out << r.err;
  }

  std::string Inf(const std::string& name) const { return root_.Inf("lm7100d", name); }

  // Covers the inf directory, where the model's files and the media command files are; equal
  // snapshots before and after a run mean that it changed nothing there.
  Tree Snapshot() const { return FileStatesUnder(root_.path() + "/lm7100d/inf"); }

  // The identifier of the label entry named `name`, empty when there is none.
  std::string IdOf(const std::string& name) const {
    std::smatch match;
    // Kept in a variable because the match refers into this string and must not outlive it.
    std::string func = ReadFile(Inf("vnlm7100dfunc"));
    // The name goes into the pattern as it is, so it must hold no characters that are special in a
    // regular expression.
    std::regex entry("(VnL[0-9A-F]{12})/" + name + "\n");
    return std::regex_search(func, match, entry) ? match[1].str() : "";
  }
  // The selected media as the settings file has it: the identifier of a custom format or the name
  // of a built-in size.
  std::string MediaSize() const {
    std::smatch match;
    std::string rc = ReadFile(Inf("vnlm7100drc"));
    return std::regex_search(rc, match, std::regex("MediaSize=([^\n]*)")) ? match[1].str() : "";
  }
  // How many lines of the model's files hold `text`.
  int Lines(const std::string& text) const {
    int count = 0;
    for (const char* file :
         {"vnlm7100dfunc", "vnlm7100drc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"}) {
      std::string content = ReadFile(Inf(file));
      // Moving on by one character after a hit counts each occurrence. An identifier stands once
      // in a line, so for identifiers this is also the number of lines.
      for (std::size_t at = 0; (at = content.find(text, at)) != std::string::npos; ++at)
        ++count;
    }
    return count;
  }

  ScratchRoot root_;
  TempDir file_;
};

TEST_F(ApplyTest, AddsAsTheLabelToolAddsAndLeavesWhatIsInPlaceAlone) {
  RunResult first = Apply("[" + kShelf + ", " + kReceipt + "]");
  ASSERT_EQ(0, first.status) << first.out << first.err;
  // The actions are reported in the order of the formats file, with the totals last.
  EXPECT_EQ("added Shelf labels\nadded Receipt\n2 added, 0 replaced, 0 removed, 0 unchanged\n",
            first.out);
  // The lines the label tool writes for the same options (the README's tour).
  const std::string shelf = IdOf("Shelf labels");
  ASSERT_EQ(15u, shelf.size());
  // Just the first ten characters are compared; the full identifier is taken from the file and
  // must then turn up in the other files.
  EXPECT_EQ(shelf.substr(0, 10), "VnL0C3E064");
  EXPECT_NE(std::string::npos, ReadFile(Inf("vnlm7100dfunc"))
                                   .find("[CustomTape]\n" + shelf + "/Shelf labels\n" +
                                         IdOf("Receipt") + "/Receipt\n"));
  EXPECT_NE(std::string::npos,
            ReadFile(Inf("paperinflm7100dsv1")).find(shelf + "/Shelf labels:\t471\t775\n"));
  // Lengths are in points, 72 to the inch: the 1.5 mm margins give 4.25, and the far edges are
  // 175.75 - 4.25 = 171.50 and 283.46 - 4.25 = 279.21.
  EXPECT_NE(std::string::npos,
            ReadFile(Inf("ImagingArea")).find(shelf + ":\t4.25\t4.25\t171.50\t279.21\n"));
  EXPECT_NE(std::string::npos, ReadFile(Inf("PaperDimension")).find(shelf + ":\t175.75\t283.46\n"));
  EXPECT_EQ(132u, ReadFile(Inf("customtape/Shelf labels.bin")).size());

  Select("Receipt");
  const std::string receipt = IdOf("Receipt");
  ASSERT_EQ(receipt, MediaSize());
  // Taken after the selection, which itself changes the settings file; a snapshot from before it
  // would differ for that reason alone.
  const Tree before = Snapshot();
  RunResult again = Apply("[" + kShelf + ", " + kReceipt + "]");
  ASSERT_EQ(0, again.status) << again.out << again.err;
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 2 unchanged\n", again.out);
  EXPECT_TRUE(Snapshot() == before) << "a run with nothing to do touched a file";
  EXPECT_EQ(receipt, MediaSize());
}

// Formats are matched by name and geometry, not by which program created them: one added by the
// label tool is recognized and left alone.
TEST_F(ApplyTest, AFormatTheLabelToolAddedWithTheSameGeometryIsInPlace) {
  RunResult added = LabelTool({"-n", "Shelf labels", "-w", "62", "-h", "100", "-g", "3", "-t",
                               "1.5", "-b", "1.5", "-l", "1.5", "-r", "1.5", "-S", "1"});
  ASSERT_EQ(0, added.status) << added.out;
  const Tree before = Snapshot();
  RunResult r = Apply("[" + kShelf + "]");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 1 unchanged\n", r.out);
  EXPECT_TRUE(Snapshot() == before);
  // An energy rank or gap that differs is a different format.
  RunResult changed = Apply(R"([{"name": "Shelf labels", "width": 62, "length": 100, "gap": 3,
      "top": 1.5, "bottom": 1.5, "left": 1.5, "right": 1.5, "type": "die-cut", "energy": 11}])");
  EXPECT_EQ("replaced Shelf labels\n0 added, 1 replaced, 0 removed, 0 unchanged\n", changed.out);
}

TEST_F(ApplyTest, ChangedGeometryIsReplacedAndTheSelectionFollows) {
  ASSERT_EQ(0, Apply("[" + kShelf + ", " + kReceipt + "]").status);
  Select("Receipt");
  // Read before the second run, because afterwards the old identifier can no longer be looked up
  // by name.
  const std::string oldReceipt = IdOf("Receipt");
  const std::string shelf = IdOf("Shelf labels");
  const std::string shelfMedia = ReadFile(Inf("customtape/Shelf labels.bin"));

  RunResult r = Apply("[" + kShelf + ", " + kLongerReceipt + "]");
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ("replaced Receipt\n0 added, 1 replaced, 0 removed, 1 unchanged\n", r.out);
  const std::string newReceipt = IdOf("Receipt");
  ASSERT_EQ(15u, newReceipt.size());
  EXPECT_NE(oldReceipt, newReceipt);
  EXPECT_EQ(0, Lines(oldReceipt)) << "the old identifier is left somewhere";
  // One line in each of the function, paper info, imaging area and paper dimension files, and the
  // MediaSize line that followed the replacement.
  EXPECT_EQ(5, Lines(newReceipt));  // four lines and the selection
  EXPECT_EQ(newReceipt, MediaSize());
  EXPECT_EQ(shelf, IdOf("Shelf labels"));
  EXPECT_EQ(shelfMedia, ReadFile(Inf("customtape/Shelf labels.bin")));
  // Applying the same list again finds nothing to do, so the replacement has settled.
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 2 unchanged\n",
            Apply("[" + kShelf + ", " + kLongerReceipt + "]").out);
}

TEST_F(ApplyTest, PruneRemovesWhatTheFileLacksWithItsMediaCommandFile) {
  ASSERT_EQ(0, Apply("[" + kShelf + ", " + kReceipt + ", " + kMarked + "]").status);
  Select("Marked");
  const std::string marked = IdOf("Marked");

  // Formats that the list lacks stay in place unless pruning is asked for, and the report does not
  // mention them.
  RunResult kept = Apply("[" + kShelf + "]");
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 1 unchanged\n", kept.out) << "removed without --prune";
  RunResult pruned = Apply("[" + kShelf + "]", {"--prune"});
  ASSERT_EQ(0, pruned.status) << pruned.out << pruned.err;
  EXPECT_EQ("removed Receipt\nremoved Marked\n0 added, 0 replaced, 2 removed, 1 unchanged\n",
            pruned.out);
  EXPECT_EQ("", IdOf("Receipt"));
  EXPECT_EQ(0, Lines(marked));
  // The selected format was among those removed, so the selection goes back to a built-in size
  // instead of naming an identifier that is gone.
  EXPECT_EQ("90X1", MediaSize());
  // Pruning leaves .keep alone, although no format has a file of that name.
  EXPECT_EQ((std::vector<std::string>{".keep", "Shelf labels.bin"}), ListDir(Inf("customtape")));
  // A media command file that no format has goes as well.
  WriteFile(Inf("customtape/Left over.bin"), "x");
  // A stray media command file gets a line of its own but does not count as a removed format, so
  // the totals stay at 0 removed.
  RunResult stray = Apply("[" + kShelf + "]", {"--prune"});
  EXPECT_EQ(
      "removed media command file Left over.bin\n0 added, 0 replaced, 0 removed, 1 unchanged\n",
      stray.out);
  EXPECT_FALSE(FileExists(Inf("customtape/Left over.bin")));
  // An empty list is valid input and with pruning removes each remaining custom format; no
  // identifier may be left in the model's files.
  RunResult empty = Apply("[]", {"--prune"});
  EXPECT_EQ("removed Shelf labels\n0 added, 0 replaced, 1 removed, 0 unchanged\n", empty.out);
  EXPECT_EQ(0, Lines("VnL"));
}

TEST_F(ApplyTest, CheckReportsTheSameAndChangesNothing) {
  ASSERT_EQ(0, Apply("[" + kShelf + ", " + kReceipt + "]").status);
  const Tree before = Snapshot();
  // Against the tree just built this list calls for one action of each kind: Marked is new,
  // Receipt has changed and Shelf labels is no longer listed.
  const std::string formats = "[" + kMarked + ", " + kLongerReceipt + "]";
  RunResult check = Apply(formats, {"--prune", "--check", "--json"});
  ASSERT_EQ(0, check.status) << check.err;
  EXPECT_EQ(
      R"({"added":["Marked"],"changed":true,"check":true,"removed":["Shelf labels"],)"
      R"("replaced":["Receipt"],"restored_page_sizes":[],"stray_media_files":[],"unchanged":[]})"
      "\n",
      check.out);
  EXPECT_TRUE(Snapshot() == before);
  // The real run must give the same report as the check, apart from the "check" field.
  RunResult real = Apply(formats, {"--prune", "--json"});
  EXPECT_EQ(
      R"({"added":["Marked"],"changed":true,"check":false,"removed":["Shelf labels"],)"
      R"("replaced":["Receipt"],"restored_page_sizes":[],"stray_media_files":[],"unchanged":[]})"
      "\n",
      real.out);
  // Shows that the real run did take effect: the same list now leaves nothing to do.
  RunResult none = Apply(formats, {"--prune", "--check"});
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 2 unchanged\n", none.out);
}

TEST_F(ApplyTest, BadFilesAndTreesChangeNothing) {
  ASSERT_EQ(0, Apply("[" + kShelf + "]").status);
  const Tree before = Snapshot();
  struct Case {
    std::string formats;
    std::string message;
  } cases[] = {
      {"[" + kReceipt + R"(, {"name": "Stub", "width": 58, "length": 5}])",
       "entry 2 (\"Stub\"): length must be at least 12 mm for continuous tape"},
      {"[" + kReceipt + R"(, {"name": "Wide", "width": 110, "length": 50, "left": 2, "right": 2}])",
       "entry 2 (\"Wide\"): left and right margins must be 2.9 mm to 55.0 mm"},
      // Values the media record cannot hold, and margins that leave nothing to print.
      {"[" + kReceipt + R"(, {"name": "Huge", "width": 1e308, "length": 50}])",
       "entry 2 (\"Huge\"): width must be less than 256 mm"},
      {"[" + kReceipt + R"(, {"name": "Hot", "width": 50, "length": 50, "energy": 99999999999}])",
       "entry 2 (\"Hot\"): energy must be at most 255"},
      {"[" + kReceipt + R"(, {"name": "Long", "width": 50, "length": 70000}])",
       "entry 2 (\"Long\"): length must be at most 8199 mm"},
      {"[" + kReceipt + R"(, {"name": "Left", "width": 50, "length": 30, "left": 60}])",
       "entry 2 (\"Left\"): left and right margins together must be less than 50 mm"},
      {"[" + kReceipt + R"(, {"name": "Top", "width": 50, "length": 30, "top": 40}])",
       "entry 2 (\"Top\"): top and bottom margins together must be less than 30 mm"},
      {"[" + kReceipt + ", " + kReceipt + "]",
       "entry 2 (\"Receipt\"): the name is already that of entry 1"},
      {R"([{"name": "a/b", "width": 58, "length": 12}])",
       "entry 1 (\"a/b\"): the name contains \"/\""},
      // Counted as a reader counts; a gap the media would drop is refused, not left unchanged.
      {"[" + kReceipt + R"(, {"name": "B", "width": 50, "length": 30},
          {"name": "C", "width": 50, "length": 30}, {"name": "D", "width": 50, "length": 30},
          {"name": "Wide", "width": 50, "length": 30, "gap": 3, "type": "marks", "mark": 3,
           "mark_offset": 0}])",
       "entry 5 (\"Wide\"): gap must be left out for media with marks, which keep no gap"},
      {"[" + kReceipt, "not JSON"},
  };
  for (const Case& c : cases) {
    RunResult r = Apply(c.formats, {"--prune"});
    EXPECT_EQ(2, r.status) << c.formats;
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("formats.json")) << r.err;
  }
  RunResult missing = ::Run(
      BinDir() + "/vnlabeladm",
      {"vnlabeladm", "--model", "lm7100d", "apply", file_.File("nothing.json")}, {root_.Env()});
  EXPECT_EQ(2, missing.status);
  EXPECT_NE(std::string::npos, missing.err.find("nothing.json: No such file or directory"));
  EXPECT_TRUE(Snapshot() == before);

  fs::remove(Inf("ImagingArea"));
  RunResult unreadable = Apply("[" + kShelf + ", " + kReceipt + "]");
  EXPECT_EQ(3, unreadable.status);
  EXPECT_NE(std::string::npos, unreadable.err.find(Inf("ImagingArea"))) << unreadable.err;
}

TEST_F(ApplyTest, ALastLineWithoutLineEndIsEndedBeforeNewLines) {
  std::string info = ReadFile(Inf("PaperDimension"));
  // Makes sure that the character removed next is the line end and not part of the last entry.
  ASSERT_EQ('\n', info.back());
  info.pop_back();
  WriteFile(Inf("PaperDimension"), info);
  ASSERT_EQ(0, Apply("[" + kReceipt + "]").status);
  // The added line end keeps the new entry from running on from the old last line. The sizes are
  // 58 and 12 mm in points: 58 * 72 / 25.4 = 164.41 and 12 * 72 / 25.4 = 34.02.
  EXPECT_EQ(info + "\n" + IdOf("Receipt") + ":\t164.41\t34.02\n", ReadFile(Inf("PaperDimension")));
}

}  // namespace
