// Runs vnpapertoollpr under its per-model names on a scratch model tree, with a stand-in
// companion program that records the arguments of every run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kModel = "lm7100d";
const std::string kName = "vnpapertoollpr_lm7100d";
// The files that Snapshot records. The media files under customtape/ are not among them, so tests
// check those separately with ListDir or Read.
const std::vector<std::string> kDriverFiles = {"vnlm7100dfunc", "vnlm7100drc", "paperinflm7100dsv1",
                                               "ImagingArea", "PaperDimension"};

// dir goes into the command names and the "eg." line, display goes after -P in the two examples.
// Both are empty when the tool prints its usage without having looked for a model.
std::string Usage(const std::string& dir, const std::string& display) {
  return "===========================\n"
         " LPRng Paper Size Tool (v 1.0)\tAdds and removes custom label formats of the printer "
         "model\n"
         " Usage: vnpapertoollpr_xxxx -P LM-xxxx Printer Name [-n add a Label Format Name (<=99 "
         "bytes) -w Media Width(unit:mm) -h Media Height(unit:mm)]/[-d delete Label Format Name]\n"
         " For example:\n"
         " 1. Add a new Label Format with \"New Label Format\" name and 30mm width and 30mm length "
         "and 3mm label gap:\n"
         "\t\"vnpapertoollpr_" +
         dir + " -P " + display +
         " -n Papar_Name -w 30 -h 30 -g 3.0 -b 3 -t 3 -r 1.5 -l 1.5 -e 11 -S [0/1/2] [-m 0.0 -o "
         "0.0]\" [enter]\n"
         "\tCase of S=0,1 then program not need (-m 0.0  -o 0.0).\n"
         "\t-P Printer Name, eg. " +
         dir +
         "\n"
         "\t-n New Label Name\n"
         "\t-w label width\n"
         "\t-h label length\n"
         "\t-g label spacing\n"
         "\t-b bottom margin\n"
         "\t-t top margin\n"
         "\t-r right margin\n"
         "\t-l left margin\n"
         "\t-e energyRank[optional]\n"
         "\t-S 0/1/2(0:Continuous Length Tape/1:Die-Cut Label/2:Media With Marks)\n"
         "\t-m mark\n"
         "\t-o mark offset\n"
         " 2. Remove the Label Format with \"New Label Format\" name:\n"
         "\t\"vnpapertoollpr_" +
         dir + " -P " + display +
         " -d Papar_Name\" [enter]\n\n"
         "===========================\n";
}

