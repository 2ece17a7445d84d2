// Runs of the two tools on one model at the same moment: each run holds the model's lock for
// its whole read-modify-write, so no run's change is overwritten by another's.
#include <filesystem>
#include <future>
#include <map>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

// Starts several tool runs on one tree at the same moment and then looks in the driver files for
// the effect of each. RunTogether returns results in the order of the calls, whichever run ends
// first, so results[i] belongs to call i. The order in which runs get the lock is left open, so
// the expectations have to hold for any order.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the subtraction would wrap for a text shorter than the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Starts every call at once and waits for all of them.
std::vector<RunResult> RunTogether(const ModelTree& tree, const std::vector<ToolCall>& calls) {
  std::vector<std::future<RunResult>> runs;
  // launch::async gives each call its own thread; the default policy may defer a call until get(),
  // which would run them one after another.
  for (const ToolCall& call : calls)
    runs.push_back(std::async(std::launch::async, [&tree, call] { return RunTool(tree, call); }));
  std::vector<RunResult> results;
  for (auto& run : runs)
    results.push_back(run.get());
  return results;
}

void ExpectNoTemporaryFiles(const ModelTree& tree) {
  for (const auto& [path, content] : tree.Snapshot()) {
    EXPECT_FALSE(EndsWith(path, ".$$$") || EndsWith(path, ".old")) << path;
  }
}

TEST(Concurrency, SimultaneousAddsKeepEveryFormatOnce) {
  constexpr int kRuns = 16;
  ModelTree tree;
  std::vector<ToolCall> calls;
  std::vector<std::string> names;
  for (int i = 0; i < kRuns; ++i) {
    char name[16];
    // Two digits keep the names equally long from Rack00 to Rack15, and no name is the ending of
    // another.
    snprintf(name, sizeof name, "Rack%02d", i);
    names.push_back(name);
    // Same name length and size for all: identifiers differ only by the moment of adding.
    calls.push_back(
        {Tool::kPaperTool,
         {"-P", "lp", "-n", name, "-w", "62", "-h", "100", "-t", "1", "-b", "1", "-S", "1"}});
  }
  std::vector<RunResult> results = RunTogether(tree, calls);
  for (int i = 0; i < kRuns; ++i)
    ASSERT_EQ(results[i].status, 0) << names[i] << "\n" << results[i].out << results[i].err;

  const std::vector<std::string> func = SplitLines(ReadFile(tree.Inf("vnlm7100dfunc")));
  const std::vector<std::string> paperInfo = SplitLines(ReadFile(tree.Inf("paperinflm7100dsv1")));
  const std::vector<std::string> imaging = SplitLines(ReadFile(tree.Inf("ImagingArea")));
  const std::vector<std::string> dimension = SplitLines(ReadFile(tree.Inf("PaperDimension")));
  std::map<std::string, std::string> idOf;
  for (const std::string& name : names) {
    std::vector<std::string> entries;
    for (const std::string& line : func) {
      // The slash ties the match to the whole name after the identifier.
      if (EndsWith(line, "/" + name))
        entries.push_back(line);
    }
    ASSERT_EQ(entries.size(), 1u) << name << " in the function-definition file";
    // An identifier is "VnL" and 12 hexadecimal digits, 15 characters in all.
    const std::string id = entries[0].substr(0, 15);
    // emplace reports false for a key already present, that is, when two runs chose the same
    // identifier.
    EXPECT_TRUE(idOf.emplace(id, name).second) << "identifier " << id << " given twice";
    int infoLines = 0, imagingLines = 0, dimensionLines = 0;
    for (const std::string& line : paperInfo)
      infoLines += StartsWith(line, id + "/" + name + ":");
    for (const std::string& line : imaging)
      imagingLines += StartsWith(line, id + ":");
    for (const std::string& line : dimension)
      dimensionLines += StartsWith(line, id + ":");
    EXPECT_EQ(infoLines, 1) << name;
    EXPECT_EQ(imagingLines, 1) << name;
    EXPECT_EQ(dimensionLines, 1) << name;
  }
  // Nothing else was lost on the way: the fixture's own lines are all still there.
  EXPECT_EQ(
      func.size(),
      SplitLines(ReadFile(std::string(ROBUST_FIXTURE_DIR) + "/lm7100d/inf/vnlm7100dfunc")).size() +
          kRuns);
  // The fixture has 3 lines here and 2 in each of the next two files, so 16 adds give 19, 18 and
  // 18. A higher count would mean a doubled line.
  EXPECT_EQ(paperInfo.size(), 3u + kRuns);
  EXPECT_EQ(imaging.size(), 2u + kRuns);
  EXPECT_EQ(dimension.size(), 2u + kRuns);
  ExpectNoTemporaryFiles(tree);
}

TEST(Concurrency, SettingsChangesRacingARemovalAllTakeEffect) {
  const ToolCall addShelf{Tool::kPaperTool,
                          {"-P", "lp", "-n", "Shelf", "-w", "62", "-h", "100", "-S", "1"}};
  const ToolCall selectShelf{Tool::kPrintConf, {"-P", "lp", "-media", "Shelf"}};
  // Each settings run changes a different parameter, so every lost update shows.
  const std::vector<std::pair<std::vector<std::string>, std::string>> changes = {
      {{"-copy", "2"}, "Copies=2"},
      {{"-cutend", "OFF"}, "CutAtEnd=OFF"},
      {{"-trimtape", "ON"}, "Trimtape=ON"},
      {{"-brit", "3"}, "Brightness=3"},
      {{"-cont", "-2"}, "Contrast=-2"},
      {{"-feed", "5"}, "Feed=5"},
      {{"-half", "BINARY"}, "Halftone=BINARY"},
      {{"-peeler", "ON"}, "Peeler=ON"}};
  // Each round starts from a fresh tree, and repeating gives the removal a chance to fall at
  // different places among the settings runs.
  for (int round = 0; round < 5; ++round) {
    ModelTree tree;
    ASSERT_EQ(RunTool(tree, addShelf).status, 0);
    ASSERT_EQ(RunTool(tree, selectShelf).status, 0);
    std::string rc = ReadFile(tree.Inf("vnlm7100drc"));
    // Makes sure the label is really selected, as otherwise the removal would have no selection to
    // reset.
    ASSERT_NE(rc.find("MediaSize=VnL"), std::string::npos) << rc;

    std::vector<ToolCall> calls{{Tool::kPaperTool, {"-P", "lp", "-d", "Shelf"}}};
    for (const auto& [args, line] : changes) {
      std::vector<std::string> all{"-P", "lp"};
      all.insert(all.end(), args.begin(), args.end());
      calls.push_back({Tool::kPrintConf, all});
    }
    for (const RunResult& r : RunTogether(tree, calls))
      ASSERT_EQ(r.status, 0) << r.out << r.err;

    rc = ReadFile(tree.Inf("vnlm7100drc"));
    for (const auto& [args, line] : changes)
      EXPECT_NE(rc.find("\n" + line + "\n"), std::string::npos) << "round " << round << "\n" << rc;
    // Holds for any order, because a settings run without -media keeps the size it loaded. Had the
    // removal left the selection dangling, a later settings run would have written 58X1 instead.
    EXPECT_NE(rc.find("\nMediaSize=90X1\n"), std::string::npos) << "round " << round << "\n" << rc;
    EXPECT_EQ(rc.find("VnL"), std::string::npos) << "round " << round << "\n" << rc;
    EXPECT_EQ(ReadFile(tree.Inf("vnlm7100dfunc")).find("/Shelf"), std::string::npos);
    ExpectNoTemporaryFiles(tree);
  }
}

}  // namespace
