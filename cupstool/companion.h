// One run of vnpapertoolcups: fetch the queue's PPD, add or remove the label format in it, and
// hand it back to the server. Exit status 0 only when the server took the change, or when a
// label format to be removed is not there (every addition begins with such a removal).
#pragma once

#include <string>
#include <vector>

#include "companion_args.h"

inline constexpr const char* kCompanionName = "vnpapertoolcups";
inline constexpr int kCompanionFailed = 1;
inline constexpr int kCompanionUsageError = 2;

// Makes the change on the queue; returns the exit status.
int ChangeQueuePpd(const CompanionCall& call);

// Parses the command line (without the program name) and runs it.
int CompanionMain(const std::vector<std::string>& args);
