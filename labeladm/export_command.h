// `vnlabeladm export [--output FILE]`: the model's label formats and print settings as the
// document that `apply` takes, {"formats": [...], "settings": {...}} (a model without label
// formats has only "settings"): every key the settings tool sets, MediaSize by name, and the
// formats in the order of the function-definition file, each with the values that give its files
// back (recovered_format.h), so that `apply` of the file on the same model changes nothing. A
// format that cannot be written so is left out and named on standard error: one not complete in
// the driver files, a later entry of a name already given, one with sensor settings, a name
// that is not UTF-8 text, or values the format file's checks refuse. One written with the nearest
// values is named there too.
#pragma once

#include <string>

#include "adm_context.h"

// `output` empty writes to standard output; otherwise the file is replaced whole. The exit
// status: 0 every format written, 1 a format left out or the output not written, 3 a driver file
// could not be read.
int RunExport(const AdmContext& context, const std::string& output);
