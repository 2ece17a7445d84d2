// The persistence model on small traces of one file replaced through a temporary file.
#include "crash_states.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// "d/f" replaced by way of "d/f.tmp" (inode 1), with the syncs of `syncs` ("file", "dir",
// "syncfs") where the name puts them.
FsTrace Replacement(const std::vector<std::string>& syncs) {
  FsTrace trace;
  trace.inodes = 2;
  auto has = [&](const std::string& s) {
    return std::find(syncs.begin(), syncs.end(), s) != syncs.end();
  };
  trace.ops.push_back(MakeOp(OpKind::kCreate, "d/f.tmp", "", 1));
  trace.ops.push_back(MakeOp(OpKind::kWrite, "", "", 1, 0, "new!"));
  if (has("file"))
    trace.ops.push_back(MakeOp(OpKind::kFsync, "", "", 1));
  if (has("syncfs"))
    trace.ops.push_back(MakeOp(OpKind::kSyncfs));
  trace.ops.push_back(MakeOp(OpKind::kRename, "d/f.tmp", "d/f", 1));
  if (has("dir"))
    trace.ops.push_back(MakeOp(OpKind::kFsync, "d", "", -1));
  if (has("syncfs"))
    trace.ops.push_back(MakeOp(OpKind::kSyncfs));
  for (std::size_t i = 0; i < trace.ops.size(); ++i)
    trace.ops[i].call = "op" + std::to_string(i);
  return trace;
}

TEST(CrashStates, FollowTheSyncsOfAReplacement) {
  const Files before{{"d/f", "old"}};
  struct Case {
    std::vector<std::string> syncs;
    bool emptyFileNamed;  // some state has d/f empty or cut short, with the rename kept
    bool oldAtEnd;        // a cut after the end can bring back the old file
  } cases[] = {
      {{"file", "dir"}, false, false}, {{"syncfs"}, false, false}, {{"dir"}, true, false},
      {{"file"}, false, true},         {{}, true, true},
  };
  for (const Case& c : cases) {
    const FsTrace trace = Replacement(c.syncs);
    std::size_t explored = 0;
    const std::vector<CrashState> states = CrashStatesOf(before, trace, &explored);
    EXPECT_EQ(Replayed(before, trace), (Files{{"d/f", "new!"}}));
    bool emptyFileNamed = false;
    bool oldAtEnd = false;
    for (const CrashState& state : states) {
      auto f = state.files.find("d/f");
      ASSERT_NE(f, state.files.end()) << "the old file is never lost";
      emptyFileNamed |= f->second == "" || f->second == "ne";
      oldAtEnd |= state.atEnd && f->second == "old";
      EXPECT_TRUE(f->second == "old" || f->second == "new!" || c.emptyFileNamed) << f->second;
    }
    EXPECT_EQ(emptyFileNamed, c.emptyFileNamed) << trace.ops.size() << " ops";
    EXPECT_EQ(oldAtEnd, c.oldAtEnd) << trace.ops.size() << " ops";
    EXPECT_GE(explored, states.size());
  }
}

}  // namespace