// Each test gets its own scratch tree. Tool runs the real program, which starts the companion link
// made by SetUp; the companion logs its arguments, and CompanionRuns reads them back. Driver files
// are compared with sample_, taken before the test body starts.
class PaperToolTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* model : {"lm7100d", "lm7120dn"}) {
      std::string lpd = root_.path() + "/" + model + "/lpd";
      // The lpd directory has to exist first, since create_symlink makes no parent directories.
      fs::create_directories(lpd);
      std::string companion = lpd + "/vnpapertoolcups";
      fs::create_symlink(FAKE_COMPANION, companion);
    }
    // The baseline for ExpectUntouched and for the expected file contents. A test that wants to
    // compare with a later state takes a new snapshot into sample_.
    sample_ = Snapshot();
  }

  // Runs after each test, also a failed one, and looks through the whole tree for temporary files
  // such as vnlm7100dfunc.$$$. So a run that stops halfway must still clean up after itself.
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(root_.path()))
      EXPECT_EQ(std::string::npos, entry.path().string().find(".$$$")) << entry.path();
  }

  // The same binary is started each time; name is passed as argv[0], from which the tool takes its
  // model. statuses goes to the companion, so "0,1" lets its first run succeed and its second
  // fail.
  RunResult Tool(const std::vector<std::string>& args, const std::string& statuses = "0",
                 const std::string& name = kName) {
    std::vector<std::string> argv = {name};
    argv.insert(argv.end(), args.begin(), args.end());
    return ::Run(BinDir() + "/vnpapertoollpr", argv,
                 {root_.Env(), "PAPERTOOL_FAKE_LOG=" + Log(), "PAPERTOOL_FAKE_STATUS=" + statuses});
  }

  std::string Log() const { return root_.path() + "/companion.log"; }

  // The argument lists of the companion's runs, in order.
  std::vector<std::vector<std::string>> CompanionRuns() const {
    // An empty line closes a run: "-P\nlp\n\n" gives one run {"-P", "lp"}. This holds as long as
    // no argument is empty or contains a line break.
    std::vector<std::vector<std::string>> runs;
    // The companion creates the log on its first run, so a missing file means that it was not
    // started.
    if (!FileExists(Log()))
      return runs;
    std::string text = ReadFile(Log());
    std::vector<std::string> run;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      std::string arg = text.substr(at, end - at);
      at = end + 1;
      if (arg.empty()) {
        runs.push_back(run);
        run.clear();
      } else {
        run.push_back(arg);
      }
    }
    return runs;
  }

  // Inf("") gives the directory itself, which the permission test uses to change its mode.
  std::string Inf(const std::string& name) const { return root_.Inf(kModel, name); }
  std::string Read(const std::string& name) const { return ReadFile(Inf(name)); }

  // The inode tells a file that was left alone from one that was replaced by a copy with equal
  // content.
  struct FileState {
    std::string content;
    ino_t inode = 0;
  };
  // Content and inode of the driver files: a rewritten file gets a new inode.
  std::map<std::string, FileState> Snapshot() const {
    std::map<std::string, FileState> files;
    for (const std::string& name : kDriverFiles) {
      struct stat st {};
      // A missing file gets no entry. ExpectUntouched then throws at at() and the test fails,
      // instead of comparing with an empty state.
      if (stat(Inf(name).c_str(), &st) == 0)
        files[name] = {ReadFile(Inf(name)), st.st_ino};
    }
    return files;
  }
  // Compares with sample_ as it is at the time of the call, so a file the test itself changed
  // through WriteFile must not be named here.
  void ExpectUntouched(const std::vector<std::string>& names) const {
    std::map<std::string, FileState> now = Snapshot();
    for (const std::string& name : names) {
      EXPECT_EQ(sample_.at(name).content, now.at(name).content) << name;
      EXPECT_EQ(sample_.at(name).inode, now.at(name).inode) << name;
    }
  }

  // Adds Shelf (the usage example) and gives back its identifier.
  std::string AddShelf() {
    RunResult r = Tool({"-P", "lp", "-n", "Shelf", "-w",  "30", "-h",  "30", "-g", "3.0", "-b",
                        "3",  "-t", "3",  "-r",    "1.5", "-l", "1.5", "-e", "11", "-S",  "1"});
    EXPECT_EQ(0, r.status) << r.out;
    std::vector<std::vector<std::string>> runs = CompanionRuns();
    // One run removes the old format and one adds the new. The count covers the whole log, so a
    // test that has already run the companion must delete the log before calling this.
    EXPECT_EQ(2u, runs.size());
    // Index 25 is the value after -specid in the addition's arguments. If only the removal ran,
    // at() throws instead of reading past its six arguments.
    return runs.empty() ? "" : runs.back().at(25);
  }

  ScratchRoot root_;
  std::map<std::string, FileState> sample_;
};

