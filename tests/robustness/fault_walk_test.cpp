// Walks an injected failure, and then a kill, over every file operation of a tool run, and
// shows that no driver file is ever lost or damaged: after each one every file is wholly old or
// wholly new, a failure is reported with the file and the system's reason, and running the same
// command again finishes the job with exactly the files of an undisturbed run. The trees that
// the label tool leaves cut short are then handed to `vnlabeladm repair`, which must make them
// consistent with the old or the new set of formats. An apply that changes formats and settings
// together is walked the same way.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
  const char* name;
  std::vector<ToolCall> setup;          // clean runs that make the starting tree
  void (*breakTree)(const ModelTree&);  // hand edits after the setup, or null
  ToolCall call;
  // A run whose result is a third sound state of the files while `call` is under way: a
  // replacement first takes the old format out of every file, then adds the new one.
  std::optional<ToolCall> midway;
  // The status of `call` on the tree it has already made: vnlabeladm's removal of a name that
  // is gone says so with 1, the others have nothing to do and succeed.
  int doneStatus;
  // The document a vnlabeladm apply of the scenario reads, written where kDocumentPath says.
  const char* document = nullptr;
};

// Where a scenario's document is written: outside every tree, so that no snapshot holds it.
const std::string kDocumentPath = std::string(ROBUST_FIGURES_DIR) + "/apply-document.json";

// Replaces Shelf by a smaller one, adds a tape and selects the new Shelf beside other settings:
// formats and settings change in one run.
constexpr const char* kFormatsAndSettings =
    R"({"formats": [{"name": "Shelf", "width": 50, "length": 30, "gap": 3},
                    {"name": "Tape 58", "width": 58, "length": 20, "left": 3, "right": 3}],
        "settings": {"Copies": 3, "Halftone": "DITHER", "MediaSize": "Shelf"}})";

// Test names and failure messages show a scenario by its name.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

const ToolCall kSaveSettings{Tool::kPrintConf, {"-P", "lp", "-copy", "2", "-media", "90X1"}};

// A tree that repair mends in every driver file at once: the fixture's format without a media
// command file goes from four files, the label entry of "Tape 58" and the paper information
// line of "Shelf" come back, an orphan line and a dangling selection go, and so do a stale
// temporary file (of a file the repair replaces) and a media command file of no format.
void BreakForRepair(const ModelTree& t) {
  const std::string tape = IdOf(t, "Tape 58");
  const std::string shelf = IdOf(t, "Shelf");
  EXPECT_NE(tape, "") << "no label entry Tape 58";
  EXPECT_NE(shelf, "") << "no label entry Shelf";
  EraseLinesWith(t.Inf("vnlm7100dfunc"), tape + "/");
  EraseLinesWith(t.Inf("paperinflm7100dsv1"), shelf + "/");
  WriteFile(t.Inf("ImagingArea"),
            ReadFile(t.Inf("ImagingArea")) + "VnL053E064550BB:\t4.25\t4.25\t171.50\t279.21\n");
  EraseLinesWith(t.Inf("vnlm7100drc"), "MediaSize=");
  WriteFile(t.Inf("vnlm7100drc"), ReadFile(t.Inf("vnlm7100drc")) + "MediaSize=VnL053E064550CC\n");
  WriteFile(t.Inf("PaperDimension.$$$"), "half");
  WriteFile(t.Inf("customtape/Gone.bin"), ReadFile(t.Inf("customtape/Shelf.bin")));
}

