// What a power cut leaves of a tool run: each writer's run is traced with strace, every state a
// cut could leave under the persistence model of crash_states.h is rebuilt on a copy of the
// tree from before the run, and each one is held to what the tools promise:
//  - every file is whole, its old or its new content (a temporary file aside);
//  - no driver line names a media command file that is missing or short;
//  - once the run has exited 0, everything it reported done is durable: a cut after its end
//    leaves what it left;
//  - running the same command again on the state ends with the files of an undisturbed run,
//    whatever `vnlabeladm check` found in it, and check then says of them what it says of that
//    run's files.
// A build that leaves out one file fsync, one directory fsync or the batched syncfs must fail
// these checks; the last tests show that it does.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "crash_states.h"
#include "model_tree.h"
#include "syscall_trace.h"

namespace fs = std::filesystem;

namespace {

const std::string kInf = std::string(kModel) + "/inf/";

const ToolCall kExport{Tool::kLabelAdm, {"export", "--output", "{root}/formats.json"}};

// Format files that apply reads, kept in the root beside the model.
const char* const kFirstFormats = R"([
  {"name": "Shelf", "width": 62, "length": 100, "gap": 3, "left": 1.5, "right": 1.5},
  {"name": "Receipt", "width": 58, "length": 12},
  {"name": "Old", "width": 40, "length": 20}])";
const char* const kSecondFormats = R"([
  {"name": "Shelf", "width": 62, "length": 100, "gap": 3, "left": 1.5, "right": 1.5},
  {"name": "Receipt", "width": 58, "length": 14},
  {"name": "New", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1}])";
// The same formats with print settings, one of which selects a new format.
const char* const kSite = R"({"formats": [
  {"name": "Shelf", "width": 62, "length": 100, "gap": 3, "left": 1.5, "right": 1.5},
  {"name": "Receipt", "width": 58, "length": 14},
  {"name": "New", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1}],
  "settings": {"Copies": 3, "CutAtEnd": "ON", "MediaSize": "New"}})";

struct Writer {
  const char* name;
  std::vector<ToolCall> setup;          // clean runs that make the starting tree
  void (*breakTree)(const ModelTree&);  // hand edits after the setup, or null
  ToolCall call;                        // "{root}" in an argument is the tree's root
  // A run whose result is a third sound state of the files while `call` is under way: a
  // replacement first takes the old format out of every file, then adds the new one.
  std::optional<ToolCall> midway;
  // The status of `call` on a tree it has already made: vnlabeladm's removal of a name that is
  // gone says so with 1, the others have nothing to do and succeed.
  int doneStatus;
  // apply gives a format that a cut left incomplete a new identifier when it runs again, whose
  // clock digits differ from the undisturbed run's.
  bool newIdsOnRerun = false;
};

void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}

// Work for a repair of every kind: an entry to restore, a media command file cut short, one of
// no format to remove and a stale temporary file.
void BreakForRepair(const ModelTree& t) {
  EraseLinesWith(t.Inf("vnlm7100dfunc"), "/Tape 58");
  const std::string media = ReadFile(t.Inf("customtape/Shelf.bin"));
  WriteFile(t.Inf("customtape/Gone.bin"), media);
  WriteFile(t.Inf("customtape/Shelf.bin"), media.substr(0, 60));
  WriteFile(t.Inf("PaperDimension.$$$"), "half");
}

