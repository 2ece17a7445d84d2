// The command line of the custom label format tool: the option/value pairs with their limits,
// and the checks that decide what a run does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "label_limits.h"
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
};

// Whether `name` may name a new label format: 1 to 99 bytes, no "/" (it ends the identifier in
// the label entry line) and no control character (a line end would split a driver file's line).
// False with the reason in `err`.
bool CheckNewLabelName(std::string_view name, std::string* err);

// Applies the option/value pairs of `args` (the arguments after the program name, an even
// number) to `command`. False at the first pair that is refused.
bool ReadOptions(const std::vector<std::string>& args, CommandLine& command);

// The widest label the 832-dot head prints at 203 dots per inch, in millimetres.
inline constexpr float kHeadWidthMm = 104.10246f;

struct MarginRange {
  float lower = 0;
  double upper = 0;
};

// Why an add request is refused: `range` is filled for a margin error, `breach` for a value
// past its limit.
struct Refusal {
  MarginRange range;
  LimitBreach breach;
};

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
