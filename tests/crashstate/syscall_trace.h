// A run of a tool under strace, and what its system calls did to the files below one root: the
// entries created, renamed and removed, the bytes written, and the syncs, in the order the kernel
// saw them. The crash states are built from these operations.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

// Every file of a tree by its path relative to the root.
using Files = std::map<std::string, std::string>;

enum class OpKind {
  kCreate,    // a new name for a new, empty file
  kRename,    // the file named `path` is named `to` instead
  kUnlink,    // the name goes
  kWrite,     // bytes into a file at an offset
  kTruncate,  // a file's length set
  kMode,      // a file's permission bits set
  kFsync,     // fsync or fdatasync of a file (`inode`) or of a directory (`path`)
  kSyncfs,    // everything on the file system
};

// One operation on the tree. Paths are relative to the root; a file is named by its inode, a
// number that stays with it through renames (the files that were there before the run are
// 0 ... n-1 in the order of their paths).
struct FsOp {
  OpKind kind = OpKind::kSyncfs;
  std::string path;        // create and unlink: the name; rename: the old name; directory fsync
  std::string to;          // rename: the new name
  int inode = -1;          // the file, or -1 for a directory fsync and syncfs
  std::size_t offset = 0;  // write: where the bytes go; truncate: the new length
  std::string bytes;       // write
  unsigned mode = 0;       // mode
  std::string call;        // the system call as strace showed it, decoded, for messages
};

inline FsOp MakeOp(OpKind kind, std::string path = {}, std::string to = {}, int inode = -1,
                   std::size_t offset = 0, std::string bytes = {}, unsigned mode = 0) {
  FsOp op;
  op.kind = kind;
  op.path = std::move(path);
  op.to = std::move(to);
  op.inode = inode;
  op.offset = offset;
  op.bytes = std::move(bytes);
  op.mode = mode;
  return op;
}

struct FsTrace {
  std::vector<FsOp> ops;
  int inodes = 0;  // files known: those before the run and those it created
};

// Runs `program` with `args` under `strace -f`, with `env` added to the run's environment and
// `tracedEnv` to the program's only (a preload library must not reach strace). strace starts
// the program by its path, which is the name it sees: the tools take their model from it. The
// trace goes to `traceFile`.
RunResult RunTraced(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, const std::vector<std::string>& tracedEnv,
                    const std::string& traceFile);

// The operations of a trace on the files below `root`, which held `before` when the run
// started. A write goes to its descriptor's offset as the writes before it moved it (lseek is
// not followed: replaying the operations must give the run's result, which a caller checks).
// False, with the reason, on a call it cannot follow.
bool ParseFsTrace(const std::string& traceText, const std::string& root, const Files& before,
                  FsTrace* trace, std::string* err);