// The fixture's format has no media command file; the writers start without it, so that a
// consistent tree is consistent because of the run and not in spite of it.
const Writer kWriters[] = {
    {"SaveSettings",
     {kRemoveBin},
     nullptr,
     {Tool::kPrintConf, {"-P", "lp", "-copy", "2", "-media", "58X1"}},
     std::nullopt,
     0},
    {"AddLabel", {kRemoveBin}, nullptr, kAddShelf, std::nullopt, 0},
    {"ReAddLabel", {kRemoveBin, kAddSmallShelf}, nullptr, kAddShelf, kRemoveShelf, 0},
    {"RemoveLabel", {kRemoveBin, kAddShelf, kSelectShelf}, nullptr, kRemoveShelf, std::nullopt, 0},
    {"AdmRepair",
     {kRemoveBin, kAddShelf, kAddTape},
     BreakForRepair,
     {Tool::kLabelAdm, {"repair"}},
     std::nullopt,
     0},
    {"AdmRemove",
     {kRemoveBin, kAddShelf, kSelectShelf},
     nullptr,
     {Tool::kLabelAdm, {"remove", "Shelf"}},
     std::nullopt,
     1},
    {"AdmApplyFormats",
     {kRemoveBin, {Tool::kLabelAdm, {"apply", "{root}/first.json"}}},
     nullptr,
     {Tool::kLabelAdm, {"apply", "{root}/second.json", "--prune"}},
     std::nullopt,
     0,
     true},
    {"AdmApplySettings",
     {kRemoveBin, {Tool::kLabelAdm, {"apply", "{root}/first.json"}}},
     nullptr,
     {Tool::kLabelAdm, {"apply", "{root}/site.json", "--prune"}},
     std::nullopt,
     0,
     true},
    {"AdmExport", {kRemoveBin, kAddShelf, kExport, kAddTape}, nullptr, kExport, std::nullopt, 0},
};

ToolCall InTree(ToolCall call, const ModelTree& tree) {
  for (std::string& arg : call.args) {
    const std::size_t at = arg.find("{root}");
    if (at != std::string::npos)
      arg.replace(at, 6, tree.root());
  }
  return call;
}

std::string ProgramOf(Tool tool) {
  const char* program = tool == Tool::kPrintConf   ? "vnprintconf_"
                        : tool == Tool::kPaperTool ? "vnpapertoollpr_"
                                                   : "vnlabeladm_";
  return BinDir() + "/" + program + kModel;
}

bool SanitizerSpoke(const RunResult& r) {
  return r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error:") != std::string::npos;
}

// A tree with the clock digits of every label identifier (its last five) masked.
TreeSnapshot WithoutClockDigits(TreeSnapshot files) {
  static const std::regex kId("(VnL[0-9A-F]{7})[0-9A-F]{5}");
  for (auto& [path, content] : files)
    content = std::regex_replace(content, kId, "$1.....");
  return files;
}

// What `vnlabeladm check` says of a tree, its root left out.
std::string CheckOf(const ModelTree& tree) {
  RunResult check = RunTool(tree, {Tool::kLabelAdm, {"check"}});
  std::string said = std::to_string(check.status) + " " + check.out + check.err;
  for (std::size_t at; (at = said.find(tree.root())) != std::string::npos;)
    said.replace(at, tree.root().size(), "{root}");
  return said;
}