TEST_F(PaperToolTest, UsageTextsAndInvalidNames) {
  RunResult r = Tool({});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Usage("lm7100d", "LM7100D"), r.out);

  // Only the last part of the path counts: the directory is dropped and lm7350dnwb gives
  // LM7350DNWB for display.
  r = Tool({"-P", "lp"}, "0", "/usr/local/bin/vnpapertoollpr_lm7350dnwb");
  EXPECT_EQ(Usage("lm7350dnwb", "LM7350DNWB"), r.out);

  // An odd number of arguments: the model is not looked for.
  r = Tool({"-P"}, "0", "nomodel");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Usage("", ""), r.out);

  // Two arguments are an even number, so this time the model is looked for and the name is
  // refused.
  r = Tool({"-P", "lp"}, "0", "vnpapertoollpr_lm5060n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("vnpapertoollpr_lm5060n is invalid.\n\n", r.out);
  // Zero arguments also count as even, so the same name that got the empty usage text above is now
  // reported as invalid.
  r = Tool({}, "0", "nomodel");
  EXPECT_EQ("nomodel is invalid.\n\n", r.out);

  // The model is valid and each list has an even length, so it is the content that brings up the
  // usage text. The name becomes part of a file name and of lines in the driver files, where a
  // slash or a line break would change the structure.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-P", "lp", "-n", "a/b", "-w", "30", "-h", "30"},
           {"-P", "lp", "-n", "Shelf", "-d", "Shelf", "-w", "30", "-h", "30"},
           {"-P", "lp", "-n", "Shelf", "-w", "30"},
           {"-P", "lp", "-d", "Shelf", "-S", "2", "-m", "1"},
           {"-P", "lp", "-n", "two\nlines", "-w", "30", "-h", "30"},
           {"-P", "lp", "-st", "3", "-d", "Shelf"}}) {
    r = Tool(args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(Usage("lm7100d", "LM7100D"), r.out) << testing::PrintToString(args);
  }
  // The log is kept through the whole test, so this covers all the runs above.
  EXPECT_TRUE(CompanionRuns().empty());
  ExpectUntouched(kDriverFiles);
}

TEST_F(PaperToolTest, RejectedGeometryMessages) {
  const std::string failed = "  Error: New custom paper failed.\n\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-P", "lp", "-n", "Wide", "-w", "110", "-h", "30", "-l", "2.9", "-r", "3"},
       failed + "  Margin value error:\n"
                "    The Left Margin [-l] / Right Margin [-r] 's range is 2.9mm-55.0mm\n"},
      {{"-P", "lp", "-n", "Short", "-w", "30", "-h", "11.9"},
       failed + "  Ppaer length(-h) is too small:\n    The paper minimum length  is 12 mm !!\n"},
      {{"-P", "lp", "-n", "Short", "-w", "30", "-t", "2"},
       failed + "  Ppaer length(-h) is too small:\n    The paper minimum length  is 12 mm !!\n"},
      {{"-P", "lp", "-n", "Short", "-w", "30", "-h", "6.3", "-S", "1"},
       failed + "  Ppaer length(-h) is too small:\n    The paper minimum length is 6.4 mm !!\n"},
      // Values the media record cannot hold, and margins that leave nothing to print.
      {{"-P", "lp", "-n", "Huge", "-w", "300.5", "-h", "30"},
       failed + "  Width value error:\n    The Width [-w] must be less than 256mm\n"},
      {{"-P", "lp", "-n", "Hot", "-w", "30", "-h", "30", "-e", "99999999999"},
       failed + "  Energy value error:\n    The Energy Rank [-e] must be at most 255\n"},
      {{"-P", "lp", "-n", "Long", "-w", "50", "-h", "70000"},
       failed + "  Length value error:\n    The Length [-h] must be at most 8199mm\n"},
      {{"-P", "lp", "-n", "Pitch", "-w", "50", "-h", "30", "-g", "8170", "-S", "1"},
       failed + "  Length value error:\n    The Length [-h] + Gap [-g] must be at most 8199mm\n"},
      {{"-P", "lp", "-n", "Mark", "-w", "50", "-h", "30", "-S", "2", "-m", "9000", "-o", "0"},
       failed + "  Mark value error:\n    The Mark [-m] must be at most 8199mm\n"},
      {{"-P", "lp", "-n", "Left", "-w", "50", "-h", "30", "-l", "60"},
       failed + "  Margin value error:\n"
                "    The Left Margin [-l] + Right Margin [-r] must be less than 50mm\n"},
      {{"-P", "lp", "-n", "Top", "-w", "50", "-h", "30", "-t", "40"},
       failed + "  Margin value error:\n"
                "    The Top Margin [-t] + Bottom Margin [-b] must be less than 30mm\n"},
      {{"-P", "lp", "-n", "Thin", "-w", "50", "-h", "30", "-l", "24.95", "-r", "24.95"},
       failed + "  Margin value error:\n"
                "    The Left Margin [-l] + Right Margin [-r] must leave at least one dot to print "
                "of the "
                "50mm\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Tool(c.args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.out, r.out);
    EXPECT_EQ("", r.err);
  }
  EXPECT_EQ(std::vector<std::string>{".keep"}, ListDir(Inf("customtape")));
  EXPECT_TRUE(CompanionRuns().empty());
  ExpectUntouched(kDriverFiles);
}

