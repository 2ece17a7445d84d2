// Walks an injected failure, and then a kill, over every file operation of an apply that adds,
// replaces (with the selection moving) and prunes formats at once. After each one every file is
// wholly old or wholly new, a failure names the file and the system's reason, and applying the
// same file again converges: nothing is left to do, the model is consistent, and the selection
// follows the replaced format.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

// Builds one tree with the first format file applied and Receipt selected, and uses it only as the
// source of copies. An undisturbed apply of the second file on one copy gives the expected end
// state and a numbered trace of the file operations. The loop then goes through those numbers,
// disturbing each operation once by an error and once by a kill, on a fresh copy each time.
// Between the two format files Shelf stays as it is, Receipt changes length from 12 to 14, Old
// goes and New comes.
const char* const kFirst = R"([
  {"name": "Shelf", "width": 62, "length": 100, "gap": 3, "left": 1.5, "right": 1.5, "type": "die-cut"},
  {"name": "Receipt", "width": 58, "length": 12},
  {"name": "Old", "width": 40, "length": 20}])";
const char* const kSecond = R"([
  {"name": "Shelf", "width": 62, "length": 100, "gap": 3, "left": 1.5, "right": 1.5, "type": "die-cut"},
  {"name": "Receipt", "width": 58, "length": 14},
  {"name": "New", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1}])";

class ApplyWalk {
 public:
  ApplyWalk() {
    WriteFile(files_.File("first.json"), kFirst);
    WriteFile(files_.File("second.json"), kSecond);
  }

  RunResult Adm(const ModelTree& tree, std::vector<std::string> args,
                const std::vector<std::string>& env) const {
    // The program name in argv carries the model as a suffix, while the path that is run is the
    // plain binary.
    std::vector<std::string> argv{std::string("vnlabeladm_") + kModel};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> fullEnv{tree.Env()};
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    return Run(BinDir() + "/vnlabeladm", argv, fullEnv);
  }
  RunResult Apply(const ModelTree& tree, const std::string& file,
                  const std::vector<std::string>& env, const std::string& flag = "--prune") const {
    // "--prune" is passed whatever the flag is, so the default merely repeats it and "--check"
    // gives a check that takes pruning into account.
    return Adm(tree, {"apply", files_.File(file), "--prune", flag}, env);
  }

 private:
  // Kept apart from the model trees, so that one pair of format files serves every run and lives
  // as long as the walk.
  TempDir files_;
};