// The starting tree of a writer.
void SetUpTree(const ModelTree& base, const Writer& writer) {
  WriteFile(base.root() + "/first.json", kFirstFormats);
  WriteFile(base.root() + "/second.json", kSecondFormats);
  WriteFile(base.root() + "/site.json", kSite);
  for (const ToolCall& step : writer.setup) {
    RunResult r = RunTool(base, InTree(step, base), InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  if (writer.breakTree != nullptr)
    writer.breakTree(base);
}

// A writer's run on a copy of `base` under strace, and the states a power cut could leave.
struct TracedRun {
  RunResult result;
  TreeSnapshot after;  // what the run left
  FsTrace trace;
  std::vector<CrashState> states;
  std::size_t explored = 0;
};

TracedRun TraceRun(const ModelTree& base, const Writer& writer,
                   const std::vector<std::string>& extraEnv = {}) {
  TracedRun run;
  ModelTree tree(base);
  const TreeSnapshot before = tree.Snapshot();
  const std::string traceFile = tree.root() + ".strace";
  const ToolCall call = InTree(writer.call, tree);
  run.result =
      RunTraced(ProgramOf(call.tool), call.args, {tree.Env()}, InjectionEnv(extraEnv), traceFile);
  run.after = tree.Snapshot();
  std::string err;
  const bool parsed = ParseFsTrace(ReadFile(traceFile), tree.root(), before, &run.trace, &err);
  fs::remove(traceFile);
  EXPECT_TRUE(parsed) << err;
  // The operations read from the trace must give the tree the run left, or the states built
  // from them are not the run's.
  const TreeSnapshot replayed = Replayed(before, run.trace);
  EXPECT_EQ(replayed, run.after) << "the trace does not give what the run left\n"
                                 << DescribeDifference(run.after, replayed);
  run.states = CrashStatesOf(before, run.trace, &run.explored);
  return run;
}

// What is wrong with a state of a run that exited 0, without running anything on it.
std::string ProblemsOf(const CrashState& state, const TreeSnapshot& before,
                       const TreeSnapshot& midway, const TreeSnapshot& clean) {
  std::string problems = CheckBetween(before, midway, clean, state.files, true);
  // Every format a driver line names has its media command file whole, when the run or the
  // tree before it had one.
  static const std::regex kNamed("VnL[0-9A-F]{12}/([^:\n]+)");
  for (const char* file : {"vnlm7100dfunc", "paperinflm7100dsv1"}) {
    auto text = state.files.find(kInf + file);
    if (text == state.files.end())
      continue;
    for (std::sregex_iterator it(text->second.begin(), text->second.end(), kNamed), end; it != end;
         ++it) {
      const std::string media = kInf + "customtape/" + (*it)[1].str() + ".bin";
      std::vector<std::string> whole;
      for (const TreeSnapshot* known : {&before, &midway, &clean}) {
        if (known->count(media))
          whole.push_back(known->at(media));
      }
      if (whole.empty())
        continue;
      auto found = state.files.find(media);
      if (found == state.files.end())
        problems += "  " + std::string(file) + " names " + media + ", which is missing\n";
      else if (std::find(whole.begin(), whole.end(), found->second) == whole.end())
        problems += "  " + std::string(file) + " names " + media + ", which is short (" +
                    std::to_string(found->second.size()) + " bytes)\n";
    }
  }
  // A temporary file that comes back after the end is the undoing of a removal it reported.
  if (state.atEnd && state.files != clean)
    problems += "  reported done but not durable:\n" + DescribeDifference(clean, state.files);
  return problems;
}

// Puts a state's files into a copy of the tree from before the run, writing only those that
// differ: the tree's companion is never written again, since a program that another thread
// starts meanwhile could hold it open for writing and make its next start fail as busy.
void Materialize(const ModelTree& tree, const TreeSnapshot& files) {
  const TreeSnapshot current = tree.Snapshot();
  for (const auto& [path, content] : current) {
    if (files.count(path) == 0)
      fs::remove(tree.root() + "/" + path);
  }
  for (const auto& [path, content] : files) {
    auto there = current.find(path);
    if (there == current.end() || there->second != content)
      WriteFile(tree.root() + "/" + path, content);
  }
}

class CrashStates : public testing::TestWithParam<Writer> {};

TEST_P(CrashStates, EveryStateIsWholeAndARerunConverges) {
  const Writer& writer = GetParam();
  ModelTree base;
  SetUpTree(base, writer);
  if (HasFatalFailure())
    return;
  const TreeSnapshot before = base.Snapshot();
  TreeSnapshot midway;
  if (writer.midway) {
    ModelTree midwayTree(base);
    RunResult r = RunTool(midwayTree, InTree(*writer.midway, midwayTree), InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    midway = midwayTree.Snapshot();
  }
  const TracedRun run = TraceRun(base, writer);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
  const TreeSnapshot& clean = run.after;
  ASSERT_NE(clean, before) << "the run changes nothing";
  std::string cleanCheck;
  {
    ModelTree cleanTree(base);
    Materialize(cleanTree, clean);
    cleanCheck = CheckOf(cleanTree);
    RunResult again = RunTool(cleanTree, InTree(writer.call, cleanTree), InjectionEnv({}));
    EXPECT_EQ(again.status, writer.doneStatus) << again.out << again.err;
    EXPECT_EQ(cleanTree.Snapshot(), clean) << "a second run changes the files";
  }

  // Each state is checked in place and then rerun on its worker's tree; the runs of different
  // states go side by side. The trees are copied before any worker starts a program, for the
  // reason Materialize gives.
  constexpr unsigned kWorkers = 4;
  std::vector<std::unique_ptr<ModelTree>> trees;
  for (unsigned n = 0; n < kWorkers; ++n)
    trees.push_back(std::make_unique<ModelTree>(base));
  std::mutex lock;
  std::vector<std::string> failures;
  std::atomic<std::size_t> next{0};
  std::atomic<long> flagged{0};
  auto checkStates = [&](const ModelTree& tree) {
    for (std::size_t i; (i = next++) < run.states.size();) {
      const CrashState& state = run.states[i];
      std::string problems = ProblemsOf(state, before, midway, clean);
      Materialize(tree, state.files);
      const std::string found = CheckOf(tree);
      flagged += found != cleanCheck;
      auto rerun = [&] {
        RunResult again = RunTool(tree, InTree(writer.call, tree), InjectionEnv({}));
        if ((again.status != 0 && again.status != writer.doneStatus) || SanitizerSpoke(again))
          problems += "  rerun: status " + std::to_string(again.status) + "\n" + again.out +
                      again.err;
        return tree.Snapshot();
      };
      const TreeSnapshot after = rerun();
      const bool same = writer.newIdsOnRerun
                            ? WithoutClockDigits(after) == WithoutClockDigits(clean)
                            : after == clean;
      if (!same)
        problems += "  rerun does not converge (check said: " + found + ")\n" +
                    DescribeDifference(clean, after);
      const std::string left = CheckOf(tree);
      if (left != cleanCheck)
        problems += "  after the rerun check says\n" + left + "  and not\n" + cleanCheck;
      if (writer.newIdsOnRerun && after != clean && rerun() != after)
        problems += "  a second rerun changes the files again\n";
      if (!problems.empty()) {
        std::lock_guard<std::mutex> hold(lock);
        failures.push_back(state.how + "\n" + problems);
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned n = 0; n < kWorkers; ++n)
    workers.emplace_back(checkStates, std::cref(*trees[n]));
  for (std::thread& worker : workers)
    worker.join();
  std::sort(failures.begin(), failures.end());
  for (std::size_t i = 0; i < failures.size() && i < 5; ++i)
    ADD_FAILURE() << writer.name << ", " << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " states fail";

  const std::size_t atEnd = std::count_if(run.states.begin(), run.states.end(),
                                          [](const CrashState& s) { return s.atEnd; });
  std::ostringstream figures;
  figures << writer.name << ", power cut: " << run.trace.ops.size() << " operations, "
          << run.explored << " states explored, " << run.states.size() << " distinct (" << atEnd
          << " after the end), " << flagged << " flagged by check; "
          << (failures.empty() ? "every state whole and repaired by a rerun"
                               : std::to_string(failures.size()) + " STATES FAIL")
          << "\n";
  std::cout << "[ figures  ] " << figures.str();
  fs::create_directories(ROBUST_FIGURES_DIR);
  std::ofstream(std::string(ROBUST_FIGURES_DIR) + "/" + writer.name + "PowerCut.txt")
      << figures.str();
}

std::string WriterName(const testing::TestParamInfo<Writer>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashStates, testing::ValuesIn(kWriters), WriterName);

const Writer& WriterNamed(const std::string& name) {
  return *std::find_if(std::begin(kWriters), std::end(kWriters),
                       [&](const Writer& w) { return w.name == name; });
}

// A build that leaves out one sync, and what the states must then show.
struct LeftOut {
  const char* what;
  const char* writer;
  const char* variable;  // the preload library's switch; "VNFAULT_SKIP_DIR_FSYNC=" alone is
                         // the run's last directory fsync
  const char* shows;     // in the problems of some state
};

void PrintTo(const LeftOut& leftOut, std::ostream* out) {
  *out << leftOut.what;
}

class LeftOutSync : public testing::TestWithParam<LeftOut> {};

TEST_P(LeftOutSync, IsCaught) {
  const LeftOut& leftOut = GetParam();
  const Writer& writer = WriterNamed(leftOut.writer);
  ModelTree base;
  SetUpTree(base, writer);
  if (HasFatalFailure())
    return;
  const TreeSnapshot before = base.Snapshot();
  const TracedRun sound = TraceRun(base, writer);
  std::string variable = leftOut.variable;
  if (EndsWith(variable, "=")) {
    variable += std::to_string(
        std::count_if(sound.trace.ops.begin(), sound.trace.ops.end(),
                      [](const FsOp& op) { return op.kind == OpKind::kFsync && op.inode < 0; }));
  }
  const TracedRun broken = TraceRun(base, writer, {variable});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(broken.result.status, 0) << broken.result.err;
  ASSERT_EQ(broken.after, sound.after) << "the switch changes the run's result";
  ASSERT_LT(broken.trace.ops.size(), sound.trace.ops.size()) << "no sync was left out";
  // The states that show the fault, and the first of them; the sound build has none.
  auto showing = [&](const TracedRun& run, std::string* first) {
    std::size_t count = 0;
    for (const CrashState& state : run.states) {
      const std::string problems = ProblemsOf(state, before, {}, sound.after);
      if (problems.find(leftOut.shows) == std::string::npos)
        continue;
      if (count++ == 0)
        *first = state.how;
    }
    return count;
  };
  std::string first;
  ASSERT_EQ(showing(sound, &first), 0u) << "the sound build shows it too: " << first;
  const std::size_t caught = showing(broken, &first);
  EXPECT_GT(caught, 0u) << leftOut.what << ": no state shows \"" << leftOut.shows << "\"";

  std::ostringstream figures;
  figures << leftOut.what << " left out of " << leftOut.writer << ": " << caught << " of "
          << broken.states.size() << " states show it, e.g. " << first << "\n";
  std::cout << "[ figures  ] " << figures.str();
  fs::create_directories(ROBUST_FIGURES_DIR);
  std::ofstream(std::string(ROBUST_FIGURES_DIR) + "/" + leftOut.what + "LeftOut.txt")
      << figures.str();
}

const LeftOut kLeftOut[] = {
    // The media command file's own fsync, after the four driver files' new content is made
    // durable under their temporary names: its rename is durable, its bytes are not.
    {"FileFsync", "AddLabel", "VNFAULT_SKIP_FILE_FSYNC=1", "which is short"},
    // The settings file's rename is never made durable.
    {"DirectoryFsync", "SaveSettings", "VNFAULT_SKIP_DIR_FSYNC=1", "reported done but not durable"},
    // The batch of new media command files is renamed without its bytes.
    {"Syncfs", "AdmApplyFormats", "VNFAULT_SKIP_SYNCFS=1", "which is short"},
    // The label tool's driver files replaced without their bytes, which one syncfs makes
    // durable under their temporary names.
    {"DriverFileSyncfs", "AddLabel", "VNFAULT_SKIP_SYNCFS=1", "damaged lm7100d/inf/"},
    // The same in a removal, whose paper information file comes last.
    {"RemovalDriverFileSyncfs", "RemoveLabel", "VNFAULT_SKIP_SYNCFS=1", "damaged lm7100d/inf/"},
    // The removal of the format's media command file, vnlabeladm's last step.
    {"RemovalDirectoryFsync", "AdmRemove",
     "VNFAULT_SKIP_DIR_FSYNC=", "reported done but not durable"},
    // The exported file's rename is never made durable.
    {"ExportDirectoryFsync", "AdmExport", "VNFAULT_SKIP_DIR_FSYNC=1",
     "reported done but not durable"},
};

std::string LeftOutName(const testing::TestParamInfo<LeftOut>& info) {
  return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(Builds, LeftOutSync, testing::ValuesIn(kLeftOut), LeftOutName);

}  // namespace