TEST_F(PaperToolTest, AddWritesMediaFileCompanionAndDriverLines) {
  chmod(Inf("ImagingArea").c_str(), 0604);
  const std::string id = AddShelf();
  ASSERT_EQ(15u, id.size());
  EXPECT_EQ(0u, id.find("VnL051E01E"));

  std::vector<std::vector<std::string>> runs = CompanionRuns();
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ((std::vector<std::string>{"-P", "lp", "-d", "Shelf", "-show", "1"}), runs[0]);
  EXPECT_EQ((std::vector<std::string>{"-P",   "lp",   "-n",   "Shelf",   "-w",   "30",    "-h",
                                      "30",   "-l",   "1.50", "-t",      "3.00", "-r",    "1.50",
                                      "-b",   "3.00", "-g",   "3.00",    "-S",   "1",     "-m",
                                      "0.00", "-o",   "0.00", "-specid", id,     "-show", "1"}),
            runs[1]);

  std::string func = sample_.at("vnlm7100dfunc").content;
  func.insert(func.find("[CustomTape]\n") + 13, id + "/Shelf\n");
  EXPECT_EQ(func, Read("vnlm7100dfunc"));
  EXPECT_EQ(sample_.at("paperinflm7100dsv1").content + id + "/Shelf:\t215\t191\n",
            Read("paperinflm7100dsv1"));
  EXPECT_EQ(sample_.at("ImagingArea").content + id + ":\t4.25\t8.50\t80.79\t76.54\n",
            Read("ImagingArea"));
  EXPECT_EQ(sample_.at("PaperDimension").content + id + ":\t85.04\t85.04\n",
            Read("PaperDimension"));
  ExpectUntouched({"vnlm7100drc"});
  struct stat st {};
  ASSERT_EQ(0, stat(Inf("ImagingArea").c_str(), &st));
  EXPECT_EQ(0604u, st.st_mode & 0777);  // a rewritten file keeps its mode

  std::string media = Read("customtape/Shelf.bin");
  ASSERT_EQ(132u, media.size());
  EXPECT_EQ(std::string("\x1B\x69\x55\x77\x01\x3F\x0B\x1E\x1E\x00\x00\x34\x01\xD8\x00\xC0\x00", 17),
            media.substr(0, 17));
}

TEST_F(PaperToolTest, MediaFileGetsTheModeOfAPlainCreate) {
  const std::vector<std::string> add = {"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"};
  auto mode = [&](const std::string& name) {
    struct stat st {};
    EXPECT_EQ(0, stat(Inf(name).c_str(), &st)) << name;
    return st.st_mode & 07777;
  };
  chmod(Inf("vnlm7100dfunc").c_str(), 0640);
  mode_t old = umask(027);
  EXPECT_EQ(0, Tool(add).status);
  EXPECT_EQ(0640u, mode("customtape/Shelf.bin"));
  // An existing file keeps its mode, whatever the umask.
  chmod(Inf("customtape/Shelf.bin").c_str(), 0604);
  umask(077);
  EXPECT_EQ(0, Tool(add).status);
  EXPECT_EQ(0604u, mode("customtape/Shelf.bin"));
  umask(022);
  EXPECT_EQ(0, Tool({"-P", "lp", "-n", "Tray", "-w", "30", "-h", "30"}).status);
  EXPECT_EQ(0644u, mode("customtape/Tray.bin"));
  umask(old);
  // The driver files keep the mode they had, whatever the umask.
  EXPECT_EQ(0640u, mode("vnlm7100dfunc"));
}

TEST_F(PaperToolTest, AddingAgainReplacesTheFormat) {
  const std::string first = AddShelf();
  // AddShelf expects exactly two runs in the log.
  fs::remove(Log());
  const std::string second = AddShelf();
  // Both additions have the same arguments, so the identifier does not depend on the geometry
  // alone. That makes it possible to look for leftovers of the first one.
  ASSERT_NE(first, second);
  for (const std::string& name : kDriverFiles)
    EXPECT_EQ(std::string::npos, Read(name).find(first)) << name;
  EXPECT_NE(std::string::npos, Read("vnlm7100dfunc").find(second + "/Shelf\n"));
}

