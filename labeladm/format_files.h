// What a label format's geometry gives in the driver files under a given identifier: the bytes
// of its media command file and its four lines, exactly as the label tool writes them. A format
// already in the files is "as declared" when what it has equals this.
#pragma once

#include <string>

#include "format_file.h"
#include "label_page_size.h"
#include "model_inventory.h"

struct FormatFiles {
  std::string mediaCommand;        // the whole media command file
  std::string labelEntryLine;      // function-definition file, newline included
  std::string paperInfoLine;       // paper information file
  std::string imagingAreaLine;     // imaging-area table
  std::string paperDimensionLine;  // paper-dimension table
};

FormatFiles ExpectedFiles(const DeclaredFormat& format, const std::string& id);

// Whether the format's media command file and four lines (each the only one of its identifier
// in its file) are exactly what the declared geometry gives under its identifier.
bool FilesAsDeclared(const ModelInventory& inventory, const LabelFormat& format,
                     const DeclaredFormat& declared);

// Whether `id` is one the label tool could have made for the format: its name length, width and
// length fields are the format's.
bool IdFitsFormat(const std::string& id, const DeclaredFormat& format);

// The page size the companion program writes for the format on `queue`: what it reads from the
// arguments the label tool gives it. False when those arguments do not fit (a queue name CUPS
// would not take).
bool ExpectedPageSize(const DeclaredFormat& format, const std::string& id, const std::string& queue,
                      LabelPageSize* size);
