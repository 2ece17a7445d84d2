// The trees a power cut could leave while a traced run was under way, under this abstract
// persistence model:
//
//  - a file's data (its bytes and length) is durable only once an fsync or fdatasync of that
//    file, or a syncfs, has followed it;
//  - a directory entry (a create, rename or unlink) is durable only once an fsync of its
//    directory (both directories of a rename), or a syncfs, has followed it;
//  - anything not yet durable may be lost, and unsynced data may be cut short; a later
//    operation may survive an earlier one that is lost (a rename without the data it renames,
//    a later rename without an earlier one).
//
// At every point of the trace (before and after each operation) the states explored are: the
// prefix (everything issued so far, what a kill leaves); the prefix without any set of the
// operations that are not yet durable, the others kept (without each one alone where more
// than twelve are open at once); and the prefix with one write that is not yet durable cut to
// half its bytes. A state is the files' names and bytes; modes are not part of it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "syscall_trace.h"

struct CrashState {
  Files files;
  std::size_t point = 0;  // the operations issued before the cut
  std::string how;        // what was lost, for messages
  bool atEnd = false;     // the cut came after the run's last operation
};

// Whether operation `index` of `ops` is durable once the first `point` operations are issued.
bool Durable(const std::vector<FsOp>& ops, std::size_t index, std::size_t point);

// The distinct states of the trace of a run that started on `before`, each with the first
// cut that leaves it (a state that also follows the run's last operation counts as atEnd).
// `explored` gets the number of states built, repeats included.
std::vector<CrashState> CrashStatesOf(const Files& before, const FsTrace& trace,
                                      std::size_t* explored);

// The tree after every operation of the trace: what the run left.
Files Replayed(const Files& before, const FsTrace& trace);