TEST_F(PaperToolTest, RemoveTakesTheFormatOutAndResetsTheSettings) {
  const std::string id = AddShelf();
  std::string rc = sample_.at("vnlm7100drc").content;
  std::string selecting = rc;
  // 16 is the length of "MediaSize=102x50". This makes the label that is about to be removed the
  // selected one.
  selecting.replace(selecting.find("MediaSize=102x50"), 16, "MediaSize=" + id);
  // A selection of some other custom format, which the removal must leave as it is.
  selecting += "MediaSize=VnL0500000000000\n";
  WriteFile(Inf("vnlm7100drc"), selecting);
  fs::remove(Log());

  RunResult r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"-P", "lp", "-d", "Shelf", "-show", "1"}}),
            CompanionRuns());
  std::string reset = rc;
  reset.replace(reset.find("MediaSize=102x50"), 16, "MediaSize=90X1");
  // Only the line that named the removed format falls back to 90X1.
  EXPECT_EQ(reset + "MediaSize=VnL0500000000000\n", Read("vnlm7100drc"));
  // These files were rewritten twice, by the addition and by the removal, so only the content can
  // be compared and not the inode.
  for (const char* name : {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
    EXPECT_EQ(sample_.at(name).content, Read(name)) << name;
  // The media command file stays.
  EXPECT_TRUE(FileExists(Inf("customtape/Shelf.bin")));
}

TEST_F(PaperToolTest, RemovingAnUnknownNameChangesNothing) {
  RunResult r = Tool({"-P", "lp queue", "-d", "No \"such\" label"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  // The companion is asked to remove the name even though the driver files do not know it. Blanks
  // and quotes arrive as one argument.
  EXPECT_EQ((std::vector<std::vector<std::string>>{
                {"-P", "lp queue", "-d", "No \"such\" label", "-show", "1"}}),
            CompanionRuns());
  ExpectUntouched(kDriverFiles);
}

TEST_F(PaperToolTest, CompanionFailureTouchesNoDriverFile) {
  RunResult r = Tool({"-P", "lp", "-d", "Shelf"}, "1");
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);

  // The single status "1" applies to the first companion run, the removal, so the addition's run
  // is not reached.
  r = Tool({"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"}, "1");
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);
  ExpectUntouched(kDriverFiles);
  // The media file is written before the companion starts and stays behind when the companion
  // fails.
  EXPECT_EQ(132u, Read("customtape/Shelf.bin").size());

  // The removal succeeds, the addition fails.
  fs::remove(Log());
  r = Tool({"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"}, "0,1");
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(2u, CompanionRuns().size());
  ExpectUntouched(kDriverFiles);
}

TEST_F(PaperToolTest, CompanionThatCannotRunIsNamedOnStandardError) {
  const std::string companion = root_.path() + "/" + kModel + "/lpd/vnpapertoolcups";
  const std::string prefix = kName + ": cannot run " + companion + ": ";
  const std::string killed = kName + ": " + companion + " was killed by signal ";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string statuses;
    std::string message;
  } cases[] = {
      {"killed", [] {}, "s9", killed + "9"},
      {"not executable",
       [&] {
         fs::remove(companion);
         WriteFile(companion, "#!/bin/sh\nexit 0\n");
         chmod(companion.c_str(), 0644);
       },
       "0", prefix + "Permission denied"},
      {"missing", [&] { fs::remove(companion); }, "0", prefix + "No such file or directory"},
  };
  for (const Case& c : cases) {
    c.arrange();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-P", "lp", "-d", "Shelf"}, {"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"}}) {
      fs::remove(Log());
      RunResult r = Tool(args, c.statuses);
      EXPECT_EQ(255, r.status) << c.what;
      EXPECT_EQ("", r.out) << c.what;
      EXPECT_EQ(c.message + "\n", r.err) << c.what << " " << args[2];
    }
  }
  ExpectUntouched(kDriverFiles);

  // The addition's own run, after the removal's run went well.
  fs::remove(companion);
  fs::create_symlink(FAKE_COMPANION, companion);
  fs::remove(Log());
  RunResult r = Tool({"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"}, "0,s15");
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(killed + "15\n", r.err);
  EXPECT_EQ(2u, CompanionRuns().size());
  ExpectUntouched(kDriverFiles);
}

