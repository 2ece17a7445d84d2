// vnlabeladm on model trees that the label tool made consistent and the test then broke in one
// way each: check names the fault with its place and exits 1, repair fixes it, check then
// finds nothing, and a second repair changes no file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "adm_tree.h"
#include "utf8_text.h"

namespace fs = std::filesystem;

namespace {

// Inode and modification time of every file of the tree.
std::map<std::string, std::pair<ino_t, long long>> Stamps(const ModelTree& tree) {
  std::map<std::string, std::pair<ino_t, long long>> stamps;
  for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
    struct stat info {};
    if (entry.is_regular_file() && stat(entry.path().c_str(), &info) == 0)
      stamps[entry.path().string()] = {info.st_ino,
                                       info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return stamps;
}

class LabelAdm : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture's format has no media command file; the label tool takes it out.
    for (const ToolCall& call : {kRemoveBin, kAddTape, kAddShelf, kSelectShelf}) {
      RunResult r = RunTool(base_, call);
      ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    shelf_ = IdOf(base_, "Shelf");
    ASSERT_FALSE(shelf_.empty());
    RunResult r = Adm(base_, {"check"});
    ASSERT_EQ(r.status, 0) << "the label tool's tree is not consistent:\n" << r.out << r.err;
  }

  ModelTree base_;
  std::string shelf_;  // Shelf's identifier
};

struct Break {
  const char* kind;
  // Breaks the tree; gives the place check must name ("<file>" or "<file>:<line>").
  std::function<std::string(const ModelTree&, const std::string& shelf)> apply;
  bool backToBase;  // repair gives back the tree the label tool made
};

const Break kBreaks[] = {
    {"malformed-line",
     [](const ModelTree& t, const std::string&) {
       Append(t.Inf("vnlm7100dfunc"), "VnL05ZZ06455097/Junk\n");
       return "vnlm7100dfunc:" + std::to_string(Lines(t.Inf("vnlm7100dfunc")).size());
     },
     true},
    {"missing-line",  // the paper information line, which the other lines give back
     [](const ModelTree& t, const std::string& id) {
       EraseLine(t.Inf("paperinflm7100dsv1"), LineWith(t.Inf("paperinflm7100dsv1"), id));
       return std::string("paperinflm7100dsv1");
     },
     true},
    {"missing-line",  // the label entry, which the paper information line gives back
     [](const ModelTree& t, const std::string& id) {
       EraseLine(t.Inf("vnlm7100dfunc"), LineWith(t.Inf("vnlm7100dfunc"), id));
       return std::string("vnlm7100dfunc");
     },
     true},
    {"missing-line",  // the imaging-area line, which the other lines and the record give back
     [](const ModelTree& t, const std::string& id) {
       EraseLine(t.Inf("ImagingArea"), LineWith(t.Inf("ImagingArea"), id));
       return std::string("ImagingArea");
     },
     true},
    {"wrong-name",  // which the label entry, the tables and the media command file give back
     [](const ModelTree& t, const std::string& id) {
       std::size_t n = LineWith(t.Inf("paperinflm7100dsv1"), id);
       std::vector<std::string> lines = Lines(t.Inf("paperinflm7100dsv1"));
       lines[n - 1].replace(lines[n - 1].find("/Shelf"), 6, "/Shelx");
       PutLines(t.Inf("paperinflm7100dsv1"), lines);
       return "paperinflm7100dsv1:" + std::to_string(n);
     },
     true},
    {"duplicate-line",
     [](const ModelTree& t, const std::string& id) {
       std::vector<std::string> lines = Lines(t.Inf("PaperDimension"));
       Append(t.Inf("PaperDimension"), lines[LineWith(t.Inf("PaperDimension"), id) - 1]);
       return "PaperDimension:" + std::to_string(lines.size() + 1);
     },
     true},
    {"duplicate-id",
     [](const ModelTree& t, const std::string& id) {
       Append(t.Inf("vnlm7100dfunc"), id + "/Shelf\n");
       return "vnlm7100dfunc:" + std::to_string(Lines(t.Inf("vnlm7100dfunc")).size());
     },
     true},
    {"duplicate-name",
     [](const ModelTree& t, const std::string&) {
       Append(t.Inf("vnlm7100dfunc"), "VnL053E064550AA/Shelf\n");
       return "vnlm7100dfunc:" + std::to_string(Lines(t.Inf("vnlm7100dfunc")).size());
     },
     true},
    {"orphan-line",
     [](const ModelTree& t, const std::string&) {
       Append(t.Inf("ImagingArea"), "VnL053E064550BB:\t4.25\t4.25\t171.50\t279.21\n");
       return "ImagingArea:" + std::to_string(Lines(t.Inf("ImagingArea")).size());
     },
     true},
    {"missing-media-file",
     [](const ModelTree& t, const std::string&) {
       fs::remove(t.Inf("customtape/Shelf.bin"));
       return std::string("customtape/Shelf.bin");
     },
     false},
    {"bad-media-file",
     [](const ModelTree& t, const std::string&) {
       WriteFile(t.Inf("customtape/Shelf.bin"), "\x1BiUw\x01?short");
       return std::string("customtape/Shelf.bin");
     },
     false},
    {"bad-media-file",  // of another size: a replacement that wrote it was cut short
     [](const ModelTree& t, const std::string&) {
       WriteFile(t.Inf("customtape/Shelf.bin"), ReadFile(t.Inf("customtape/Tape 58.bin")));
       return std::string("customtape/Shelf.bin");
     },
     false},
    {"orphan-media-file",
     [](const ModelTree& t, const std::string&) {
       WriteFile(t.Inf("customtape/Gone.bin"), ReadFile(t.Inf("customtape/Shelf.bin")));
       return std::string("customtape/Gone.bin");
     },
     true},
    {"dangling-selection",
     [](const ModelTree& t, const std::string& id) {
       std::size_t n = LineWith(t.Inf("vnlm7100drc"), id);
       std::vector<std::string> lines = Lines(t.Inf("vnlm7100drc"));
       lines[n - 1] = "MediaSize=VnL053E064550CC\n";
       PutLines(t.Inf("vnlm7100drc"), lines);
       return "vnlm7100drc:" + std::to_string(n);
     },
     false},
    {"temporary-file",
     [](const ModelTree& t, const std::string&) {
       WriteFile(t.Inf("PaperDimension.$$$"), "half");
       return std::string("PaperDimension.$$$");
     },
     true},
};

TEST_F(LabelAdm, EachBrokenTreeIsNamedAndRepaired) {
  for (const Break& b : kBreaks) {
    ModelTree tree(base_);
    const std::string place = b.apply(tree, shelf_);
    SCOPED_TRACE(std::string(b.kind) + " at " + place);

    RunResult check = Adm(tree, {"check", "--json"});
    EXPECT_EQ(check.status, 1) << check.out << check.err;
    nlohmann::json report = nlohmann::json::parse(check.out);
    EXPECT_FALSE(report["consistent"].get<bool>());
    ASSERT_EQ(report["problems"].size(), 1u) << report.dump(2);
    const nlohmann::json& problem = report["problems"][0];
    EXPECT_EQ(problem["kind"], b.kind);
    std::string where = problem["place"].get<std::string>();
    if (!problem["line"].is_null())
      where += ":" + std::to_string(problem["line"].get<int>());
    EXPECT_EQ(where, tree.Inf(place)) << report.dump(2);
    RunResult text = Adm(tree, {"check"});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find(tree.Inf(place)), std::string::npos) << text.out;

    const TreeSnapshot broken = tree.Snapshot();
    RunResult dry = Adm(tree, {"repair", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(tree.Snapshot(), broken) << "a dry run changed files";

    RunResult repair = Adm(tree, {"repair"});
    EXPECT_EQ(repair.status, 0) << repair.out << repair.err;
    // A dry run says what the repair does, line for line.
    EXPECT_EQ(dry.out.substr(0, dry.out.rfind("dry run:")),
              repair.out.substr(0, repair.out.rfind("model ")));
    RunResult after = Adm(tree, {"check"});
    EXPECT_EQ(after.status, 0) << repair.out << after.out;
    if (b.backToBase) {
      EXPECT_EQ(tree.Snapshot(), base_.Snapshot())
          << repair.out << DescribeDifference(base_.Snapshot(), tree.Snapshot());
    }

    auto stamps = Stamps(tree);
    RunResult again = Adm(tree, {"repair"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "model lm7100d: nothing to repair\n");
    EXPECT_EQ(Stamps(tree), stamps) << "a second repair touched files";
  }
}

TEST_F(LabelAdm, AFormatThatCannotBeRestoredGoesEverywhere) {
  // Both size tables lost their lines: its size is not known.
  ModelTree tree(base_);
  EraseLine(tree.Inf("ImagingArea"), LineWith(tree.Inf("ImagingArea"), shelf_));
  EraseLine(tree.Inf("PaperDimension"), LineWith(tree.Inf("PaperDimension"), shelf_));
  RunResult repair = Adm(tree, {"repair"});
  ASSERT_EQ(repair.status, 0) << repair.err;
  // With the label tool's command that adds it again, from what is left of it, and where its
  // selection goes.
  EXPECT_NE(repair.out.find("removed incomplete label format \"Shelf\" (" + shelf_ +
                            "); the settings file's selection of it becomes MediaSize=90X1;"
                            " add it again with\n  SORVANE_ROOT=" +
                            tree.root() +
                            " vnpapertoollpr_lm7100d -P QUEUE -n Shelf -w 62 -h 100 -t 1.5"
                            " -b 1.5 -l 1.5 -r 1.5 -g 3 -S 1  # nearest\n"),
            std::string::npos)
      << repair.out;
  // As the label tool's removal leaves it, and the media command file gone too.
  ModelTree removed(base_);
  ASSERT_EQ(RunTool(removed, {Tool::kPaperTool, {"-P", "lp", "-d", "Shelf"}}).status, 0);
  fs::remove(removed.Inf("customtape/Shelf.bin"));
  EXPECT_EQ(tree.Snapshot(), removed.Snapshot())
      << DescribeDifference(removed.Snapshot(), tree.Snapshot());
  EXPECT_EQ(FormatNames(tree), std::vector<std::string>{"Tape 58"});
}

TEST_F(LabelAdm, ALineRunOntoAnotherFormatsLineStaysThatFormats) {
  // Tape 58's paper-dimension entry run onto the end of Shelf's: Tape 58 has no line of its own
  // there and gets one back; the line begins with Shelf's identifier and stays Shelf's.
  ModelTree tree(base_);
  const std::string func = tree.Inf("vnlm7100dfunc");
  const std::string tape = Lines(func)[LineWith(func, "/Tape 58") - 1].substr(0, 15);
  const std::string dimension = tree.Inf("PaperDimension");
  std::vector<std::string> lines = Lines(dimension);
  std::string tapeLine = lines[LineWith(dimension, tape) - 1];
  std::string& shelfLine = lines[LineWith(dimension, shelf_) - 1];
  shelfLine.insert(shelfLine.size() - 1, "\v" + tapeLine.substr(0, tapeLine.size() - 1));
  const std::string joined = shelfLine;
  lines.erase(lines.begin() + static_cast<long>(LineWith(dimension, tape + ":")) - 1);
  PutLines(dimension, lines);

  RunResult repair = Adm(tree, {"repair"});
  ASSERT_EQ(repair.status, 0) << repair.err;
  // Tape 58's other lines and media command file give its line back.
  EXPECT_NE(repair.out.find("restored the paper-dimension line of \"Tape 58\""), std::string::npos)
      << repair.out;
  EXPECT_EQ(FormatNames(tree), (std::vector<std::string>{"Shelf", "Tape 58"}));
  EXPECT_EQ(Lines(dimension).back(), tapeLine);
  EXPECT_NE(ReadFile(dimension).find(joined), std::string::npos) << ReadFile(dimension);
  EXPECT_EQ(Adm(tree, {"check"}).status, 0);
  EXPECT_EQ(Adm(tree, {"repair"}).out, "model lm7100d: nothing to repair\n");
}

TEST_F(LabelAdm, AnEntryRunOntoTheSectionLineGoesAndTheSectionStays) {
  // An entry of no format, or a malformed one, run onto "[CustomTape]", and Shelf's entry gone:
  // repair takes out the one and puts back the other, both on the section line, which must stay
  // for either.
  for (const char* runOn : {"VnL03380191A0F0/Bin", "VnLnan80191A0F0/Bin"}) {
    SCOPED_TRACE(runOn);
    ModelTree tree(base_);
    const std::string func = tree.Inf("vnlm7100dfunc");
    std::vector<std::string> lines = Lines(func);
    lines[LineWith(func, "[CustomTape]") - 1] = std::string("[CustomTape]\x1A") + runOn + "\n";
    lines.erase(lines.begin() + static_cast<long>(LineWith(func, shelf_)) - 1);
    PutLines(func, lines);

    RunResult repair = Adm(tree, {"repair"});
    ASSERT_EQ(repair.status, 0) << repair.err;
    EXPECT_NE(repair.out.find("restored the label entry of \"Shelf\""), std::string::npos)
        << repair.out;
    EXPECT_EQ(ReadFile(func).find(runOn), std::string::npos) << ReadFile(func);
    EXPECT_EQ(FormatNames(tree), (std::vector<std::string>{"Shelf", "Tape 58"}));
    EXPECT_EQ(Adm(tree, {"check"}).status, 0);
    EXPECT_EQ(Adm(tree, {"repair"}).out, "model lm7100d: nothing to repair\n");
    ASSERT_EQ(RunTool(tree, {Tool::kPaperTool, {"-P", "lp", "-n", "After", "-w", "40", "-h", "30"}})
                  .status,
              0);
    EXPECT_EQ(Adm(tree, {"check"}).status, 0);
  }
}

TEST_F(LabelAdm, EntriesAfterASectionLineWithoutALineEndBeginLinesOfTheirOwn) {
  // A function-definition file that ends with "[CustomTape]" and no line end: the entries that
  // repair puts back, or apply adds, would otherwise continue the section line, where readers
  // take only the first identifier before any NUL byte, so whatever else that line holds hides
  // them.
  const std::string section = "[CustomTape]";
  ModelTree cut(base_);
  ModelTree bare;
  ASSERT_EQ(RunTool(bare, kRemoveBin).status, 0);
  for (const ModelTree* tree : {&cut, &bare}) {
    const std::string func = tree->Inf("vnlm7100dfunc");
    const std::string text = ReadFile(func);
    WriteFile(func, text.substr(0, text.find(section) + section.size()));
  }

  RunResult repair = Adm(cut, {"repair"});
  ASSERT_EQ(repair.status, 0) << repair.err;
  std::vector<std::string> lines = Lines(cut.Inf("vnlm7100dfunc"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], section + "\n");
  std::vector<std::string> names = FormatNames(cut);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Shelf", "Tape 58"}));
  EXPECT_EQ(Adm(cut, {"check"}).status, 0);
  EXPECT_EQ(Adm(cut, {"repair"}).out, "model lm7100d: nothing to repair\n");

  const std::string formats = bare.root() + "/formats.json";
  WriteFile(formats, R"([{"name": "After", "width": 40, "length": 30}])");
  RunResult apply = Adm(bare, {"apply", formats});
  ASSERT_EQ(apply.status, 0) << apply.out << apply.err;
  lines = Lines(bare.Inf("vnlm7100dfunc"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], section + "\n");
  EXPECT_TRUE(EndsWith(lines.back(), "/After\n")) << lines.back();
  EXPECT_EQ(FormatNames(bare), std::vector<std::string>{"After"});
  EXPECT_EQ(Adm(bare, {"check"}).status, 0);
}

TEST_F(LabelAdm, RemoveIsTheLabelToolsRemovalWithItsMediaFile) {
  ModelTree tree(base_);
  RunResult r = Adm(tree, {"remove", "Shelf"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("removed label format \"Shelf\" (" + shelf_ + ")"), std::string::npos);
  ModelTree removed(base_);
  ASSERT_EQ(RunTool(removed, {Tool::kPaperTool, {"-P", "lp", "-d", "Shelf"}}).status, 0);
  fs::remove(removed.Inf("customtape/Shelf.bin"));
  EXPECT_EQ(tree.Snapshot(), removed.Snapshot())
      << DescribeDifference(removed.Snapshot(), tree.Snapshot());
  EXPECT_EQ(Adm(tree, {"check"}).status, 0);

  RunResult unknown = Adm(tree, {"remove", "Shelf"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no label format named \"Shelf\""), std::string::npos) << unknown.err;
  EXPECT_EQ(tree.Snapshot(), removed.Snapshot());
}

TEST_F(LabelAdm, ASelectionWithABlankInTheIdentifierGoesWithItsFormat) {
  // The settings tool takes the blanks out of "MediaSize= VnL... " and selects Shelf by it; the
  // label tool's rule looks for the identifier as written and would leave it naming nothing.
  const std::vector<std::pair<const char*, std::vector<std::string>>> removals = {
      {"remove", {"remove", "Shelf"}}, {"repair of a format cut short", {"repair"}}};
  for (const auto& [how, args] : removals) {
    SCOPED_TRACE(how);
    ModelTree tree(base_);
    const std::string rc = tree.Inf("vnlm7100drc");
    std::vector<std::string> lines = Lines(rc);
    lines[LineWith(rc, shelf_) - 1] = "MediaSize = " + shelf_.substr(0, 6) + " " +
                                      shelf_.substr(6) + "\n";
    PutLines(rc, lines);
    if (args.front() == "repair") {
      EraseLine(tree.Inf("ImagingArea"), LineWith(tree.Inf("ImagingArea"), shelf_));
      EraseLine(tree.Inf("PaperDimension"), LineWith(tree.Inf("PaperDimension"), shelf_));
    }
    const nlohmann::json list = nlohmann::json::parse(Adm(tree, {"list", "--json"}).out);
    ASSERT_TRUE(list["formats"][0]["selected"].get<bool>()) << list.dump(2);

    RunResult r = Adm(tree, args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Lines(rc)[LineWith(rc, "MediaSize") - 1], "MediaSize=90X1\n");
    EXPECT_EQ(FormatNames(tree), std::vector<std::string>{"Tape 58"});
    EXPECT_EQ(Adm(tree, {"check"}).status, 0);
    EXPECT_EQ(Adm(tree, {"repair"}).out, "model lm7100d: nothing to repair\n");
  }
}

TEST_F(LabelAdm, ListShowsEveryFormatInFileOrder) {
  RunResult r = Adm(base_, {"list"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(base_.Inf("vnlm7100dfunc"));
  std::istringstream out(r.out);
  std::string header, first, second;
  std::getline(out, header);
  std::getline(out, first);
  std::getline(out, second);
  EXPECT_EQ(header.rfind("NAME", 0), 0u) << r.out;
  EXPECT_EQ(first.rfind("Shelf ", 0), 0u) << r.out;
  EXPECT_NE(first.find("62x100"), std::string::npos) << r.out;
  EXPECT_NE(first.find("die-cut"), std::string::npos) << r.out;
  EXPECT_EQ(second.rfind("Tape 58 ", 0), 0u) << r.out;
  EXPECT_NE(second.find("continuous"), std::string::npos) << r.out;

  nlohmann::json json = nlohmann::json::parse(Adm(base_, {"list", "--json"}).out);
  ASSERT_EQ(json["formats"].size(), 2u);
  const nlohmann::json& shelf = json["formats"][0];
  EXPECT_EQ(shelf["id"], shelf_);
  EXPECT_EQ(shelf["width_mm"], 62);
  EXPECT_EQ(shelf["dots"], nlohmann::json::array({471, 775}));
  EXPECT_TRUE(shelf["complete"].get<bool>());
  EXPECT_TRUE(shelf["selected"].get<bool>());
  EXPECT_FALSE(json["formats"][1]["selected"].get<bool>());
}

// The table's columns line up where a terminal shows them: a name of more bytes than columns
// (an accented letter, CJK characters two columns wide) pads to the same column as the others.
TEST_F(LabelAdm, ListAlignsColumnsByWhatATerminalShows) {
  ModelTree tree(base_);
  for (const char* name :
       {"\xC3\x89tiquette", "\xE6\xA3\x9A\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB"}) {
    RunResult r =
        RunTool(tree, {Tool::kPaperTool, {"-P", "lp", "-n", name, "-w", "50", "-h", "30"}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  RunResult r = Adm(tree, {"list"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::set<std::size_t> idColumns;
  std::size_t rows = 0;
  for (std::string line; std::getline(out, line); ++rows) {
    const std::size_t at = line.find(rows == 0 ? " ID " : " VnL");
    ASSERT_NE(at, std::string::npos) << line;
    idColumns.insert(DisplayWidth(line.substr(0, at)));
  }
  EXPECT_EQ(rows, 5u) << r.out;
  EXPECT_EQ(idColumns.size(), 1u) << r.out;
}

TEST_F(LabelAdm, UnreadableFilesAndBadCommandLines) {
  ModelTree tree(base_);
  fs::remove(tree.Inf("PaperDimension"));
  for (const char* command : {"check", "repair", "list"}) {
    RunResult r = Adm(tree, {command});
    EXPECT_EQ(r.status, 3) << command;
    EXPECT_NE(r.err.find(tree.Inf("PaperDimension")), std::string::npos) << r.err;
  }
  EXPECT_EQ(Adm(tree, {"check", "--dry-run"}).status, 2);
  EXPECT_EQ(Adm(tree, {"frobnicate"}).status, 2);
}

// --help speaks under the name the tool was run as; a model none of the commands works on is one
// line, without the usage.
TEST_F(LabelAdm, HelpAndModelMessages) {
  const std::string program = BinDir() + "/vnlabeladm";
  RunResult help = ::Run(program, {"/usr/sbin/vnlabeladm_lm7100d", "--help"}, {base_.Env()});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(
      help.out.rfind("Usage: vnlabeladm_lm7100d [--model M] [--root DIR] [--queue Q] COMMAND\n"
                     "Commands:\n  list [--json]  ",
                     0),
      0u)
      << help.out;
  RunResult model = ::Run(program, {"vnlabeladm_lm5010", "list"}, {base_.Env()});
  EXPECT_EQ(model.status, 2);
  EXPECT_EQ(model.err,
            "vnlabeladm: lm5010 has no custom label formats; its print settings are all there is "
            "to see, apply and export; the label models are lm7100d, lm7120dn, lm7300d, lm7320dn "
            "and lm7350dnwb\n");
  EXPECT_EQ(model.out, "");
}

// Only a run that names a queue loads the CUPS module: the program without its module beside it
// still lists, checks and repairs the driver files, and a queue run says what it misses.
TEST_F(LabelAdm, OnlyQueueRunsLoadTheCupsModule) {
  const std::string dir = base_.root() + "/bin";
  fs::create_directories(dir);
  const std::string program = dir + "/vnlabeladm";
  fs::copy_file(BinDir() + "/vnlabeladm", program);
  for (const char* command : {"list", "check", "repair"}) {
    RunResult r = ::Run(program, {"vnlabeladm_lm7100d", command}, {base_.Env()});
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
  }
  RunResult queue = ::Run(program, {"vnlabeladm_lm7100d", "--queue", "lp", "check"}, {base_.Env()});
  EXPECT_EQ(queue.status, 3) << queue.out;
  EXPECT_NE(queue.err.find("queue lp: cannot load the CUPS client module: " + dir +
                           "/modules/vnlabeladm-cups.so"),
            std::string::npos)
      << queue.err;
}

// What each command prepares: the runs that only read finish while another run holds the model's
// lock, one that changes the model waits for it, and a queue is reached only by the commands
// that work on it, --local keeping remove away from it (here a queue run fails, with no CUPS
// module beside the program).
TEST_F(LabelAdm, EachCommandPreparesWhatItsRowNeeds) {
  ModelTree tree(base_);
  const std::string dir = tree.root() + "/bin";
  fs::create_directories(dir);
  const std::string program = dir + "/vnlabeladm";
  fs::copy_file(BinDir() + "/vnlabeladm", program);
  // The run, given up after `seconds` (status 124).
  auto run = [&](const char* seconds, std::vector<std::string> args) {
    args.insert(args.begin(), {"timeout", seconds, program, "--model", "lm7100d"});
    return ::Run("/usr/bin/timeout", args, {tree.Env()});
  };
  const int inf = open(fs::path(tree.Inf("PaperDimension")).parent_path().c_str(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(inf, 0);
  ASSERT_EQ(flock(inf, LOCK_EX), 0);
  const struct {
    std::vector<std::string> args;
    int withQueue;  // the exit status when --queue names a queue
  } cases[] = {
      {{"list"}, 3},          {{"check"}, 3},  {{"repair", "--dry-run"}, 3},
      {{"show", "Shelf"}, 0}, {{"export"}, 0},
  };
  for (const auto& c : cases) {
    RunResult alone = run("20", c.args);
    EXPECT_EQ(alone.status, 0) << c.args[0] << ": " << alone.err;
    std::vector<std::string> args = {"--queue", "lp"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run("20", args).status, c.withQueue) << c.args[0];
  }
  EXPECT_EQ(run("1", {"repair"}).status, 124);
  close(inf);
  RunResult local = run("20", {"--queue", "lp", "remove", "Shelf", "--local"});
  EXPECT_EQ(local.status, 0) << local.err;
  const std::vector<std::string> names = FormatNames(tree);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Shelf"), 0);
}

}  // namespace