const Scenario kScenarios[] = {
    {"SaveSettings", {}, nullptr, kSaveSettings, std::nullopt, 0},
    {"AddLabel", {}, nullptr, kAddShelf, std::nullopt, 0},
    {"ReplaceLabel", {kAddSmallShelf}, nullptr, kAddShelf, kRemoveShelf, 0},
    {"RemoveLabel", {kAddShelf}, nullptr, kRemoveShelf, std::nullopt, 0},
    {"RemoveSelectedLabel", {kAddShelf, kSelectShelf}, nullptr, kRemoveShelf, std::nullopt, 0},
    {"AdmRemoveSelectedLabel",
     {kAddShelf, kSelectShelf},
     nullptr,
     {Tool::kLabelAdm, {"remove", "Shelf"}},
     std::nullopt,
     1},
    {"AdmRepair",
     {kAddShelf, kAddTape},
     BreakForRepair,
     {Tool::kLabelAdm, {"repair"}},
     std::nullopt,
     0},
    {"AdmApplyFormatsAndSettings",
     {kAddShelf, kSelectShelf},
     nullptr,
     {Tool::kLabelAdm, {"apply", kDocumentPath}},
     std::nullopt,
     0,
     kFormatsAndSettings},
};

// Whether a status is the tool's own report of a failure rather than a death by a signal.
bool IsFailureStatus(Tool tool, int status) {
  // vnlabeladm: 1, a change failed; 3, a file could not be read. The label tool fails with 255.
  if (tool == Tool::kLabelAdm)
    return status == 1 || status == 3;
  return status == 255 || (status > 0 && status < 128);
}

// A sanitized build reports a memory or undefined-behaviour fault on standard error.
bool SanitizerSpoke(const RunResult& r) {
  return r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error:") != std::string::npos;
}

// The snapshot with every identifier of a label entry replaced by the entry's name: an apply
// that a failure cut short after the function-definition file took the new entries gives them
// other identifiers when it runs again, as they are not complete there yet.
TreeSnapshot ByName(TreeSnapshot snapshot) {
  const std::string func = snapshot[std::string(kModel) + "/inf/vn" + kModel + "func"];
  const std::regex entry("(VnL[0-9A-F]{12})/([^\n]*)");
  for (std::sregex_iterator it(func.begin(), func.end(), entry), end; it != end; ++it) {
    for (auto& [path, content] : snapshot) {
      for (std::size_t at; (at = content.find((*it)[1].str())) != std::string::npos;)
        content.replace(at, (*it)[1].length(), "<" + (*it)[2].str() + ">");
    }
  }
  return snapshot;
}