TEST_F(PaperToolTest, MissingDriverFileStopsWithTheSystemText) {
  const std::string id = AddShelf();
  sample_ = Snapshot();
  fs::remove(Inf("ImagingArea"));
  fs::remove(Log());
  RunResult r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("No such file or directory\n", r.out);
  EXPECT_NE(std::string::npos, r.err.find(Inf("ImagingArea")));
  // Found before the companion ran: nothing has changed.
  EXPECT_TRUE(CompanionRuns().empty());
  ExpectUntouched({"vnlm7100dfunc", "vnlm7100drc", "PaperDimension", "paperinflm7100dsv1"});

  // Once the file is back, running the removal again finishes it.
  WriteFile(Inf("ImagingArea"), id + ":\t1\t2\t3\t4\n");
  r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(0, r.status);
  for (const std::string& name : kDriverFiles)
    EXPECT_EQ(std::string::npos, Read(name).find(id)) << name;
}

TEST_F(PaperToolTest, RemovalDropsALongLineWhole) {
  const std::string id = "VnL051E01E3F1B2";
  const std::string func = sample_.at("vnlm7100dfunc").content;
  const std::string paperInfo = sample_.at("paperinflm7100dsv1").content;
  const std::string longComment = "# " + std::string(3000, 'x') + "\n";
  // The identifier comes after 2100 other characters and the whole line must go, start included.
  // The 3000-character comment behind it must stay complete.
  WriteFile(Inf("vnlm7100dfunc"),
            func + "# " + std::string(2098, 'b') + id + "/Shelf\n" + longComment);
  // The identifier starts at offset 2045 of its line and runs over offset 2048, so reading in
  // pieces of 2048 bytes would cut it in two.
  WriteFile(Inf("paperinflm7100dsv1"),
            paperInfo + std::string(2045, ' ') + id + "/Shelf:\t215\t191\n");
  RunResult r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(func + longComment, Read("vnlm7100dfunc"));
  EXPECT_EQ(paperInfo, Read("paperinflm7100dsv1"));
}

