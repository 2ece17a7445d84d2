// Walks an injected failure, and then a kill, over every file operation of a tool run, and
// shows that no driver file is ever lost or damaged: after each one every file is wholly old or
// wholly new, a failure is reported with the file and the system's reason, and running the same
// command again finishes the job with exactly the files of an undisturbed run.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
  const char* name;
  std::vector<ToolCall> setup;  // clean runs that make the starting tree
  ToolCall call;
  // A run whose result is a third sound state of the files while `call` is under way: a
  // replacement first takes the old format out of every file, then adds the new one.
  std::optional<ToolCall> midway;
};

// Test names and failure messages show a scenario by its name.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

const ToolCall kAddShelf{Tool::kPaperTool,
                         {"-P", "lp", "-n", "Shelf", "-w", "62", "-h", "100", "-g", "3", "-t",
                          "1.5", "-b", "1.5", "-l", "1.5", "-r", "1.5", "-S", "1"}};
const ToolCall kAddSmallShelf{Tool::kPaperTool,
                              {"-P", "lp", "-n", "Shelf", "-w", "50", "-h", "30", "-S", "1"}};
const ToolCall kRemoveShelf{Tool::kPaperTool, {"-P", "lp", "-d", "Shelf"}};
const ToolCall kSelectShelf{Tool::kPrintConf, {"-P", "lp", "-media", "Shelf"}};
const ToolCall kSaveSettings{Tool::kPrintConf, {"-P", "lp", "-copy", "2", "-media", "90X1"}};

const Scenario kScenarios[] = {
    {"SaveSettings", {}, kSaveSettings, std::nullopt},
    {"AddLabel", {}, kAddShelf, std::nullopt},
    {"ReplaceLabel", {kAddSmallShelf}, kAddShelf, kRemoveShelf},
    {"RemoveLabel", {kAddShelf}, kRemoveShelf, std::nullopt},
    {"RemoveSelectedLabel", {kAddShelf, kSelectShelf}, kRemoveShelf, std::nullopt},
};

// A sanitized build reports a memory or undefined-behaviour fault on standard error.
bool SanitizerSpoke(const RunResult& r) {
  return r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error:") != std::string::npos;
}

// The lines of a file that the run may not have written.
std::vector<std::string> ReadLines(const std::string& path) {
  return FileExists(path) ? SplitLines(ReadFile(path)) : std::vector<std::string>();
}

class FaultWalk : public testing::TestWithParam<Scenario> {};

