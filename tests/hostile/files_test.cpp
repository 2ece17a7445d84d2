// Hostile files: what stands in the place of a driver file or a document (a FIFO, a device, a
// sparse giant, CR LF line ends), the modes and owners a rewrite must keep, an output path that
// is no regular file, and removals that must be durable. One row per case, on the robustness
// fixture tree with a companion that logs its calls, so that a run that may change nothing
// leaves every file byte for byte, no companion call included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "model_tree.h"

namespace {

constexpr const char* kBinId = "VnL03380191A0F0";  // the fixture's one label format, "Bin"
constexpr uid_t kNobody = 65534;

// The companion appends each call to <root>/companion.log, which a snapshot then shows.
void LogCompanionCalls(const ModelTree& tree) {
  const std::string companion = tree.root() + "/" + kModel + "/lpd/vnpapertoolcups";
  WriteFile(companion, "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/../../companion.log\"\n");
  chmod(companion.c_str(), 0755);
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitLines(text))
    out += line + "\r\n";
  return out;
}

// The fixture's settings file with `changes` ("Key=value") in place of its lines of those keys.
std::string SettingsWith(const std::vector<std::string>& changes) {
  static const std::string fixture = ReadFile(ModelTree().Inf("vnlm7100drc"));
  std::string out;
  for (const std::string& line : SplitLines(fixture)) {
    std::string kept = line;
    for (const std::string& change : changes) {
      if (line.substr(0, line.find('=') + 1) == change.substr(0, change.find('=') + 1))
        kept = change;
    }
    out += kept + "\n";
  }
  return out;
}

void PutFifo(const std::string& path) {
  unlink(path.c_str());
  ASSERT_EQ(0, mkfifo(path.c_str(), 0666)) << path;
}

// A sparse file one byte longer than a read may take.
void PutGiant(const std::string& path) {
  WriteFile(path, "");
  ASSERT_EQ(0, truncate(path.c_str(), 64 * 1024 * 1024 + 1)) << path;
}

struct Owned {
  mode_t mode;
  uid_t uid;
  gid_t gid;
  bool operator==(const Owned& o) const { return mode == o.mode && uid == o.uid && gid == o.gid; }
};

Owned OwnedOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return {st.st_mode & 07777, st.st_uid, st.st_gid};
}

// Every driver file 0640 and, when the test runs as root, owned by nobody: a tree that the
// administrator handed to a service account.
void HandToNobody(const ModelTree& tree) {
  for (const char* name :
       {"vnlm7100dfunc", "vnlm7100drc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"}) {
    if (geteuid() == 0) {
      ASSERT_EQ(0, chown(tree.Inf(name).c_str(), kNobody, kNobody));
    }
    ASSERT_EQ(0, chmod(tree.Inf(name).c_str(), 0640));
  }
}

void ExpectHandedToNobody(const ModelTree& tree, const std::vector<std::string>& names) {
  const uid_t owner = geteuid() == 0 ? kNobody : geteuid();
  const gid_t group = geteuid() == 0 ? kNobody : getegid();
  for (const std::string& name : names)
    EXPECT_TRUE((Owned{0640, owner, group} == OwnedOf(tree.Inf(name)))) << name;
}

// The operation numbers of a traced run of `call` on a copy of the tree.
std::vector<std::string> Trace(const ModelTree& tree, const ToolCall& call) {
  ModelTree copy(tree);
  const std::string trace = copy.root() + "/../" + "trace-" + std::to_string(getpid());
  unlink(trace.c_str());
  RunTool(copy, call, InjectionEnv({"VNFAULT_TRACE_FILE=" + trace}));
  std::vector<std::string> ops = ReadLines(trace);
  unlink(trace.c_str());
  // The copy's root stands where the tree's does in the real run.
  for (std::string& op : ops) {
    for (std::size_t at = op.find(copy.root()); at != std::string::npos; at = op.find(copy.root()))
      op.replace(at, copy.root().size(), tree.root());
  }
  return ops;
}

// The number of the first operation after the one that holds `after` whose call is `call`.
std::string OperationAfter(const std::vector<std::string>& ops, const std::string& after,
                           const std::string& call) {
  bool seen = false;
  for (const std::string& op : ops) {
    if (seen && CallOf(op) == call)
      return op.substr(0, op.find(' '));
    seen = seen || op.find(after) != std::string::npos;
  }
  return "0";
}

struct Case {
  const char* name;
  std::function<void(const ModelTree&)> setup;
  ToolCall call;
  int status;
  std::string err;  // exactly, "<inf>/" standing for the model's inf directory
  // What the run changed; none: every file is as it was.
  std::function<void(const ModelTree&, const RunResult&)> changed;
  // Extra environment of the run, from the tree after setup.
  std::function<std::vector<std::string>(const ModelTree&)> env;
};

