// The format file entry of a label format in the driver files: the values a person would write
// that give its media command file and its four lines back byte for byte, through the label
// tool's own builders, so that `apply` of the entry finds the format as declared.
//
// Each size and margin is looked for near what the tables say, with no decimals first, then one,
// two and three, nearest first; a value is taken when every line field and record field that it
// enters (with the values before it) comes out as the files have it, and the whole is taken when
// the files come out whole. Gap, mark and mark offset enter only their own dot fields of the
// media record: each is the value with the fewest decimals that gives its dots. The media type
// and the energy rank are the record's; an energy rank of the default is left out. So are the
// sensor settings (the label tool's -st and -sd), for which a format file has no key.
//
// Where no such values exist (files that the label tool did not write as they are), the entry
// has the nearest values instead, as repair rebuilds lines: sizes and margins as the tables give
// them to two decimals; `apply` of it then replaces the format.
#pragma once

#include <optional>
#include <string>

#include "format_file.h"
#include "model_inventory.h"

struct RecoveredFormat {
  DeclaredFormat declared;  // request.st and request.sd as the record holds them
  bool exact = false;       // the declared format gives the format's files byte for byte
};

// "-st 1 -sd 2": the sensor settings of a declared format that are not 0, empty when none are.
std::string SensorSettings(const DeclaredFormat& format);

// Null with the reason in `why` when the format's files hold no geometry: it is not complete in
// the driver files, or its size tables' lines hold no label's size.
std::optional<RecoveredFormat> RecoverFormat(const ModelInventory& inventory,
                                             const LabelFormat& format, std::string* why);