TEST_P(FaultWalk, NoPointLosesOrDamagesAFile) {
  const Scenario& scenario = GetParam();
  ModelTree base;
  for (const ToolCall& step : scenario.setup) {
    RunResult r = RunTool(base, step, InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  const TreeSnapshot before = base.Snapshot();
  TreeSnapshot midway;
  if (scenario.midway) {
    ModelTree midwayTree(base);
    RunResult r = RunTool(midwayTree, *scenario.midway, InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    midway = midwayTree.Snapshot();
  }

  ModelTree cleanTree(base);
  const std::string countFile = cleanTree.root() + ".count";
  const std::string traceFile = cleanTree.root() + ".trace";
  RunResult cleanRun = RunTool(cleanTree, scenario.call,
                               InjectionEnv({"VNFAULT_COUNT_FILE=" + countFile,
                                             "VNFAULT_TRACE_FILE=" + traceFile}));
  ASSERT_EQ(cleanRun.status, 0) << cleanRun.out << cleanRun.err;
  const TreeSnapshot clean = cleanTree.Snapshot();
  ASSERT_NE(clean, before) << "the run changes nothing";
  const std::vector<std::string> trace = ReadLines(traceFile);
  const long points = std::stol(ReadLines(countFile).at(0));
  fs::remove(countFile);
  fs::remove(traceFile);
  ASSERT_EQ(static_cast<long>(trace.size()), points);
  ASSERT_GT(points, 10);

  // Running the command again, undisturbed, must give the clean run's tree exactly.
  auto checkRerun = [&](ModelTree& tree, const std::string& what) {
    RunResult again = RunTool(tree, scenario.call, InjectionEnv({}));
    EXPECT_EQ(again.status, 0) << what << ": rerun failed\n" << again.out << again.err;
    EXPECT_FALSE(SanitizerSpoke(again)) << what << ": rerun\n" << again.err;
    TreeSnapshot after = tree.Snapshot();
    EXPECT_EQ(after, clean) << what << ": rerun does not converge\n"
                            << DescribeDifference(clean, after);
  };

  int faultFailures = 0, harmless = 0, shortPoints = 0;
  for (long at = 1; at <= points; ++at) {
    const std::string op = trace[at - 1];
    std::string call;
    std::istringstream(op) >> call >> call;
    const std::string where = std::string(scenario.name) + " at " + op;

    // An injected failure.
    {
      ModelTree tree(base);
      int error = ErrorFor(call);
      RunResult r = RunTool(tree, scenario.call,
                            InjectionEnv({"VNFAULT_AT=" + std::to_string(at), "VNFAULT_ACTION=fail",
                                          std::string("VNFAULT_ERRNO=") + ErrorName(error)}));
      EXPECT_FALSE(SanitizerSpoke(r)) << where << " (fail):\n" << r.err;
      TreeSnapshot after = tree.Snapshot();
      if (r.status == 0) {
        ++harmless;
        EXPECT_EQ(after, clean) << where << ": failure ignored but the result is wrong\n"
                                << DescribeDifference(clean, after);
      } else {
        ++faultFailures;
        // The label tool fails with 255; a status from 128 on is a death by a signal.
        EXPECT_TRUE(r.status < 128 || r.status == 255) << where << ": crashed\n" << r.err;
        const std::string said = r.out + r.err;
        EXPECT_NE(said.find(strerror(error)), std::string::npos)
            << where << ": no system reason given\n" << said;
        EXPECT_NE(said.find(tree.root()), std::string::npos)
            << where << ": the failing file is not named\n" << said;
        std::string problems = CheckBetween(before, midway, clean, after, false);
        EXPECT_TRUE(problems.empty()) << where << " (fail):\n" << problems;
      }
      checkRerun(tree, where + " (fail)");
    }

    // A kill just before the operation.
    {
      ModelTree tree(base);
      RunResult r = RunTool(tree, scenario.call,
                            InjectionEnv({"VNFAULT_AT=" + std::to_string(at), "VNFAULT_ACTION=kill"}));
      EXPECT_EQ(r.status, 128 + SIGKILL) << where << ": kill point not reached";
      std::string problems = CheckBetween(before, midway, clean, tree.Snapshot(), true);
      EXPECT_TRUE(problems.empty()) << where << " (kill):\n" << problems;
      checkRerun(tree, where + " (kill)");
    }

    // A read or write that moves only part of the bytes must change nothing in the outcome.
    if (call == "read" || call == "write") {
      ++shortPoints;
      ModelTree tree(base);
      RunResult r = RunTool(tree, scenario.call,
                            InjectionEnv({"VNFAULT_AT=" + std::to_string(at), "VNFAULT_ACTION=short"}));
      EXPECT_EQ(r.status, 0) << where << ": a short transfer failed the run\n" << r.out << r.err;
      EXPECT_FALSE(SanitizerSpoke(r)) << where << " (short):\n" << r.err;
      TreeSnapshot after = tree.Snapshot();
      EXPECT_EQ(after, clean) << where << ": a short transfer changed the result\n"
                              << DescribeDifference(clean, after);
    }
    if (HasFailure())
      break;  // one broken point tells enough; the rest would repeat it
  }

  std::ostringstream figures;
  figures << scenario.name << ": " << points << " fault points (" << faultFailures
          << " reported, " << harmless << " harmless), " << points << " kill points, "
          << shortPoints << " short transfers; "
          << (HasFailure() ? "FILES LOST OR DAMAGED" : "no file lost or damaged") << "\n";
  std::cout << "[ figures  ] " << figures.str();
  fs::create_directories(ROBUST_FIGURES_DIR);
  std::ofstream(std::string(ROBUST_FIGURES_DIR) + "/" + scenario.name + ".txt") << figures.str();
}

// The point of the first open of a driver file in a traced run, or -1.
long FirstOpen(const std::vector<std::string>& trace, const std::string& name) {
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].find(" open ") != std::string::npos && EndsWith(trace[i], "/" + name))
      return static_cast<long>(i) + 1;
  }
  return -1;
}

// A removal that can open neither the function-definition file nor the paper information file
// cannot tell whether the format exists: it must fail, not take the name for an unknown one.
TEST(FaultPoints, RemovalThatCannotOpenEitherIndexFails) {
  ModelTree tree;
  ASSERT_EQ(RunTool(tree, kAddShelf, InjectionEnv({})).status, 0);
  const TreeSnapshot before = tree.Snapshot();
  // The trace of a removal run on a copy, with the given failures injected.
  auto traceOf = [&](const std::vector<std::string>& faults) {
    ModelTree traced(tree);
    const std::string traceFile = traced.root() + ".trace";
    std::vector<std::string> env = faults;
    env.push_back("VNFAULT_TRACE_FILE=" + traceFile);
    RunTool(traced, kRemoveShelf, InjectionEnv(env));
    std::vector<std::string> trace = ReadLines(traceFile);
    fs::remove(traceFile);
    return trace;
  };
  const long func = FirstOpen(traceOf({}), "vnlm7100dfunc");
  ASSERT_GT(func, 0);
  // A run that goes on after the first failure opens the paper information file next; that
  // open fails as well. (A failed open takes the reads of its file out of the run, so the
  // point is found in a run that already has the first failure.)
  std::string points = std::to_string(func);
  const long paperInfo = FirstOpen(
      traceOf({"VNFAULT_AT=" + points, "VNFAULT_ACTION=fail", "VNFAULT_ERRNO=EIO"}),
      "paperinflm7100dsv1");
  if (paperInfo > 0)
    points += "," + std::to_string(paperInfo);

  RunResult r = RunTool(tree, kRemoveShelf,
                        InjectionEnv({"VNFAULT_AT=" + points, "VNFAULT_ACTION=fail",
                                      "VNFAULT_ERRNO=EIO"}));
  EXPECT_EQ(r.status, 255) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find(strerror(EIO)), std::string::npos) << r.out << r.err;
  EXPECT_EQ(tree.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultWalk, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
