// The reading of strace's output on the forms the tools' own runs rarely show: a call split by
// another process, names relative to a directory descriptor, failed calls, files outside the
// root and unnamed files.
#include "syscall_trace.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A string as strace -xx prints it.
std::string Hex(const std::string& text) {
  std::string out;
  char byte[5];
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof byte, "\\x%02x", c);
    out += byte;
  }
  return out;
}

std::string Fd(int number, const std::string& path) {
  return std::to_string(number) + "<" + Hex(path) + ">";
}

TEST(SyscallTrace, FollowsNamesAndDescriptorsThroughTheTrace) {
  const std::string r = "/r";
  const std::string text =
      // a stale temporary file that is not there, and a read of a file outside the root
      "10 unlink(\"" + Hex("/r/d/f.tmp") + "\") = -1 ENOENT (No such file or directory)\n" +
      "10 openat(AT_FDCWD<" + Hex("/") + ">, \"" + Hex("/etc/x") +
      "\", O_RDONLY) = " + Fd(3, "/etc/x") + "\n" +
      // the unnamed probe file leaves no trace
      "10 openat(AT_FDCWD<" + Hex("/") + ">, \"" + Hex("/r/d") +
      "\", O_WRONLY|O_TMPFILE, 0600) = " + Fd(4, "/r/d/#12") + "(deleted)\n" + "10 write(" +
      Fd(4, "/r/d/#12") + "(deleted), \"" + Hex("x") + "\", 1) = 1\n" +
      // a temporary file named relative to its directory, written in two calls, the second
      // one split by another process's call
      "10 openat(" + Fd(5, "/r/d") + ", \"" + Hex("f.tmp") +
      "\", O_WRONLY|O_CREAT|O_EXCL, 0666) = " + Fd(6, "/r/d/f.tmp") + "\n" + "10 write(" +
      Fd(6, "/r/d/f.tmp") + ", \"" + Hex("new") + "\", 3) = 3\n" + "10 write(" +
      Fd(6, "/r/d/f.tmp") + ", \"" + Hex(" bytes") + "\", 6 <unfinished ...>\n" + "11 write(" +
      Fd(1, "pipe:[1]") + ", \"" + Hex("hi") + "\", 2) = 2\n" + "10 <... write resumed>) = 4\n" +
      "10 fsync(" + Fd(6, "/r/d/f.tmp") + ") = 0\n" + "10 renameat(AT_FDCWD<" + Hex("/") + ">, \"" +
      Hex("/r/d/f.tmp") + "\", " + Fd(5, "/r/d") + ", \"" + Hex("f") + "\") = 0\n" + "10 fsync(" +
      Fd(5, "/r/d") + ") = 0\n" + "10 unlink(\"" + Hex("/r/old") + "\") = 0\n" + "10 fsync(" +
      Fd(7, "/r") + ") = 0\n";

  const Files before{{"d/f", "old"}, {"old", "gone"}};
  FsTrace trace;
  std::string err;
  ASSERT_TRUE(ParseFsTrace(text, r, before, &trace, &err)) << err;
  struct Expected {
    OpKind kind;
    std::string path, to;
    int inode;
    std::size_t offset;
    std::string bytes;
  };
  const std::vector<Expected> expected{
      {OpKind::kCreate, "d/f.tmp", "", 2, 0, ""}, {OpKind::kWrite, "", "", 2, 0, "new"},
      {OpKind::kWrite, "", "", 2, 3, " byt"},  // only what the call wrote
      {OpKind::kFsync, "", "", 2, 0, ""},         {OpKind::kRename, "d/f.tmp", "d/f", 2, 0, ""},
      {OpKind::kFsync, "d", "", -1, 0, ""},       {OpKind::kUnlink, "old", "", 1, 0, ""},
      {OpKind::kFsync, "", "", -1, 0, ""},  // the root itself
  };
  ASSERT_EQ(trace.ops.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const FsOp& op = trace.ops[i];
    const Expected& e = expected[i];
    EXPECT_EQ(op.kind, e.kind) << i;
    EXPECT_EQ(op.path, e.path) << i;
    EXPECT_EQ(op.to, e.to) << i;
    EXPECT_EQ(op.inode, e.inode) << i;
    EXPECT_EQ(op.offset, e.offset) << i;
    EXPECT_EQ(op.bytes, e.bytes) << i;
  }
  EXPECT_EQ(trace.inodes, 3);
}

TEST(SyscallTrace, RefusesWhatItCannotFollow) {
  const Files before{{"f", "x"}};
  for (const std::string& line : {
           "1 link(\"" + Hex("/r/f") + "\", \"" + Hex("/r/g") + "\") = 0\n",
           "1 write(" + Fd(3, "/r/f") + ", \"" + Hex("ab") + "\"..., 3) = 3\n",
       }) {
    FsTrace trace;
    std::string err;
    EXPECT_FALSE(ParseFsTrace(line, "/r", before, &trace, &err)) << line;
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
