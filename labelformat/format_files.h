// What a label format's geometry gives in the driver files under a given identifier: the bytes
// of its media command file and its four lines, exactly as the label tool writes them. A format
// already in the files is "as declared" when what it has equals this (FilesAsDeclared).
#pragma once

#include <string>

#include "label_page_size.h"
#include "label_request.h"

struct FormatFiles {
  std::string mediaCommand;        // the whole media command file
  std::string labelEntryLine;      // function-definition file, newline included
  std::string paperInfoLine;       // paper information file
  std::string imagingAreaLine;     // imaging-area table
  std::string paperDimensionLine;  // paper-dimension table
};

FormatFiles ExpectedFiles(const DeclaredFormat& format, const std::string& id);

// Whether `id` is one the label tool could have made for the format: its name length, width and
// length fields are the format's.
bool IdFitsFormat(const std::string& id, const DeclaredFormat& format);

// The page size the companion program writes for the format: that of the geometry it reads from
// the arguments the label tool gives it (CompanionGeometry).
LabelPageSize ExpectedPageSize(const DeclaredFormat& format, const std::string& id);
