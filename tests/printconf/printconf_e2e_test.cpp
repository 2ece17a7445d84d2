// Runs vnprintconf the way an administrator does, under per-model names, on a scratch copy of
// the sample model tree.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// Runs the real program on a scratch model tree and compares its exit status, both output streams
// and the files left behind with exact expected text. The fixture notes the settings file in
// original_ and the directory listing in infEntries_ before a run, and ExpectUntouched compares
// against both. A test that edits the tree itself therefore has to renew these members before the
// run it checks. Expected settings files come from SampleWith, which swaps whole lines of
// original_ and does not look at the file on disk.
const char kModel[] = "lm7100d";
const char kName[] = "vnprintconf_lm7100d";

std::string Program() {
  return BinDir() + "/vnprintconf";
}

// A path without a slash comes back whole, because npos + 1 wraps to 0.
std::string Basename(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The cannot-open message, then the line naming the file and the system's reason.
std::string CannotOpen(const std::string& path, const std::string& reason) {
  // The second line begins with kName, so this text fits only runs started through RunTool.
  return "Error: " + path + " :cannot open file !!\n" + kName + ": " + path + ": " + reason + "\n";
}

class PrintConfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program inherits this mask, which would turn a file created with 0666 into 0644.
    // ExpectMode0666 can thus tell a mode that was set explicitly from one left to the mask.
    oldMask_ = umask(022);
    rcPath_ = root_.Inf(kModel, "vnlm7100drc");
    funcPath_ = root_.Inf(kModel, "vnlm7100dfunc");
    original_ = ReadFile(rcPath_);
  }
  void TearDown() override { umask(oldMask_); }

  RunResult RunAs(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {name};
    argv.insert(argv.end(), args.begin(), args.end());
    // The :: is needed because testing::Test has a member called Run that hides the harness
    // function inside the fixture.
    return ::Run(Program(), argv, {root_.Env()});
  }
  RunResult RunTool(const std::vector<std::string>& args) { return RunAs(kName, args); }

  // A failed run leaves the settings file as it was and nothing beside it.
  void ExpectUntouched() {
    EXPECT_EQ(ReadFile(rcPath_), original_);
    ExpectNoLeftovers();
  }
  // No backup and no temporary file beside the driver files.
  void ExpectNoLeftovers() {
    EXPECT_EQ(ListDir(root_.path() + "/" + kModel + "/inf"), infEntries_);
  }
  void ExpectMode(const std::string& path, mode_t mode) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  // The sample settings file of lm7100d with `line` put in place of the line of its key.
  std::string SampleWith(const std::vector<std::string>& lines) {
    std::string text = original_;
    for (const std::string& line : lines) {
      std::string key = line.substr(0, line.find('=') + 1);
      std::size_t at = text.find("\n" + key) + 1;
      std::size_t end = text.find('\n', at);
      text.replace(at, end - at, line);
    }
    return text;
  }
  void AddTapes(const std::string& entries) {
    WriteFile(funcPath_, ReadFile(funcPath_) + entries);
    infEntries_ = ListDir(root_.path() + "/" + kModel + "/inf");
  }

  ScratchRoot root_;
  mode_t oldMask_ = 0;
  std::string rcPath_;
  std::string funcPath_;
  std::string original_;
  // Taken while the fixture is constructed, before SetUp. Members are initialised in the order of
  // declaration, so root_ has to stay above this one.
  std::vector<std::string> infEntries_ = ListDir(root_.path() + "/" + kModel + "/inf");
};

// SampleWith can predict a rewritten file only if the sample already has the header, key order and
// spelling that the program writes. This test guards that premise for the others.
TEST_F(PrintConfRun, SampleSettingsAreInTheWritersForm) {
  EXPECT_EQ(original_,
            "[lm7100d]\nCopies=1\nCutLabel=1\nCutAtEnd=ON\nTrimtape=OFF\nCompress=OFF\n"
            "Vladst=OFF\nBrightness=0\nContrast=0\nHalftone=ERROR\nMirrorPrinting=OFF\n"
            "RotatePrinting=OFF\nPeeler=OFF\nQuality=SPEED\nResolution=203\nFeed=0\n"
            "MediaSize=102x50\nCollate=OFF\n");
}