const ToolCall kCopies2{Tool::kPrintConf, {"-P", "lp", "-copy", "2"}};
const ToolCall kAddSquareShelf{Tool::kPaperTool,
                               {"-P", "lp", "-n", "Shelf", "-w", "30", "-h", "30"}};
const std::string kPrintConfOpenError = "Error: <inf>/vnlm7100drc :cannot open file !!\n";

std::vector<Case> Cases() {
  const std::string giantMessage = ": larger than 64 MiB, more than a file read here may hold\n";
  return {
      {"a FIFO as the settings file is refused, not waited on",
       [](const ModelTree& t) { PutFifo(t.Inf("vnlm7100drc")); }, kCopies2, 1,
       kPrintConfOpenError + "vnprintconf_lm7100d: <inf>/vnlm7100drc: not a regular file\n",
       nullptr, nullptr},
      {"a FIFO as the function-definition file is refused by the settings tool",
       [](const ModelTree& t) { PutFifo(t.Inf("vnlm7100dfunc")); }, kCopies2, 1,
       "Error: <inf>/vnlm7100dfunc :cannot open file !!\n"
       "vnprintconf_lm7100d: <inf>/vnlm7100dfunc: not a regular file\n",
       nullptr, nullptr},
      {"a FIFO as the function-definition file stops the label tool before the companion",
       [](const ModelTree& t) { PutFifo(t.Inf("vnlm7100dfunc")); }, kAddSquareShelf, 255,
       "vnpapertoollpr_lm7100d: <inf>/vnlm7100dfunc: not a regular file\n", nullptr, nullptr},
      {"a settings file of more than 64 MiB is refused",
       [](const ModelTree& t) { PutGiant(t.Inf("vnlm7100drc")); }, kCopies2, 1,
       kPrintConfOpenError + "vnprintconf_lm7100d: <inf>/vnlm7100drc" + giantMessage, nullptr,
       nullptr},
      {"a driver table of more than 64 MiB stops the label tool before the companion",
       [](const ModelTree& t) { PutGiant(t.Inf("PaperDimension")); }, kAddSquareShelf, 255,
       "vnpapertoollpr_lm7100d: <inf>/PaperDimension" + giantMessage, nullptr, nullptr},
      {"apply of a device is refused",
       nullptr,
       {Tool::kLabelAdm, {"apply", "/dev/zero"}},
       2,
       "vnlabeladm: /dev/zero: not a regular file\n",
       nullptr,
       nullptr},
      {"a settings file with CR LF line ends keeps every other setting",
       [](const ModelTree& t) {
         WriteFile(t.Inf("vnlm7100drc"),
                   WithCrLf(SettingsWith({"Halftone=DITHER", "MirrorPrinting=ON", "Quality=QUALITY",
                                          std::string("MediaSize=") + kBinId})));
       },
       kCopies2, 0, "",
       [](const ModelTree& t, const RunResult&) {
         // Written back with newlines, the loaded values and the one change.
         EXPECT_EQ(ReadFile(t.Inf("vnlm7100drc")),
                   SettingsWith({"Copies=2", "Halftone=DITHER", "MirrorPrinting=ON",
                                 "Quality=QUALITY", std::string("MediaSize=") + kBinId}));
       },
       nullptr},
      {"a function-definition file with CR LF line ends offers its values and formats",
       [](const ModelTree& t) {
         WriteFile(t.Inf("vnlm7100dfunc"), WithCrLf(ReadFile(t.Inf("vnlm7100dfunc"))));
       },
       {Tool::kPrintConf, {"-P", "lp", "-media", "Bin", "-cutend", "OFF", "-copy", "12"}},
       0,
       "",
       [](const ModelTree& t, const RunResult&) {
         EXPECT_EQ(ReadFile(t.Inf("vnlm7100drc")),
                   SettingsWith({"Copies=12", "CutAtEnd=OFF", std::string("MediaSize=") + kBinId}));
       },
       nullptr},
      {"the settings tool keeps the settings file's mode, owner and group", HandToNobody, kCopies2,
       0, "",
       [](const ModelTree& t, const RunResult&) { ExpectHandedToNobody(t, {"vnlm7100drc"}); },
       nullptr},
      {"the label tool keeps the driver files' modes and owners, a new media file as created",
       HandToNobody, kAddSquareShelf, 0, "",
       [](const ModelTree& t, const RunResult&) {
         ExpectHandedToNobody(
             t, {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"});
         const mode_t mask = umask(0);
         umask(mask);
         EXPECT_TRUE(
             (Owned{0666 & ~mask, geteuid(), getegid()} == OwnedOf(t.Inf("customtape/Shelf.bin"))));
       },
       nullptr},
      {"vnlabeladm keeps the modes and owners of the files it rewrites",
       [](const ModelTree& t) {
         ASSERT_EQ(0, RunTool(t, kAddSquareShelf).status);
         HandToNobody(t);
       },
       {Tool::kLabelAdm, {"remove", "Shelf"}},
       0,
       "",
       [](const ModelTree& t, const RunResult&) {
         EXPECT_EQ(std::string::npos, ReadFile(t.Inf("vnlm7100dfunc")).find("/Shelf"));
         ExpectHandedToNobody(
             t, {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"});
       },
       nullptr},
      {"a settings file replaced but not made durable says so", nullptr, kCopies2, 1,
       kPrintConfOpenError +
           "vnprintconf_lm7100d: <inf>: Input/output error (<inf>/vnlm7100drc was replaced, but "
           "the change may not survive a power loss)\n",
       [](const ModelTree& t, const RunResult&) {
         EXPECT_EQ(ReadFile(t.Inf("vnlm7100drc")), SettingsWith({"Copies=2"}));
       },
       [](const ModelTree& t) {
         // The sync of inf/ after the settings file's rename fails.
         const std::string op = OperationAfter(Trace(t, kCopies2), "rename", "fsync");
         return InjectionEnv(FaultAt(op, "fail", EIO));
       }},
  };
}

std::string Expand(const ModelTree& tree, std::string text) {
  const std::string inf = tree.Inf("");
  for (std::size_t at = text.find("<inf>/"); at != std::string::npos; at = text.find("<inf>/", at))
    text.replace(at, 6, inf);
  for (std::size_t at = text.find("<inf>"); at != std::string::npos; at = text.find("<inf>", at))
    text.replace(at, 5, inf.substr(0, inf.size() - 1));
  return text;
}

TEST(HostileFiles, EachCaseEndsSoundly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ModelTree tree;
    LogCompanionCalls(tree);
    if (c.setup)
      c.setup(tree);
    const TreeSnapshot before = tree.Snapshot();
    const RunResult r = RunTool(tree, c.call, c.env ? c.env(tree) : std::vector<std::string>{});
    EXPECT_EQ(c.status, r.status) << r.out << r.err;
    EXPECT_EQ(Expand(tree, c.err), r.err);
    if (c.changed)
      c.changed(tree, r);
    else
      EXPECT_EQ("", DescribeDifference(before, tree.Snapshot()));
  }
}

// A removal is made durable before the run ends: the directory that held the file is synced after
// the unlink.
TEST(HostileFiles, RemovedMediaFilesStayRemoved) {
  TempDir dir;
  const std::string none = dir.File("none.json");
  WriteFile(none, "[]\n");
  const std::vector<ToolCall> removals = {
      {Tool::kLabelAdm, {"remove", "Shelf"}},
      {Tool::kLabelAdm, {"apply", none, "--prune"}},
  };
  for (const ToolCall& call : removals) {
    SCOPED_TRACE(call.args.front());
    ModelTree tree;
    ASSERT_EQ(0, RunTool(tree, kAddSquareShelf).status);
    const std::vector<std::string> ops = Trace(tree, call);
    const std::string media = tree.Inf("customtape/Shelf.bin");
    std::size_t unlinked = ops.size();
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (CallOf(ops[i]) == "unlink" && EndsWith(ops[i], " " + media))
        unlinked = i;
    }
    ASSERT_LT(unlinked, ops.size()) << "the media file is not removed";
    bool opened = false;
    bool synced = false;
    for (std::size_t i = unlinked + 1; i < ops.size(); ++i) {
      opened = opened ||
               (CallOf(ops[i]) == "open" && EndsWith(ops[i], " " + tree.Inf("customtape")));
      synced = synced || (opened && CallOf(ops[i]) == "fsync");
    }
    EXPECT_TRUE(synced) << "customtape/ is not synced after the removal";
  }
}

// An output path that is no regular file is written into and stays what it was: a link to a
// descriptor, and a device node (made here rather than /dev/null, which a faulty build would
// replace).
TEST(HostileFiles, ExportIntoAStreamNeverReplacesIt) {
  ModelTree tree;
  ASSERT_EQ(0, RunTool(tree, kAddSquareShelf).status);
  TempDir dir;
  const std::string link = dir.File("stdout");
  ASSERT_EQ(0, symlink("/proc/self/fd/1", link.c_str()));
  std::vector<std::string> outputs = {link};
  const std::string device = dir.File("null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    outputs.push_back(device);
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    const RunResult r = RunTool(tree, {Tool::kLabelAdm, {"export", "--output", output}});
    // Bin, which the fixture holds incomplete, is left out.
    EXPECT_EQ(1, r.status) << r.err;
    struct stat st {};
    ASSERT_EQ(0, lstat(output.c_str(), &st));
    EXPECT_EQ(output == link, S_ISLNK(st.st_mode));
    EXPECT_EQ(output == device, S_ISCHR(st.st_mode));
    EXPECT_EQ(output == link, r.out.find("\"name\": \"Shelf\"") != std::string::npos) << r.out;
    EXPECT_FALSE(FileExists(output + ".$$$"));
  }
}

}  // namespace
