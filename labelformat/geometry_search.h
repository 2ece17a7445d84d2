// The geometry a label format was added with, found from what is left of its files: values on
// the label tool's grid (no decimals first, then one, two and three, each nearest what the files
// say) whose lines and media command file, as the label tool writes them, give back every
// surviving piece byte for byte. Repair restores a lost table line and rebuilds a media command
// file from it, the command that adds a removed format again is written from it, and so is
// export's format file.
//
// Each size and margin is looked for near what its own table number says (to half a hundredth of
// a point); where that line is gone, near what the media record's dots say, or inside the whole
// millimetres that the identifier and the record keep, or (two margins) at half the sum the paper
// information line leaves them. Gap, media type, marks, energy and the sensor settings are only
// in the record, and taken from it as far as it survives; its size fields count only while they
// agree with the lines (a file of another size keeps the rest, but for the gap, which the record
// holds only as its pitch). The search is bounded: on files no geometry gives back it ends with
// the nearest values after a few thousand candidates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "label_request.h"

// What is left of a format's files.
struct SurvivingFiles {
  std::string id;
  std::string name;
  // Each line as its file holds it, when it survives (and, for the paper information line, names
  // the format).
  std::optional<std::string> paperInfoLine;
  std::optional<std::string> imagingAreaLine;
  std::optional<std::string> paperDimensionLine;
  // The media command file's bytes, whole or cut short; none of them count unless they begin
  // with the command header.
  std::string mediaCommand;
};

struct FoundGeometry {
  DeclaredFormat format;
  // Its files give back every surviving piece byte for byte (else it is the nearest geometry).
  bool whole = false;
  // Whole, and no other geometry on the grid that is whole gives other files.
  bool exact = false;
  // The record's size fields were among the pieces held to.
  bool recordSizeAgrees = false;
  // They were not, since they name another size than the lines.
  bool recordOfAnotherSize = false;
  // What nothing that survives gives ("gap", "media type", "marks", "energy", "left margin",
  // ...), each taken as 0 (a media type as a die-cut label, an energy rank as the default); and
  // "left and right margins" or "top and bottom margins" where only their sum in the paper
  // information line survives, each then taken as half of it.
  std::vector<std::string> unknown;
};

// `proveExact` goes on past the first whole geometry to look for another one (bounded); without
// it `exact` stays false. None when `files.id` is no label identifier.
std::optional<FoundGeometry> FindGeometry(const SurvivingFiles& files, bool proveExact);

// "media type (taken as a die-cut label), gap (taken as 0)": what is not known, and what the
// geometry holds in its place.
std::string UnknownText(const FoundGeometry& found);

// Whether a margin is among what is not known.
bool MarginUnknown(const FoundGeometry& found);