TEST_F(PrintConfRun, InvocationNameChoosesTheModel) {
  ScratchRoot emptyRoot;
  // This directory does not exist, so the first open fails and the path in the message shows which
  // model was chosen.
  std::string bare = emptyRoot.path() + "/none";
  // The last two rows settle names with two numbers. In "x7320_7100" the later 7100 wins, so
  // position in the string does not decide, and in the /opt/7350 row a number in the directory
  // part counts and beats 5010.
  struct Case {
    const char* name;
    const char* model;
  } cases[] = {
      {"vnprintconf_lm7100d", "lm7100d"},
      {"vnprintconf_lm7120dn", "lm7120dn"},
      {"vnprintconf_lm7300d", "lm7300d"},
      {"vnprintconf_lm7320dn", "lm7320dn"},
      {"vnprintconf_lm7350dnwb", "lm7350dnwb"},
      {"vnprintconf_lm5060n", "lm5060n"},
      {"vnprintconf_lm5010", "lm5010"},
      {"/usr/sbin/vnprintconf7320", "lm7320dn"},
      {"x7320_7100", "lm7100d"},
      {"/opt/7350/vnprintconf_lm5010", "lm7350dnwb"},
  };
  for (const Case& c : cases) {
    RunResult r = ::Run(Program(), {c.name, "-P", "lp"}, {"SORVANE_ROOT=" + bare});
    EXPECT_EQ(r.status, 1) << c.name;
    // Both driver files are missing here and the function-definition file is the one reported, so
    // it is opened first.
    std::string func = bare + "/" + c.model + "/inf/vn" + c.model + "func";
    // The message gives the invocation name without its directory, unlike the usage and the
    // refusal of an unknown name, which print it in full.
    EXPECT_EQ(r.err, "Error: " + func + " :cannot open file !!\n" + Basename(c.name) + ": " + func +
                         ": No such file or directory\n")
        << c.name;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(PrintConfRun, UnknownInvocationNameIsRefusedWithStatus0) {
  // No arguments, a valid pair and a lone -P all give the same answer, so the name is judged
  // before the arguments.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"-P", "lp", "-copy", "2"}, {"-P"}}) {
    RunResult r = RunAs("/usr/bin/vnprintconf_lm7000", args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "/usr/bin/vnprintconf_lm7000 is invalid.\n\n");
    EXPECT_EQ(r.err, "");
  }
  ExpectUntouched();
}

TEST_F(PrintConfRun, ArgumentErrors) {
  // Status 2 stands for an incomplete or unrecognised pair, 11 for an item the model does not
  // enable and 12 for a number outside its range.
  struct Case {
    std::vector<std::string> args;
    int status;
    // The message quotes the value as typed. 4294967297 is 2^32 + 1 and would become the valid
    // count 1 if cut to 32 bits, yet it has to be refused.
    std::string err;
  } cases[] = {
      {{}, 0, ""},
      {{"-P"}, 2, "Error: invalid option !!\n"},
      {{"-Q", "lp", "-copy", "2"}, 2, "Error: -Q lp :invalid option !!\n"},
      {{"-P", "lp", "-copy"}, 2, "Error: invalid option !!\n"},
      {{"-P", "lp", "-copy", "2", "-cutend"}, 2, "Error: invalid option !!\n"},
      {{"-P", "lp", "-copy", "2", "-media", "99X1"}, 2, "Error: -media 99X1 :invalid option !!\n"},
      {{"-P", "lp", "-colour", "ON"}, 2, "Error: -colour ON :invalid option !!\n"},
      {{"-P", "lp", "-cutend", "on"}, 2, "Error: -cutend on :invalid option !!\n"},
      {{"-P", "lp", "-Copy", "2"}, 2, "Error: -Copy 2 :invalid option !!\n"},
      {{"-P", "lp", "-peeler", "ON"}, 11, "Error: -peeler ON :prohibited item is selected !!\n"},
      // Resolution has no type the function-definition file can enable.
      {{"-P", "lp", "-reso", "203"}, 11, "Error: -reso 203 :prohibited item is selected !!\n"},
      {{"-P", "lp", "-copy", "1000"}, 12, "Error: -copy 1000 :out of setting range !!\n"},
      {{"-P", "lp", "-feed", "-11"}, 12, "Error: -feed -11 :out of setting range !!\n"},
      {{"-P", "lp", "-copy", "4294967297"},
       12,
       "Error: -copy 4294967297 :out of setting range !!\n"},
      // An option in a value position is a value: "-media" counts as the number 0.
      {{"-P", "lp", "-copy", "-media"}, 12, "Error: -copy -media :out of setting range !!\n"},
      {{"-P", "lp", "-cutend", "OFF", "-brit", "9"},
       12,
       "Error: -brit 9 :out of setting range !!\n"},
  };
  for (const Case& c : cases) {
    RunResult r = RunTool(c.args);
    // Names the row in failure messages; back() on an empty vector is undefined, hence the test.
    std::string shown = c.args.empty() ? "" : c.args.back();
    EXPECT_EQ(r.status, c.status) << shown;
    EXPECT_EQ(r.err, c.err) << shown;
    // The row without arguments succeeds and prints the usage, which has a test of its own.
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << shown;
    }
    // This matters most for "-cutend OFF -brit 9": the first pair is valid, but nothing may be
    // saved once a later one is refused.
    ExpectUntouched();
  }
}