// Makes the scenario's starting tree.
void SetUpTree(const ModelTree& base, const Scenario& scenario) {
  for (const ToolCall& step : scenario.setup) {
    RunResult r = RunTool(base, step, InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  if (scenario.breakTree != nullptr)
    scenario.breakTree(base);
  if (scenario.document != nullptr) {
    fs::create_directories(ROBUST_FIGURES_DIR);
    WriteFile(kDocumentPath, scenario.document);
  }
}

// The trace of an undisturbed run of the call, one line per file operation.
std::vector<std::string> TraceOf(const ModelTree& tree, const ToolCall& call) {
  const std::string countFile = tree.root() + ".count";
  const std::string traceFile = tree.root() + ".trace";
  RunResult r =
      RunTool(tree, call,
              InjectionEnv({"VNFAULT_COUNT_FILE=" + countFile, "VNFAULT_TRACE_FILE=" + traceFile}));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> trace = ReadLines(traceFile);
  const std::vector<std::string> count = ReadLines(countFile);
  EXPECT_EQ(count.empty() ? -1L : std::stol(count.front()), static_cast<long>(trace.size()));
  fs::remove(countFile);
  fs::remove(traceFile);
  return trace;
}

class FaultWalk : public testing::TestWithParam<Scenario> {};

TEST_P(FaultWalk, NoPointLosesOrDamagesAFile) {
  const Scenario& scenario = GetParam();
  ModelTree base;
  SetUpTree(base, scenario);
  if (HasFatalFailure())
    return;
  const TreeSnapshot before = base.Snapshot();
  TreeSnapshot midway;
  if (scenario.midway) {
    ModelTree midwayTree(base);
    RunResult r = RunTool(midwayTree, *scenario.midway, InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    midway = midwayTree.Snapshot();
  }

  ModelTree cleanTree(base);
  const std::vector<std::string> trace = TraceOf(cleanTree, scenario.call);
  ASSERT_FALSE(HasFailure());
  const TreeSnapshot clean = cleanTree.Snapshot();
  ASSERT_NE(clean, before) << "the run changes nothing";
  const long points = static_cast<long>(trace.size());
  ASSERT_GT(points, 10);

  // Running the command again, undisturbed, must give the clean run's tree exactly; on a tree
  // that is already there it changes nothing.
  // An apply's rerun converges to the clean run's files but for new formats' identifiers.
  auto converged = [&](const TreeSnapshot& snapshot) {
    return scenario.document != nullptr ? ByName(snapshot) : snapshot;
  };
  auto checkRerun = [&](ModelTree& tree, const std::string& what) {
    const bool done = tree.Snapshot() == clean;
    RunResult again = RunTool(tree, scenario.call, InjectionEnv({}));
    EXPECT_EQ(again.status, done ? scenario.doneStatus : 0) << what << ": rerun\n"
                                                            << again.out << again.err;
    EXPECT_FALSE(SanitizerSpoke(again)) << what << ": rerun\n" << again.err;
    TreeSnapshot after = tree.Snapshot();
    EXPECT_EQ(converged(after), converged(clean)) << what << ": rerun does not converge\n"
                                                  << DescribeDifference(clean, after);
    if (scenario.document != nullptr) {
      RunResult nothingLeft = RunTool(tree, scenario.call, InjectionEnv({}));
      EXPECT_EQ(nothingLeft.status, 0) << what << ": second rerun\n" << nothingLeft.err;
      EXPECT_EQ(tree.Snapshot(), after) << what << ": a second rerun still changes files";
    }
  };
  checkRerun(cleanTree, "after the clean run");
  if (scenario.call.tool == Tool::kLabelAdm && scenario.call.args.front() == "repair") {
    RunResult check = RunTool(cleanTree, {Tool::kLabelAdm, {"check"}});
    EXPECT_EQ(check.status, 0) << "the repair leaves the model inconsistent\n"
                               << check.out << check.err;
  }

  // The document is read first, before the model is touched: a failure there refuses it as a
  // bad document (status 2) and changes nothing.
  long documentPoints = 0;
  while (scenario.document != nullptr && documentPoints < points &&
         trace[documentPoints].find(cleanTree.root()) == std::string::npos)
    ++documentPoints;

  int faultFailures = 0, harmless = 0, shortPoints = 0;
  for (long at = 1; at <= points; ++at) {
    const std::string op = trace[at - 1];
    const std::string call = CallOf(op);
    const std::string where = std::string(scenario.name) + " at " + op;

    // An injected failure.
    {
      ModelTree tree(base);
      int error = ErrorFor(call);
      RunResult r =
          RunTool(tree, scenario.call, InjectionEnv(FaultAt(std::to_string(at), "fail", error)));
      EXPECT_FALSE(SanitizerSpoke(r)) << where << " (fail):\n" << r.err;
      TreeSnapshot after = tree.Snapshot();
      if (r.status == 0) {
        ++harmless;
        EXPECT_EQ(after, clean) << where << ": failure ignored but the result is wrong\n"
                                << DescribeDifference(clean, after);
      } else if (at <= documentPoints) {
        ++faultFailures;
        EXPECT_EQ(r.status, 2) << where << "\n" << r.err;
        EXPECT_NE(r.err.find(kDocumentPath + ": " + strerror(error)), std::string::npos)
            << where << ": the document and the reason are not named\n"
            << r.err;
        EXPECT_EQ(after, before) << where << ": the document could not be read, yet the tree "
                                 << "changed\n"
                                 << DescribeDifference(before, after);
      } else {
        ++faultFailures;
        EXPECT_TRUE(IsFailureStatus(scenario.call.tool, r.status))
            << where << ": status " << r.status << "\n"
            << r.err;
        if (scenario.call.tool == Tool::kLabelAdm && r.status == 3) {
          EXPECT_EQ(after, before) << where << ": a file could not be read, yet the tree changed\n"
                                   << DescribeDifference(before, after);
        }
        const std::string said = r.out + r.err;
        EXPECT_NE(said.find(strerror(error)), std::string::npos)
            << where << ": no system reason given\n"
            << said;
        EXPECT_NE(said.find(tree.root()), std::string::npos)
            << where << ": the failing file is not named\n"
            << said;
        std::string problems = CheckBetween(before, midway, clean, after, false);
        EXPECT_TRUE(problems.empty()) << where << " (fail):\n" << problems;
      }
      checkRerun(tree, where + " (fail)");
    }

    // A kill just before the operation.
    {
      ModelTree tree(base);
      RunResult r = RunTool(tree, scenario.call, InjectionEnv(FaultAt(std::to_string(at), "kill")));
      EXPECT_EQ(r.status, 128 + SIGKILL) << where << ": kill point not reached";
      std::string problems = CheckBetween(before, midway, clean, tree.Snapshot(), true);
      EXPECT_TRUE(problems.empty()) << where << " (kill):\n" << problems;
      checkRerun(tree, where + " (kill)");
    }

    // A read or write that moves only part of the bytes must change nothing in the outcome.
    if (call == "read" || call == "write") {
      ++shortPoints;
      ModelTree tree(base);
      RunResult r =
          RunTool(tree, scenario.call, InjectionEnv(FaultAt(std::to_string(at), "short")));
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
  figures << scenario.name << ": " << points << " fault points (" << faultFailures << " reported, "
          << harmless << " harmless), " << points << " kill points, " << shortPoints
          << " short transfers; "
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
  const long paperInfo = FirstOpen(traceOf(FaultAt(points, "fail", EIO)), "paperinflm7100dsv1");
  if (paperInfo > 0)
    points += "," + std::to_string(paperInfo);

  RunResult r = RunTool(tree, kRemoveShelf, InjectionEnv(FaultAt(points, "fail", EIO)));
  EXPECT_EQ(r.status, 255) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find(strerror(EIO)), std::string::npos) << r.out << r.err;
  EXPECT_EQ(tree.Snapshot(), before);
}

// The label formats of a tree: each label entry ("<identifier>/<name>") of the
// function-definition file with the bytes of its media command file.
using Formats = std::map<std::string, std::string>;

Formats FormatsOf(const ModelTree& tree) {
  static const std::regex kEntry("VnL[0-9A-F]{12}/(.+)");
  Formats formats;
  std::smatch match;
  for (const std::string& line : SplitLines(ReadFile(tree.Inf("vnlm7100dfunc")))) {
    if (std::regex_match(line, match, kEntry)) {
      const std::string media = tree.Inf("customtape/" + match[1].str() + ".bin");
      formats[line] = FileExists(media) ? ReadFile(media) : "(no media command file)";
    }
  }
  return formats;
}

std::string Describe(const Formats& formats) {
  std::string text;
  for (const auto& [entry, media] : formats)
    text += " " + entry + " (media command file of " + std::to_string(media.size()) + " bytes)";
  return text.empty() ? " (none)" : text;
}

// A format complete in the driver files, as its lines and media command file stand.
struct CompleteFormat {
  std::string paperInfo, area, dimension;  // its lines
  std::string media;                       // the bytes of its media command file
};

// Whether a size in points with two decimals can be one whose whole millimetres are `mm`.
bool WholeMillimetres(double points, unsigned mm, unsigned mask) {
  for (double slack : {-0.005, 0.005}) {
    if ((static_cast<unsigned>((points + slack) / 72 * 25.4) & mask) == mm)
      return true;
  }
  return false;
}

// The formats of a tree that are complete in its driver files, by label entry: one entry of the
// identifier and name, one line in each of the three tables (the paper information line with the
// name) and a media command file of 132 bytes with the command header and the whole millimetres
// of the paper-dimension line.
std::map<std::string, CompleteFormat> CompleteFormatsOf(const ModelTree& tree) {
  auto linesWith = [&](const std::string& file, const std::string& head) {
    std::vector<std::string> found;
    for (const std::string& line : SplitLines(ReadFile(tree.Inf(file)))) {
      if (line.find(head) != std::string::npos)
        found.push_back(line);
    }
    return found;
  };
  static const std::regex kEntry("(VnL[0-9A-F]{12})/(.+)");
  std::map<std::string, CompleteFormat> complete;
  std::smatch match;
  for (const std::string& entry : SplitLines(ReadFile(tree.Inf("vnlm7100dfunc")))) {
    if (!std::regex_match(entry, match, kEntry))
      continue;
    const std::string id = match[1].str();
    const std::string name = match[2].str();
    const std::vector<std::string> info = linesWith("paperinflm7100dsv1", id);
    const std::vector<std::string> area = linesWith("ImagingArea", id);
    const std::vector<std::string> dimension = linesWith("PaperDimension", id);
    const std::string mediaPath = tree.Inf("customtape/" + name + ".bin");
    if (linesWith("vnlm7100dfunc", id + "/").size() != 1 ||
        linesWith("vnlm7100dfunc", "/" + name).size() != 1 || info.size() != 1 ||
        info.front().rfind(id + "/" + name + ":", 0) != 0 || area.size() != 1 ||
        dimension.size() != 1 || !FileExists(mediaPath))
      continue;
    const std::string media = ReadFile(mediaPath);
    double width = 0;
    double length = 0;
    if (media.size() != 132 || media.compare(0, 6, "\x1BiUw\x01?") != 0 ||
        std::sscanf(dimension.front().c_str() + id.size(), ":%lf%lf", &width, &length) != 2 ||
        !WholeMillimetres(width, static_cast<unsigned char>(media[7]), 0xFF) ||
        !WholeMillimetres(
            length,
            static_cast<unsigned char>(media[8]) | static_cast<unsigned char>(media[9]) << 8,
            0xFFFF))
      continue;
    complete[entry] = {info.front(), area.front(), dimension.front(), media};
  }
  return complete;
}

class CutRepair : public testing::TestWithParam<Scenario> {};

// Wherever the label tool's run is killed or fails, `vnlabeladm repair` makes the cut tree
// consistent, and it then holds the formats of before or after the run, each with its own
// media command file; a replacement cut between its removal and its addition may also end
// without the format. Every format that was complete in the cut tree's driver files is still
// there, lines and media command file as they were.
TEST_P(CutRepair, RepairEndsConsistentWithTheOldOrTheNewFormats) {
  Scenario scenario = GetParam();
  // The fixture's format has no media command file; without it the starting tree is
  // consistent, so that a repair has only the cut to mend. A second format that the run does not
  // touch is complete in every cut tree.
  scenario.setup.insert(scenario.setup.begin(), {kRemoveBin, kAddTape});
  ModelTree base;
  SetUpTree(base, scenario);
  if (HasFatalFailure())
    return;
  RunResult baseCheck = RunTool(base, {Tool::kLabelAdm, {"check"}});
  ASSERT_EQ(baseCheck.status, 0) << baseCheck.out << baseCheck.err;

  std::vector<Formats> allowed{FormatsOf(base)};
  if (scenario.midway) {
    ModelTree midwayTree(base);
    RunResult r = RunTool(midwayTree, *scenario.midway, InjectionEnv({}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    allowed.push_back(FormatsOf(midwayTree));
  }
  ModelTree cleanTree(base);
  const std::vector<std::string> trace = TraceOf(cleanTree, scenario.call);
  ASSERT_FALSE(HasFailure());
  allowed.push_back(FormatsOf(cleanTree));
  ASSERT_NE(allowed.front(), allowed.back()) << "the run changes no format";

  long keptComplete = 0;
  auto repaired = [&](const ModelTree& tree, const std::string& where) {
    const std::map<std::string, CompleteFormat> complete = CompleteFormatsOf(tree);
    RunResult repair = RunTool(tree, {Tool::kLabelAdm, {"repair"}});
    EXPECT_EQ(repair.status, 0) << where << ": repair\n" << repair.out << repair.err;
    EXPECT_FALSE(SanitizerSpoke(repair)) << where << ": repair\n" << repair.err;
    RunResult check = RunTool(tree, {Tool::kLabelAdm, {"check"}});
    EXPECT_EQ(check.status, 0) << where << ": not consistent after the repair\n"
                               << repair.out << check.out << check.err;
    const Formats formats = FormatsOf(tree);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), formats), allowed.end())
        << where << ": the repair leaves the formats" << Describe(formats);
    // A format that was complete in the driver files is there as it was.
    const std::string after =
        ReadFile(tree.Inf("vnlm7100dfunc")) + ReadFile(tree.Inf("paperinflm7100dsv1")) +
        ReadFile(tree.Inf("ImagingArea")) + ReadFile(tree.Inf("PaperDimension"));
    for (const auto& [entry, lines] : complete) {
      const std::string name = entry.substr(entry.find('/') + 1);
      const std::string mediaPath = tree.Inf("customtape/" + name + ".bin");
      const bool kept = formats.count(entry) &&
                        after.find(lines.paperInfo + "\n") != std::string::npos &&
                        after.find(lines.area + "\n") != std::string::npos &&
                        after.find(lines.dimension + "\n") != std::string::npos &&
                        FileExists(mediaPath) && ReadFile(mediaPath) == lines.media;
      keptComplete += kept;
      EXPECT_TRUE(kept) << where << ": the repair changed " << entry
                        << ", which was complete in the driver files\n"
                        << repair.out;
    }
  };

  // The label tool stops at the first failure, so that most points leave one of a few trees;
  // each distinct tree is repaired once.
  const long points = static_cast<long>(trace.size());
  std::set<TreeSnapshot> cutTrees;
  for (long at = 1; at <= points && !HasFailure(); ++at) {
    const std::string where = std::string(scenario.name) + " at " + trace[at - 1];
    const int error = ErrorFor(CallOf(trace[at - 1]));
    for (const char* action : {"fail", "kill"}) {
      ModelTree tree(base);
      RunTool(tree, scenario.call, InjectionEnv(FaultAt(std::to_string(at), action, error)));
      if (cutTrees.insert(tree.Snapshot()).second)
        repaired(tree, where + " (" + action + ")");
    }
  }

  std::ostringstream figures;
  figures << scenario.name << ", repaired: " << points << " fault and " << points
          << " kill points, " << cutTrees.size() << " distinct trees, " << keptComplete
          << " formats complete in them kept; "
          << (HasFailure() ? "A REPAIR FAILED"
                           : "every repair consistent with the old or new formats")
          << "\n";
  std::cout << "[ figures  ] " << figures.str();
  fs::create_directories(ROBUST_FIGURES_DIR);
  std::ofstream(std::string(ROBUST_FIGURES_DIR) + "/" + scenario.name + "Repaired.txt")
      << figures.str();
}

std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultWalk, testing::ValuesIn(kScenarios), ScenarioName);

std::vector<Scenario> LabelToolScenarios() {
  std::vector<Scenario> chosen;
  for (const Scenario& scenario : kScenarios) {
    if (scenario.call.tool == Tool::kPaperTool)
      chosen.push_back(scenario);
  }
  return chosen;
}

INSTANTIATE_TEST_SUITE_P(Runs, CutRepair, testing::ValuesIn(LabelToolScenarios()), ScenarioName);

}  // namespace
