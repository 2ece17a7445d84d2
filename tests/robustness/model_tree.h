// A throw-away install root holding one test model (the fixture beside this file), with a
// companion program that accepts every request, and the runs of the two tools on it, plain or
// under the fault-injection library.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "harness.h"

inline constexpr const char* kModel = "lm7100d";

// Every regular file under the model's directory by its path relative to the install root.
using TreeSnapshot = std::map<std::string, std::string>;

class ModelTree {
 public:
  // A fresh copy of the fixture.
  ModelTree();
  // A copy of another tree, files and all.
  explicit ModelTree(const ModelTree& other);
  ~ModelTree();
  ModelTree& operator=(const ModelTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Inf(const std::string& name) const;
  std::string Env() const;
  TreeSnapshot Snapshot() const;

 private:
  std::string root_;
};

enum class Tool { kPrintConf, kPaperTool, kLabelAdm };

struct ToolCall {
  Tool tool;
  std::vector<std::string> args;  // after the invocation name
};

// The label tool's and the print settings tool's runs that the suites build their trees with.
// The fixture's format has no media command file; kRemoveBin takes it out.
inline const ToolCall kRemoveBin{Tool::kPaperTool, {"-P", "lp", "-d", "Bin"}};
inline const ToolCall kAddShelf{Tool::kPaperTool,
                                {"-P", "lp",  "-n", "Shelf", "-w", "62",  "-h", "100", "-g", "3",
                                 "-t", "1.5", "-b", "1.5",   "-l", "1.5", "-r", "1.5", "-S", "1"}};
inline const ToolCall kAddSmallShelf{
    Tool::kPaperTool, {"-P", "lp", "-n", "Shelf", "-w", "50", "-h", "30", "-S", "1"}};
inline const ToolCall kRemoveShelf{Tool::kPaperTool, {"-P", "lp", "-d", "Shelf"}};
inline const ToolCall kSelectShelf{Tool::kPrintConf, {"-P", "lp", "-media", "Shelf"}};
inline const ToolCall kAddTape{
    Tool::kPaperTool, {"-P", "lp", "-n", "Tape 58", "-w", "58", "-h", "20", "-l", "3", "-r", "3"}};

// Runs the tool on the tree; `env` adds variables ("NAME=value").
RunResult RunTool(const ModelTree& tree, const ToolCall& call,
                  const std::vector<std::string>& env = {});

// The fault-injection library's variables for a run whose gettimeofday starts at a fixed
// moment, plus `extra`.
std::vector<std::string> InjectionEnv(const std::vector<std::string>& extra);

// Text of a snapshot difference, for failure messages.
std::string DescribeDifference(const TreeSnapshot& expected, const TreeSnapshot& actual);

bool EndsWith(const std::string& text, const std::string& tail);

// customtape/ moved to <root>/elsewhere and a symbolic link to it left in its place, as a
// hostile hand would leave it.
void LinkCustomTape(const ModelTree& tree);

// The identifier of a label entry of the tree's function-definition file, empty when there is
// none.
std::string IdOf(const ModelTree& tree, const std::string& name);

// Rewrites a file without its lines that hold `text`.
void EraseLinesWith(const std::string& path, const std::string& text);

// The lines of a file that a run may not have written (none when it is missing).
std::vector<std::string> ReadLines(const std::string& path);
// The call of a fault-injection trace line ("<n> <call> <path or fd>").
std::string CallOf(const std::string& op);

// The error a failed operation gets: writes run out of space, everything else fails to read.
int ErrorFor(const std::string& call);

// The fault-injection library's variables that make the operations at `points` (a number, or
// numbers joined by commas) fail with `error` ("fail"), end the run by SIGKILL ("kill") or move
// only part of their bytes ("short").
std::vector<std::string> FaultAt(const std::string& points, const std::string& action,
                                 int error = 0);

// What is wrong with a tree caught between `before` and `clean` (by way of `midway`, when the
// run has such a state): a file missing or in none of those states, or a file that belongs to
// none of them (a leftover temporary file is allowed only when `tempsAllowed`).
std::string CheckBetween(const TreeSnapshot& before, const TreeSnapshot& midway,
                         const TreeSnapshot& clean, const TreeSnapshot& after, bool tempsAllowed);
