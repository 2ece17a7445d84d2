// The format file entry of a label format in the driver files: the values a person would write
// that give its media command file and its four lines back byte for byte, through the label
// tool's own builders, so that `apply` of the entry finds the format as declared.
//
// The values are the ones geometry_search finds with every line and the whole media record
// held to: sizes and margins with the fewest decimals, nearest what the tables say, gap, marks,
// media type and energy rank from the record (an energy rank of the default is left out, as are
// the sensor settings, the label tool's -st and -sd, for which a format file has no key).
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