TEST(ApplyFaultWalk, EveryFileIsOldOrNewAndARerunConverges) {
  const ApplyWalk walk;
  ModelTree base;
  RunResult setup = walk.Apply(base, "first.json", InjectionEnv({}));
  ASSERT_EQ(0, setup.status) << setup.out << setup.err;
  // Selecting Receipt, the format the second file replaces, is what forces the apply to rewrite
  // the selection too. It has to come before the snapshot, which is the "old" state for the
  // comparisons.
  ASSERT_EQ(0, RunTool(base, {Tool::kPrintConf, {"-P", "lp", "-media", "Receipt"}}).status);
  const TreeSnapshot before = base.Snapshot();

  ModelTree cleanTree(base);
  // Both paths lie beside the tree's root, not under it, and so are removed by hand below.
  const std::string countFile = cleanTree.root() + ".count";
  const std::string traceFile = cleanTree.root() + ".trace";
  RunResult cleanRun = walk.Apply(
      cleanTree, "second.json",
      InjectionEnv({"VNFAULT_COUNT_FILE=" + countFile, "VNFAULT_TRACE_FILE=" + traceFile}));
  ASSERT_EQ(0, cleanRun.status) << cleanRun.out << cleanRun.err;
  ASSERT_EQ(
      "replaced Receipt\nadded New\nremoved Old\n1 added, 1 replaced, 1 removed, 1 unchanged\n",
      cleanRun.out);
  const TreeSnapshot clean = cleanTree.Snapshot();
  const std::vector<std::string> trace = ReadLines(traceFile);
  const long points = std::stol(ReadLines(countFile).at(0));
  fs::remove(countFile);
  fs::remove(traceFile);
  // One trace line per counted operation is what lets the loop use trace[at - 1] as the
  // description of fault point at.
  ASSERT_EQ(static_cast<long>(trace.size()), points);

  // One run replaces each file at most once.
  std::map<std::string, int> renames;
  for (const std::string& op : trace) {
    // A trace line is a number, the call, then the rest of the line, which getline takes whole so
    // that blanks in paths survive.
    std::istringstream fields(op);
    std::string n, call, path;
    fields >> n >> call;
    std::getline(fields, path);
    if (call.rfind("rename", 0) == 0)
      ++renames[path];
  }
  EXPECT_EQ(7u, renames.size()) << "five driver files and two media command files";
  for (const auto& [path, count] : renames)
    EXPECT_EQ(1, count) << path << " replaced " << count << " times";

  // After a disturbed run, applying the same file again ends with nothing left to do and a
  // consistent model whose selection is the replaced format.
  auto converges = [&](ModelTree& tree, const std::string& where) {
    RunResult again = walk.Apply(tree, "second.json", InjectionEnv({}));
    EXPECT_EQ(0, again.status) << where << ": rerun\n" << again.out << again.err;
    // Unlike the status of the rerun, this proves that nothing is pending: the 3 unchanged formats
    // are Shelf, Receipt and New.
    RunResult check = walk.Apply(tree, "second.json", {}, "--check");
    EXPECT_EQ("0 added, 0 replaced, 0 removed, 3 unchanged\n", check.out) << where;
    RunResult consistent = walk.Adm(tree, {"check"}, {});
    EXPECT_EQ(0, consistent.status) << where << ": check\n" << consistent.out << consistent.err;
    // The identifier is looked up in this tree after the rerun, since the replaced format need not
    // have the one it had before.
    std::string rc = ReadFile(tree.Inf("vnlm7100drc"));
    EXPECT_NE(std::string::npos, rc.find("MediaSize=" + IdOf(tree, "Receipt") + "\n"))
        << where << ": the selection did not follow\n"
        << rc;
  };

  int reported = 0, harmless = 0;
  // Fault points count from 1. A new copy of the base for each run keeps the damage of one point
  // from reaching the next.
  for (long at = 1; at <= points; ++at) {
    const std::string where = "apply at " + trace[at - 1];
    const std::string call = CallOf(trace[at - 1]);
    {
      ModelTree tree(base);
      // The same error number is injected and later turned into the text that the message must
      // contain.
      int error = ErrorFor(call);
      RunResult r =
          walk.Apply(tree, "second.json", InjectionEnv(FaultAt(std::to_string(at), "fail", error)));
      TreeSnapshot after = tree.Snapshot();
      // Success despite the injected error is accepted only if the tree ends up equal to that of
      // the undisturbed run.
      if (r.status == 0) {
        ++harmless;
        EXPECT_EQ(after, clean) << where << ": failure ignored but the result is wrong\n"
                                << DescribeDifference(clean, after);
      } else {
        ++reported;
        // 2: the format file could not be read; 3: a driver file; 1: a change failed.
        EXPECT_TRUE(r.status >= 1 && r.status <= 3) << where << ": status " << r.status << r.err;
        EXPECT_NE(std::string::npos, r.err.find(strerror(error))) << where << "\n" << r.err;
        EXPECT_TRUE(r.err.find(tree.root()) != std::string::npos ||
                    r.err.find("second.json") != std::string::npos)
            << where << ": the failing file is not named\n"
            << r.err;
        std::string problems = CheckBetween(before, {}, clean, after, false);
        EXPECT_TRUE(problems.empty()) << where << " (fail):\n" << problems;
      }
      converges(tree, where + " (fail)");
    }
    {
      ModelTree tree(base);
      RunResult r =
          walk.Apply(tree, "second.json", InjectionEnv(FaultAt(std::to_string(at), "kill")));
      // A process killed by SIGKILL, signal 9, is expected as status 137. Any other status means
      // the run ended before or without the kill, and the checks below would prove nothing about
      // it.
      EXPECT_EQ(128 + SIGKILL, r.status) << where << ": kill point not reached";
      std::string problems = CheckBetween(before, {}, clean, tree.Snapshot(), true);
      EXPECT_TRUE(problems.empty()) << where << " (kill):\n" << problems;
      converges(tree, where + " (kill)");
    }
    // HasFailure covers the whole test so far, so a failed rename count above also ends the walk
    // after the first point.
    if (testing::Test::HasFailure())
      break;
  }
  std::cout << "[ figures  ] apply: " << points << " fault points (" << reported << " reported, "
            << harmless << " harmless), " << points << " kill points\n";
}

}  // namespace
