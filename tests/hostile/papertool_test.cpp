// The label tool against hostile names, files and faults: one row per case, each run on a fresh
// fixture tree whose companion records its calls, and the sound outcome asserted: the status,
// what it says and where, the companion's calls, and the model's files byte for byte.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string("vnpapertoollpr_") + kModel;

// A companion that appends its arguments, one line a call, to lpd/calls and then does `body`.
void SetCompanion(const ModelTree& tree, const std::string& body) {
  const std::string path = tree.root() + "/" + kModel + "/lpd/vnpapertoolcups";
  fs::remove(path);
  WriteFile(path, "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/calls\"\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

std::vector<std::string> Calls(const ModelTree& tree) {
  return ReadLines(tree.root() + "/" + kModel + "/lpd/calls");
}

void ClearCalls(const ModelTree& tree) {
  fs::remove(tree.root() + "/" + kModel + "/lpd/calls");
}

// The model's files under inf/, by their path there.
TreeSnapshot InfFiles(const ModelTree& tree) {
  TreeSnapshot files;
  const std::string prefix = std::string(kModel) + "/inf/";
  for (const auto& [path, content] : tree.Snapshot()) {
    if (path.compare(0, prefix.size(), prefix) == 0)
      files[path.substr(prefix.size())] = content;
  }
  return files;
}

RunResult Label(const ModelTree& tree, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}) {
  std::vector<std::string> all{"-P", "lp"};
  all.insert(all.end(), args.begin(), args.end());
  return RunTool(tree, {Tool::kPaperTool, all}, env);
}

void Add(const ModelTree& tree, const std::string& name) {
  RunResult r = Label(tree, {"-n", name, "-w", "50", "-h", "30", "-S", "1"});
  ASSERT_EQ(0, r.status) << name << "\n" << r.out << r.err;
}

void DropLastNewline(const std::string& path) {
  std::string text = ReadFile(path);
  ASSERT_EQ('\n', text.back());
  text.pop_back();
  WriteFile(path, text);
}

void ExpectNothingBesideTheLink(const ModelTree& t, const TreeSnapshot&) {
  EXPECT_TRUE(fs::is_empty(t.root() + "/elsewhere"));
}

const std::vector<std::string> kAddShelf = {"-n", "Shelf", "-w", "62", "-h", "100", "-S", "1"};

struct Case {
  const char* name;
  std::function<void(const ModelTree&)> arrange;  // after which the files are "before"
  std::vector<std::string> args;
  int status;
  std::string err;                 // what standard error must hold ("" for nothing)
  std::vector<std::string> calls;  // the companion's calls, by their first words
  bool unchanged;                  // every file of inf/ as it was
  std::function<void(const ModelTree&, const TreeSnapshot& before)> check;  // or null
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const std::string kUsage = kTool + " -P ";

const Case kCases[] = {
    {"removal by name keeps the formats whose names hold its identifier",
     [](const ModelTree& t) {
       Add(t, "A");
       const std::string id = IdOf(t, "A");
       Add(t, id);
       Add(t, "x " + id);
     },
     {"-d", "A"},
     0,
     "",
     {"-d A"},
     false,
     [](const ModelTree& t, const TreeSnapshot& before) {
       EXPECT_EQ("", IdOf(t, "A"));
       const std::string id =
           before.at("vnlm7100dfunc").substr(before.at("vnlm7100dfunc").find("/A\n") - 15, 15);
       EXPECT_NE("", IdOf(t, id));
       EXPECT_NE("", IdOf(t, "x " + id));
       // A's line goes from each file, no other.
       for (const char* file :
            {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
         EXPECT_EQ(SplitLines(before.at(file)).size() - 1, SplitLines(ReadFile(t.Inf(file))).size())
             << file;
     }},
    {"an addition after last lines without a newline begins lines of its own",
     [](const ModelTree& t) {
       for (const char* file :
            {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
         DropLastNewline(t.Inf(file));
     },
     kAddShelf,
     0,
     "",
     {"-d Shelf", "-n Shelf"},
     false,
     [](const ModelTree& t, const TreeSnapshot& before) {
       const std::string id = IdOf(t, "Shelf");
       ASSERT_NE("", id);
       for (const char* file : {"paperinflm7100dsv1", "ImagingArea", "PaperDimension"}) {
         const std::string now = ReadFile(t.Inf(file));
         EXPECT_EQ(0u, now.find(before.at(file) + "\n" + id)) << file << "\n" << now;
         EXPECT_EQ('\n', now.back()) << file;
       }
       // The section line was not the last: the entry follows it, the last line stays as it was.
       const std::string func = ReadFile(t.Inf("vnlm7100dfunc"));
       EXPECT_NE(std::string::npos, func.find("[CustomTape]\n" + id + "/Shelf\n"));
       EXPECT_TRUE(EndsWith(func, "VnL03380191A0F0/Bin")) << func;
       // And the removal takes exactly the new lines out again, the fixture's lines whole.
       ClearCalls(t);
       ASSERT_EQ(0, Label(t, {"-d", "Shelf"}).status);
       EXPECT_EQ(before.at("vnlm7100dfunc"), ReadFile(t.Inf("vnlm7100dfunc")));
       for (const char* file : {"paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
         EXPECT_EQ(before.at(file) + "\n", ReadFile(t.Inf(file))) << file;
     }},
    {"a removal keeps a settings file without a last newline byte for byte",
     [](const ModelTree& t) {
       Add(t, "Shelf");
       DropLastNewline(t.Inf("vnlm7100drc"));
     },
     {"-d", "Shelf"},
     0,
     "",
     {"-d Shelf"},
     false,
     [](const ModelTree& t, const TreeSnapshot& before) {
       EXPECT_EQ(before.at("vnlm7100drc"), ReadFile(t.Inf("vnlm7100drc")));
       EXPECT_EQ("", IdOf(t, "Shelf"));
     }},
    {"a removal takes a line run onto another's end, and leaves the other line",
     [](const ModelTree& t) {
       DropLastNewline(t.Inf("PaperDimension"));
       Add(t, "Shelf");
       // As an older run left it: the new line glued onto the last one.
       const std::string id = IdOf(t, "Shelf");
       std::string dims = ReadFile(t.Inf("PaperDimension"));
       dims.erase(dims.find("\n" + id), 1);
       WriteFile(t.Inf("PaperDimension"), dims);
     },
     {"-d", "Shelf"},
     0,
     "",
     {"-d Shelf"},
     false,
     [](const ModelTree& t, const TreeSnapshot& before) {
       // The fixture's last line comes back, ended.
       const std::string& glued = before.at("PaperDimension");
       EXPECT_EQ(glued.substr(0, glued.rfind("VnL")) + "\n", ReadFile(t.Inf("PaperDimension")));
       EXPECT_EQ(before.at("ImagingArea").substr(0, before.at("ImagingArea").rfind("VnL")),
                 ReadFile(t.Inf("ImagingArea")));
     }},
    {"a name holding the section line is refused with the reason",
     nullptr,
     {"-n", "[CustomTape]", "-w", "50", "-h", "30"},
     0,
     kTool + ": -n: the name holds the section line [CustomTape]",
     {},
     true,
     nullptr},
    {"a name that is a standard media size is refused",
     nullptr,
     {"-n", "58X1", "-w", "58", "-h", "30"},
     0,
     "the name is the standard media size 58X1",
     {},
     true,
     nullptr},
    {"a name no queue holds is refused",
     nullptr,
     {"-n", "a:b", "-w", "50", "-h", "30"},
     0,
     "the name holds a ':'",
     {},
     true,
     nullptr},
    {"without a [CustomTape] line the format is added and said unselectable",
     [](const ModelTree& t) {
       std::string func = ReadFile(t.Inf("vnlm7100dfunc"));
       func.erase(func.find("[CustomTape]\n"), 13);
       WriteFile(t.Inf("vnlm7100dfunc"), func);
     },
     kAddShelf,
     0,
     "vnlm7100dfunc has no [CustomTape] line: the label format \"Shelf\" cannot be selected",
     {"-d Shelf", "-n Shelf"},
     false,
     [](const ModelTree& t, const TreeSnapshot& before) {
       EXPECT_EQ(before.at("vnlm7100dfunc"), ReadFile(t.Inf("vnlm7100dfunc")));
       EXPECT_NE(before.at("PaperDimension"), ReadFile(t.Inf("PaperDimension")));
     }},
    {"a re-add the queue refuses keeps the old format and its media command file",
     [](const ModelTree& t) {
       Add(t, "Shelf");
       SetCompanion(t, "exit 1");
     },
     kAddShelf,
     255,
     "",
     {"-d Shelf"},
     true,
     nullptr},
    {"an immutable driver file stops an addition before the queue changes",
     [](const ModelTree& t) {
       ASSERT_EQ(0, system(("chattr +i '" + t.Inf("PaperDimension") + "'").c_str()));
     },
     kAddShelf,
     255,
     "PaperDimension: Operation not permitted",
     {},
     true,
     [](const ModelTree& t, const TreeSnapshot&) {
       system(("chattr -i '" + t.Inf("PaperDimension") + "'").c_str());
     }},
    {"an immutable media command file stops a re-add before the queue changes",
     [](const ModelTree& t) {
       Add(t, "Shelf");
       ASSERT_EQ(0, system(("chattr +i '" + t.Inf("customtape/Shelf.bin") + "'").c_str()));
     },
     kAddShelf,
     255,
     "",
     {},
     true,
     [](const ModelTree& t, const TreeSnapshot&) {
       system(("chattr -i '" + t.Inf("customtape/Shelf.bin") + "'").c_str());
     }},
    {"a new format is not written through a customtape that is a symbolic link",
     LinkCustomTape,
     kAddShelf,
     255,
     "",
     {},
     true,
     ExpectNothingBesideTheLink},
    {"nor a re-added one",
     LinkCustomTape,
     {"-n", "Bin", "-w", "50", "-h", "30"},
     255,
     "",
     {},
     true,
     ExpectNothingBesideTheLink},
    {"a removal that cannot replace a file changes neither the queue nor a file",
     [](const ModelTree& t) {
       Add(t, "Shelf");
       fs::create_directories(t.Inf("ImagingArea.$$$/held"));
     },
     {"-d", "Shelf"},
     255,
     "ImagingArea.$$$: ",
     {},
     true,
     nullptr},
    {"a companion killed by a signal is said to be, and the format stays",
     [](const ModelTree& t) {
       Add(t, "Shelf");
       SetCompanion(t, "kill -SEGV $$");
     },
     kAddShelf,
     255,
     "vnpapertoolcups was killed by signal 11",
     {"-d Shelf"},
     true,
     nullptr},
    {"a width with an exponent is refused",
     nullptr,
     {"-n", "Shelf", "-w", "1e1", "-h", "30"},
     0,
     "",
     {},
     true,
     nullptr},
    {"a margin with an exponent is refused",
     nullptr,
     {"-n", "Shelf", "-w", "50", "-h", "30", "-l", "1e1"},
     0,
     "",
     {},
     true,
     nullptr},
};

class PaperToolHostile : public testing::TestWithParam<Case> {};

TEST_P(PaperToolHostile, SoundOutcome) {
  const Case& c = GetParam();
  ModelTree tree;
  SetCompanion(tree, "exit 0");
  if (c.arrange)
    c.arrange(tree);
  if (HasFatalFailure())
    return;
  ClearCalls(tree);
  const TreeSnapshot before = InfFiles(tree);

  const RunResult r = Label(tree, c.args);
  EXPECT_EQ(c.status, r.status) << r.out << r.err;
  if (c.err.empty()) {
    EXPECT_EQ("", r.err);
  } else {
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
  }
  // A refused command line shows the usage on standard output, as ever.
  if (c.status == 0 && c.calls.empty()) {
    EXPECT_NE(std::string::npos, r.out.find(kUsage)) << r.out;
  }
  // Each call by its first four words: the queue, the option and the name.
  std::vector<std::string> calls;
  for (const std::string& call : Calls(tree)) {
    std::istringstream words(call);
    std::string word, head;
    for (int i = 0; i < 4 && words >> word; ++i)
      head += (i ? " " : "") + word;
    calls.push_back(head);
  }
  std::vector<std::string> expected;
  for (const std::string& call : c.calls)
    expected.push_back("-P lp " + call);
  EXPECT_EQ(expected, calls);
  const TreeSnapshot after = InfFiles(tree);
  if (c.unchanged) {
    EXPECT_EQ(before, after) << DescribeDifference(before, after);
  }
  for (const auto& [path, content] : after)
    EXPECT_FALSE(EndsWith(path, ".$$$") && before.count(path) == 0) << "left behind: " << path;
  if (c.check)
    c.check(tree, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaperToolHostile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace

namespace {

// A format added while the function-definition file had no section line: check names the line,
// repair puts it back at the end with the format's entry, and the model is consistent again.
TEST(PaperToolHostileRepair, AMissingSectionLineComesBackWithTheEntries) {
  ModelTree tree;
  std::string func = ReadFile(tree.Inf("vnlm7100dfunc"));
  func.erase(func.find("[CustomTape]\n"), 13);
  WriteFile(tree.Inf("vnlm7100dfunc"), func);
  ASSERT_EQ(0, Label(tree, kAddShelf).status);

  const RunResult check = RunTool(tree, {Tool::kLabelAdm, {"check"}});
  EXPECT_NE(0, check.status);
  EXPECT_NE(std::string::npos, check.out.find("has no [CustomTape] line")) << check.out;
  const std::string id = ReadFile(tree.Inf("PaperDimension"))
                             .substr(ReadFile(tree.Inf("PaperDimension")).rfind("VnL"), 15);

  const RunResult repair = RunTool(tree, {Tool::kLabelAdm, {"repair"}});
  EXPECT_EQ(0, repair.status) << repair.out << repair.err;
  // (The fixture's format without a media command file goes, as ever.)
  const std::string repaired = ReadFile(tree.Inf("vnlm7100dfunc"));
  EXPECT_TRUE(EndsWith(repaired, "\n[CustomTape]\n" + id + "/Shelf\n")) << repaired;
  EXPECT_NE(std::string::npos, ReadFile(tree.Inf("PaperDimension")).find(id));
  const RunResult again = RunTool(tree, {Tool::kLabelAdm, {"check"}});
  EXPECT_EQ(0, again.status) << again.out << again.err;
}

}  // namespace

namespace {

// A full disk: whichever write of an addition or a removal fails, it fails before the companion
// changes the queue, and every file is as it was.
TEST(PaperToolHostileDiskFull, EveryFailedWriteChangesNothing) {
  const std::vector<std::vector<std::string>> requests = {kAddShelf, {"-d", "Shelf"}};
  for (const std::vector<std::string>& request : requests) {
    ModelTree base;
    SetCompanion(base, "exit 0");
    if (request[0] == "-d")
      Add(base, "Shelf");
    ClearCalls(base);
    const TreeSnapshot before = InfFiles(base);

    ModelTree traced(base);
    const std::string traceFile = traced.root() + ".trace";
    ASSERT_EQ(0, Label(traced, request, InjectionEnv({"VNFAULT_TRACE_FILE=" + traceFile})).status);
    const std::vector<std::string> trace = ReadLines(traceFile);
    fs::remove(traceFile);
    int writes = 0;
    for (std::size_t at = 1; at <= trace.size(); ++at) {
      if (CallOf(trace[at - 1]) != "write")
        continue;
      ++writes;
      ModelTree tree(base);
      const RunResult r =
          Label(tree, request, InjectionEnv(FaultAt(std::to_string(at), "fail", ENOSPC)));
      const std::string where = request[0] + " at " + trace[at - 1];
      EXPECT_EQ(255, r.status) << where << "\n" << r.out << r.err;
      EXPECT_NE(std::string::npos, (r.out + r.err).find(strerror(ENOSPC))) << where << "\n"
                                                                           << r.err;
      EXPECT_TRUE(Calls(tree).empty()) << where;
      const TreeSnapshot after = InfFiles(tree);
      EXPECT_EQ(before, after) << where << "\n" << DescribeDifference(before, after);
    }
    EXPECT_GE(writes, request[0] == "-d" ? 4 : 5) << request[0];
  }
}

}  // namespace
