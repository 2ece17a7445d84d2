// The command line of the custom label format tool: the option/value pairs with their limits,
// and the checks that decide what a run does.
#pragma once

#include <string>
#include <vector>

#include "label_checks.h"
#include "label_request.h"

struct RequestMarks {
  bool printer = false;
  bool add = false;
  bool remove = false;
  bool width = false;
  bool length = false;
  bool energy = false;
  bool mark = false;
  bool markOffset = false;
};

struct CommandLine {
  LabelRequest request;
  LabelGeometry geometry;
  RequestMarks marks;
  std::string refusal;  // why ReadOptions refused a name, for standard error
};

// Applies the option/value pairs of `args` (the arguments after the program name, an even
// number) to `command`. False at the first pair that is refused.
bool ReadOptions(const std::vector<std::string>& args, CommandLine& command);

enum class Verdict {
  kUsage,
  kMarginError,
  kTooShortTape,
  kTooShortLabel,
  kPastLimit,
  kAdd,
  kRemove
};

// What the run does with a command line that ReadOptions took.
Verdict Decide(const CommandLine& command, Refusal& refusal);
