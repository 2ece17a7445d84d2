// The command line of vnpapertoolcups, as the label tool writes it:
//   -P queue -d name -show 1
//   -P queue -n name -w mm -h mm -l mm -t mm -r mm -b mm -g mm -S type -m mm -o mm
//      -specid identifier -show 1
// Every value is one argument. The gap, media type and mark geometry belong to the printer's
// media command, not to the PPD; they are checked and otherwise ignored.
#pragma once

#include <string>
#include <vector>

#include "label_page_size.h"

enum class CompanionAction { kRemove, kAdd };

struct CompanionOptions {
  CompanionAction action = CompanionAction::kRemove;
  std::string queue;
  LabelPageSize label;  // only the name for a removal
  double gapMm = 0, markMm = 0, markOffsetMm = 0;
  int mediaType = 0;
  bool show = false;
};

inline constexpr const char* kCompanionName = "vnpapertoolcups";
inline constexpr const char* kCompanionUsage =
    "usage: vnpapertoolcups -P queue {-d name | -n name -w mm -h mm [-l mm] [-t mm] [-r mm] "
    "[-b mm] [-g mm] [-S type] [-m mm] [-o mm] -specid identifier} [-show 0|1]";

// `args` without the program name. False with a reason in `error` for a command line that
// does not fit. The queue name is not judged here (see IsQueueName).
bool ParseCompanionArgs(const std::vector<std::string>& args, CompanionOptions& options,
                        std::string& error);

// A name CUPS accepts for a queue: printable, no blank, none of / \ ? ' " #, under 128 bytes.
bool IsQueueName(const std::string& name);