TEST_F(PrintConfRun, NoArgumentsGiveTheShortUsageWithoutReadingFiles) {
  ScratchRoot other;
  // The root does not exist, so an attempt to read a driver file would show up as an error
  // message.
  RunResult r = ::Run(Program(), {"vnprintconf_lm7300d"}, {"SORVANE_ROOT=" + other.path() + "/x"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Usage:\nvnprintconf_lm7300d -P [printer name] <[option command] [setting]>...\n\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(PrintConfRun, FileFailuresBeforeTheSave) {
  // Three arguments are refused only after both files were read.
  unlink(rcPath_.c_str());
  RunResult r = RunTool({"-P", "lp", "-copy"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, CannotOpen(rcPath_, "No such file or directory"));

  // A setting ahead of the section header makes the file invalid. Writing it also brings the
  // directory back to the listing in infEntries_.
  WriteFile(rcPath_, "Copies=1\n[lm7100d]\n");
  original_ = ReadFile(rcPath_);
  r = RunTool({"-P", "lp", "-copy", "2"});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, "Error: invalid printer name at rc-file !!\n");
  ExpectUntouched();

  unlink(funcPath_.c_str());
  // The test itself removed a file, so the listing has to be taken again.
  infEntries_ = ListDir(root_.path() + "/" + kModel + "/inf");
  // The settings file is still the invalid one that gave status 5. Status 1 shows that the
  // function-definition file is read before it.
  r = RunTool({"-P", "lp", "-copy", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, CannotOpen(funcPath_, "No such file or directory"));
  ExpectUntouched();
}

// Stops after the standard media sizes so that tape lines can be put between this and kListingEnd.
// The listing is not a list of what is accepted: -copy and -collate work but are absent, while
// -peeler and -reso are shown although this model prohibits them.
const char kFullListing[] =
    "Usage on lp:\n"
    "vnprintconf_lm7100d -P lp <[option command] [setting]>...\n"
    "\n"
    " -cutend : CutAtEnd\n"
    "   OFF       : OFF\n"
    "   ON        : ON\n"
    " -trimtape : Trimtape\n"
    "   OFF       : OFF\n"
    "   ON        : ON\n"
    " -compress : Compress\n"
    "   OFF       : Immediately after starting to receive data.\n"
    "   ON        : After one page of data is received\n"
    " -vladst : Vladst\n"
    "   OFF       : V Line adjust OFF\n"
    "   ON        : V Line adjust ON\n"
    " -brit  : Brightness\n"
    "   (-5 ~ 5) :   numerical value\n"
    " -cont  : Contrast\n"
    "   (-5 ~ 5) :   numerical value\n"
    " -half  : Halftone\n"
    "   ERROR     : Error Diffusion\n"
    "   BINARY    : Binary\n"
    "   DITHER    : Dither\n"
    " -mirro : MirrorPrinting\n"
    "   OFF       : OFF\n"
    "   ON        : ON\n"
    " -rotate : RotatePrinting\n"
    "   OFF       : OFF\n"
    "   ON        : ON\n"
    " -peeler : Peeler\n"
    "   OFF       : OFF\n"
    "   ON        : ON\n"
    " -quality : Quality\n"
    "   SPEED     : Give priority to print speed\n"
    "   QUALITY   : Give priority to print quality\n"
    " -reso  : Resolution\n"
    "   203       : Normal(203 x 203 dpi)\n"
    " -feed  : Feed\n"
    "   (-10 ~ 10) :   numerical value\n"
    " -media : MediaSize\n"
    "   76x26     : 76mm x 26mm\n"
    "   51x26     : 51mm x 26mm\n"
    "   102x50    : 102mm x 50mm\n"
    "   102x152   : 102mm x 152mm\n"
    "   58X1      : 58mm\n"
    "   76X1      : 76mm\n"
    "   90X1      : 90mm\n"
    "   102X1     : 102mm\n";

const char kListingEnd[] =
    " -rcfile \n"
    "   The rc file full path\n";

TEST_F(PrintConfRun, FullListingThroughASymlink) {
  std::string link = root_.path() + "/vnprintconf_lm7100d";
  ASSERT_EQ(symlink(Program().c_str(), link.c_str()), 0);
  // The link's target has no model number in its file name, so the model has to come from the name
  // the program was started with.
  RunResult r = ::Run(link, {link, "-P", "lp"}, {root_.Env()});
  EXPECT_EQ(r.status, 0);
  std::string expected = kFullListing;
  // 19 is the length of "vnprintconf_lm7100d", which occurs once in the listing.
  expected.replace(expected.find("vnprintconf_lm7100d"), 19, link);
  EXPECT_EQ(r.out, expected + kListingEnd);
  EXPECT_EQ(r.err, "");
  ExpectUntouched();
}

TEST_F(PrintConfRun, FullListingShowsTapesAfterTheMediaSizes) {
  // The second entry is listed despite its leading #, and the third repeats a name under another
  // identifier, which must not give a second line.
  AddTapes("VnL0C6401A3F1B2/Shelf labels\n#VnL05000003AAAA/Bins\nVnL0C0000004444/Shelf labels\n");
  RunResult r = RunTool({"-P", "lp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kFullListing) +
                       "   Shelf labels : Shelf labels\n"
                       "   Bins      : Bins\n" +
                       kListingEnd);
}

TEST_F(PrintConfRun, AppliedPairsRewriteTheSettingsFile) {
  chmod(rcPath_.c_str(), 0640);
  RunResult r = RunTool({"-P", "lp", "-copy", "2", "-cutend", "OFF", "-brit", "-5", "-half",
                         "DITHER", "-media", "58X1", "-collate", "ON"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"Copies=2", "CutAtEnd=OFF", "Brightness=-5",
                                           "Halftone=DITHER", "MediaSize=58X1", "Collate=ON"}));
  ExpectMode(rcPath_, 0640);  // the settings file keeps its mode
  ExpectNoLeftovers();
}

TEST_F(PrintConfRun, SettingsHeaderAndLoadedValuesAreWrittenBack) {
  // Covers a comment line, blanks inside the header, a copy count above the command line's limit,
  // an unknown key, two unusable values and many missing keys.
  WriteFile(rcPath_,
            "# queue settings\n[ my queue ]\nCopies=5000\nLanguage=canada\nHalftone=BINARY\n"
            "Resolution=300\nCutAtEnd=MAYBE\n");
  RunResult r = RunTool({"-P", "lp", "-cont", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Loaded numbers are not held to the option's range, so 5000 stays. The comment and Language are
  // dropped, Resolution=300 becomes 203, MAYBE becomes OFF, and missing keys get defaults, such as
  // 76x26 for the media size.
  EXPECT_EQ(ReadFile(rcPath_),
            "[myqueue]\nCopies=5000\nCutLabel=0\nCutAtEnd=OFF\nTrimtape=OFF\nCompress=OFF\n"
            "Vladst=OFF\nBrightness=0\nContrast=3\nHalftone=BINARY\nMirrorPrinting=OFF\n"
            "RotatePrinting=OFF\nPeeler=OFF\nQuality=SPEED\nResolution=203\nFeed=0\n"
            "MediaSize=76x26\nCollate=OFF\n");
}

TEST_F(PrintConfRun, RcFileOptionNamesTheSettingsFile) {
  std::string first = root_.path() + "/first.rc";
  std::string second = root_.path() + "/second.rc";
  WriteFile(first, original_);
  WriteFile(second, original_);
  chmod(second.c_str(), 0600);
  RunResult r = RunTool({"-P", "lp", "-rcfile", first, "-cutend", "OFF", "-rcfile", second});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(first), original_);
  EXPECT_EQ(ReadFile(second), SampleWith({"CutAtEnd=OFF"}));
  ExpectMode(second, 0600);
  EXPECT_FALSE(FileExists(second + ".old"));
  EXPECT_FALSE(FileExists(second + ".$$$"));
  ExpectUntouched();  // the model's own settings file

  // The function-definition file still comes from the model directory.
  WriteFile(first, "[q]\n");
  r = RunTool({"-P", "lp", "-rcfile", first, "-peeler", "ON"});
  EXPECT_EQ(r.status, 11);

  std::string tooLong = root_.path() + "/" + std::string(1021 - root_.path().size(), 'r');
  r = RunTool({"-P", "lp", "-rcfile", tooLong, "-copy", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, CannotOpen(tooLong, "File name too long"));
}

TEST_F(PrintConfRun, TapesAsMediaSizes) {
  AddTapes("VnL0C6401A3F1B2/Shelf labels\n");
  RunResult r = RunTool({"-P", "lp", "-media", "Shelf labels"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The file stores the tape's identifier, not the name given on the command line.
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"MediaSize=VnL0C6401A3F1B2"}));

  // A selected tape survives a run that does not name a media size.
  r = RunTool({"-P", "lp", "-copy", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"Copies=3", "MediaSize=VnL0C6401A3F1B2"}));

  // A standard size replaces the tape again.
  r = RunTool({"-P", "lp", "-media", "Shelf labels", "-media", "90X1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"Copies=3", "MediaSize=90X1"}));

  original_ = ReadFile(rcPath_);
  // The beginning of a tape name is not enough; the whole name has to match.
  r = RunTool({"-P", "lp", "-media", "Shelf"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Error: -media Shelf :invalid option !!\n");
  ExpectUntouched();
}

TEST_F(PrintConfRun, UnknownCustomMediaFallsBackTo58X1) {
  WriteFile(rcPath_, SampleWith({"MediaSize=VnL0C6401A3F1B2"}));
  // The sample already has Copies=1, so the media size is the only line that can change. The
  // fallback differs from 76x26, which is used when the line is missing.
  RunResult r = RunTool({"-P", "lp", "-copy", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"MediaSize=58X1"}));
}

TEST_F(PrintConfRun, FailedSaveKeepsTheSettingsFile) {
  // Something that cannot be removed stands where the temporary file goes.
  std::string temp = rcPath_ + ".$$$";
  ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((temp + "/keep").c_str(), 0700), 0);
  infEntries_ = ListDir(root_.path() + "/" + kModel + "/inf");
  RunResult r = RunTool({"-P", "lp", "-copy", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: " + rcPath_ + " :cannot open file !!\nvnprintconf_lm7100d: " + temp +
                       ": Is a directory (the file is as it was)\n");
  ExpectUntouched();
}

TEST_F(PrintConfRun, ARewriteWaitsForTheModelLockAndAListingDoesNot) {
  std::string inf = root_.path() + "/" + kModel + "/inf";
  // The lock is on the directory itself. flock locks belong to the open file description, so a run
  // that opens the directory anew conflicts with this one.
  int dir = open(inf.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  ASSERT_EQ(flock(dir, LOCK_EX), 0);
  RunResult listing = RunTool({"-P", "lp"});
  EXPECT_EQ(listing.status, 0);
  // Without launch::async the call could be deferred until get(), and wait_for would then not
  // report a timeout.
  auto rewrite = std::async(std::launch::async, [&] {
    return RunTool({"-P", "lp", "-copy", "2"});
  });
  // A slow machine cannot fail this check, since it only asks that the run has not finished yet.
  EXPECT_EQ(rewrite.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_EQ(ReadFile(rcPath_), original_);
  // An explicit unlock frees the lock even if a child process inherited the descriptor, where
  // closing this copy alone would not.
  flock(dir, LOCK_UN);
  close(dir);
  RunResult r = rewrite.get();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(rcPath_), SampleWith({"Copies=2"}));
}

TEST_F(PrintConfRun, EverySampleModelTakesItsOwnSettings) {
  const char* models[] = {"lm7100d",    "lm7120dn", "lm7300d", "lm7320dn",
                          "lm7350dnwb", "lm5060n",  "lm5010"};
  for (const std::string model : models) {
    std::string rc = root_.Inf(model, "vn" + model + "rc");
    std::string before = ReadFile(rc);
    RunResult r = RunAs("vnprintconf_" + model, {"-P", "lp", "-copy", "2", "-media", "58X1"});
    EXPECT_EQ(r.status, 0) << model << r.err;
    std::string after = ReadFile(rc);
    EXPECT_EQ(after.substr(0, after.find('\n')), "[" + model + "]");
    EXPECT_NE(after.find("\nCopies=2\n"), std::string::npos) << model;
    EXPECT_NE(after.find("\nMediaSize=58X1\n"), std::string::npos) << model;
    // One header and 17 settings, so a dropped or doubled line shows for every model.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 18) << model;
  }
}

}  // namespace
