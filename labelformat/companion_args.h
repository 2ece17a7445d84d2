// The command line of the companion program vnpapertoolcups: how the label tool tells it a
// change, and how the companion reads that back. This pair is the only place that knows the form:
//   -P queue -d name -show 1
//   -P queue -n name -w mm -h mm -l mm -t mm -r mm -b mm -g mm -S type -m mm -o mm
//      -specid identifier -show 1
// Every value is one argument; the width and length are whole millimetres, the other
// millimetre values have two decimals. The gap, media type and mark geometry belong to the
// printer's media command, not to the PPD; they are checked and otherwise ignored.
#pragma once

#include <string>
#include <vector>

#include "label_request.h"

enum class CompanionAction { kRemove, kAdd };

// One change the companion makes.
struct CompanionCall {
  CompanionAction action = CompanionAction::kRemove;
  // The queue in printerName and the format's name; for an addition also the whole
  // millimetres of width and length and the media type.
  LabelRequest request;
  // An addition's margins, gap, mark and mark offset in millimetres.
  LabelGeometry geometry;
  std::string id;  // an addition's identifier
  bool show = false;
};

inline constexpr const char* kCompanionUsage =
    "usage: vnpapertoolcups -P queue {-d name | -n name -w mm -h mm [-l mm] [-t mm] [-r mm] "
    "[-b mm] [-g mm] [-S type] [-m mm] [-o mm] -specid identifier} [-show 0|1]";

// The arguments, without the program name, that tell the companion the change.
std::vector<std::string> CompanionArgs(const CompanionCall& call);

// `args` without the program name. False with a reason in *err for a command line that
// does not fit. The queue name is not judged here.
bool ParseCompanionArgs(const std::vector<std::string>& args, CompanionCall& call,
                        std::string* err);

// The geometry the companion reads from the arguments written for `geometry`: its millimetre
// values to the two decimals the command line carries them with.
LabelGeometry CompanionGeometry(const LabelGeometry& geometry);