TEST_F(PaperToolTest, RemovalFinishesWhatAnInterruptedRunLeft) {
  const std::string id = "VnL051E01E3F1B2";
  // Starts from the sample content each time, so a second call for the same file would replace the
  // first line and not add to it.
  auto put = [&](const std::string& name, const std::string& line) {
    WriteFile(Inf(name), sample_.at(name).content + line);
  };
  // Left in every file but the function-definition file.
  put("paperinflm7100dsv1", id + "/Shelf:\t215\t191\n");
  put("ImagingArea", id + ":\t4.25\t8.50\t80.79\t76.54\n");
  put("PaperDimension", id + ":\t85.04\t85.04\n");
  put("vnlm7100drc", "MediaSize=" + id + "\n");
  RunResult r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(0, r.status);
  for (const char* name : {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
    EXPECT_EQ(sample_.at(name).content, Read(name)) << name;
  // The settings line is reset, not dropped as in the other files.
  EXPECT_EQ(sample_.at("vnlm7100drc").content + "MediaSize=90X1\n", Read("vnlm7100drc"));

  // Left in the function-definition file only.
  std::string func = sample_.at("vnlm7100dfunc").content;
  // The opposite case: the other files have no line for the identifier, and that must not count as
  // an error.
  WriteFile(Inf("vnlm7100dfunc"), func + id + "/Shelf\n");
  r = Tool({"-P", "lp", "-d", "Shelf"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(func, Read("vnlm7100dfunc"));
}

TEST_F(PaperToolTest, UnwritableMediaFileStopsBeforeAnythingElse) {
  fs::remove_all(Inf("customtape"));
  RunResult r = Tool({"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"});
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("  Error: cannot write " + Inf("customtape/Shelf.bin.$$$") +
                ": No such file or directory (the file is as it was)\n",
            r.out);
  EXPECT_TRUE(CompanionRuns().empty());
  ExpectUntouched(kDriverFiles);
}

// Runs the tool as a user without privileges: as nobody when the tests run as root (who may
// write anything), else as the test's own user.
RunResult RunUnprivileged(const std::string& tool, const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  if (geteuid() != 0)
    return ::Run(tool, argv, env);
  // The arguments become setpriv, its options, the tool and the tool's own arguments. setpriv
  // starts the tool under the path given here, so that path must end in a per-model name.
  argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  return ::Run("/usr/bin/setpriv", argv, env);
}

TEST_F(PaperToolTest, AddThatCannotReplaceADriverFileChangesNothing) {
  // A user who may write customtape/ but not inf/, or not read a driver file.
  const std::string model = root_.path() + "/" + kModel;
  // The other user must be able to pass through each directory on the way to the tool, the
  // companion and the driver files.
  for (const std::string& dir : {root_.path(), model, model + "/lpd"})
    chmod(dir.c_str(), 0755);
  chmod(Inf("customtape").c_str(), 0777);
  // That user cannot create a file in the root directory, so the log is made beforehand and opened
  // for writing. An empty log reads as no runs.
  WriteFile(Log(), "");
  chmod(Log().c_str(), 0666);
  const std::string tool = root_.path() + "/" + kName;
  // The model name cannot be passed as a separate argv[0] through setpriv, so a link carries it.
  fs::create_symlink(BinDir() + "/vnpapertoollpr", tool);
  const std::vector<std::string> env = {root_.Env(), "PAPERTOOL_FAKE_LOG=" + Log()};
  const std::vector<std::string> add = {"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"};

  // The directory can be read but takes no new files, so the run fails at the first temporary
  // file, the one for vnlm7100dfunc.
  chmod(Inf("").c_str(), 0555);
  RunResult r = RunUnprivileged(tool, add, env);
  // Put back straight after the run, before any check, so that the later steps and the cleanup can
  // write again.
  chmod(Inf("").c_str(), 0755);
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(kName + ": " + Inf("vnlm7100dfunc.$$$") + ": Permission denied\n", r.err);

  // Temporary files can be created now, so the run gets as far as reading ImagingArea.
  chmod(Inf("").c_str(), 0777);
  chmod(Inf("ImagingArea").c_str(), 0600);
  r = RunUnprivileged(tool, add, env);
  chmod(Inf("").c_str(), 0755);
  EXPECT_EQ(255, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(kName + ": " + Inf("ImagingArea") + ": Permission denied\n", r.err);

  EXPECT_TRUE(CompanionRuns().empty());
  // ImagingArea is not the first driver file handled, yet none has been replaced: the tool finds
  // out whether all can be replaced before it changes one, runs the companion or leaves a media
  // file.
  ExpectUntouched(kDriverFiles);
  EXPECT_EQ(std::vector<std::string>{".keep"}, ListDir(Inf("customtape")));
}

TEST_F(PaperToolTest, NameWithBlanksAndQuotesArrivesWhole) {
  // A shell would split this at the blanks, strip the quotes, expand $HOME and end the command at
  // the semicolon. The same text has to turn up in both companion runs, in the media file's name
  // and in the driver line.
  const std::string name = "Shelf \"big\" 'one' $HOME;";
  RunResult r =
      Tool({"-P", "lp", "-n", name, "-w", "62", "-h", "100", "-S", "2", "-m", "3.5", "-o", "2"});
  EXPECT_EQ(0, r.status) << r.out;
  std::vector<std::vector<std::string>> runs = CompanionRuns();
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ(name, runs[0][3]);
  EXPECT_EQ(name, runs[1][3]);
  // Positions 21 and 23 hold the values of -m and -o, written with two decimals.
  EXPECT_EQ("3.50", runs[1][21]);
  EXPECT_EQ("2.00", runs[1][23]);
  EXPECT_EQ(132u, Read("customtape/" + name + ".bin").size());
  EXPECT_NE(std::string::npos, Read("vnlm7100dfunc").find("/" + name + "\n"));
}

}  // namespace
