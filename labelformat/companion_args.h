// The command line of the companion program vnpapertoolcups, as the label tool writes it and the
// companion reads it:
//   -P queue -d name -show 1
//   -P queue -n name -w mm -h mm -l mm -t mm -r mm -b mm -g mm -S type -m mm -o mm
//      -specid identifier -show 1
// Every value is one argument. The gap, media type and mark geometry belong to the printer's
// media command, not to the PPD; they are checked and otherwise ignored.
#pragma once

#include <string>
#include <vector>

#include "label_page_size.h"
#include "label_request.h"

enum class CompanionAction { kRemove, kAdd };

struct CompanionOptions {
  CompanionAction action = CompanionAction::kRemove;
  std::string queue;
  LabelPageSize label;  // only the name for a removal
  double gapMm = 0, markMm = 0, markOffsetMm = 0;
  int mediaType = 0;
  bool show = false;
};

inline constexpr const char* kCompanionUsage =
    "usage: vnpapertoolcups -P queue {-d name | -n name -w mm -h mm [-l mm] [-t mm] [-r mm] "
    "[-b mm] [-g mm] [-S type] [-m mm] [-o mm] -specid identifier} [-show 0|1]";

// "-P printer -d name -show 1"
std::vector<std::string> RemoveCompanionArgs(const LabelRequest& request);

// "-P printer -n name -w W -h L -l .. -t .. -r .. -b .. -g .. -S type -m .. -o .. -specid id
// -show 1", the millimetre values with two decimals.
std::vector<std::string> AddCompanionArgs(const LabelRequest& request,
                                          const LabelGeometry& geometry, const std::string& id);

// `args` without the program name. False with a reason in `error` for a command line that
// does not fit. The queue name is not judged here.
bool ParseCompanionArgs(const std::vector<std::string>& args, CompanionOptions& options,
                        std::string& error);
