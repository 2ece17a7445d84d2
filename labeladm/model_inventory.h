// Everything the driver files of one model say about its label formats, read in one pass and
// kept as plain data: each driver file's lines as they stand, every line that carries a custom
// label identifier (or looks as if it should and does not), the label entries of the
// function-definition file in file order with the place of each of their lines in the other
// files, the media command files, the settings file's media selection and the temporary files
// an interrupted run left. Checking, repairing and applying formats all start from it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver_lines.h"
#include "media_record.h"

// The driver files that name label formats, in the order a removal rewrites them.
enum class DriverFile { kFunc, kSettings, kImagingArea, kPaperDimension, kPaperInfo };
inline constexpr std::size_t kDriverFileCount = 5;
inline constexpr std::array<DriverFile, kDriverFileCount> kDriverFiles = {
    DriverFile::kFunc, DriverFile::kSettings, DriverFile::kImagingArea, DriverFile::kPaperDimension,
    DriverFile::kPaperInfo};

inline std::size_t Index(DriverFile file) {
  return static_cast<std::size_t>(file);
}

// A driver file as it stood when it was read.
struct DriverText {
  std::string path;
  std::vector<std::string> lines;  // each with its newline, if it had one
};

// One label entry of the function-definition file and its lines elsewhere.
struct LabelFormat {
  std::string id;
  std::string name;
  std::size_t funcLine = 0;
  // Indexes into ModelInventory::tagged of the lines with this identifier, file order.
  std::array<std::vector<std::size_t>, kDriverFileCount> lines;
  MediaFile media;
  bool selected = false;  // the settings file's MediaSize names it
};

struct ModelInventory {
  std::string modelDir;
  std::array<DriverText, kDriverFileCount> files;
  // Tagged lines of each file that names formats (the settings file has none).
  std::array<std::vector<TaggedLine>, kDriverFileCount> tagged;
  // Every well-formed label entry of the function-definition file, in file order, duplicates
  // included (the checks tell them apart).
  std::vector<LabelFormat> formats;
  // The settings file's MediaSize lines: index and value, file order; the last one counts.
  std::vector<std::pair<std::size_t, std::string>> mediaSizeLines;
  std::vector<std::string> mediaFileNames;      // "<name>.bin" in customtape, sorted
  std::map<std::string, MediaFile> mediaFiles;  // by label format name, every one listed
  std::vector<std::string> tempFiles;           // full paths of the ".$$$" files left behind
  // Lines of the function-definition file that hold "[CustomTape]" before any NUL byte: where
  // the label tool adds a label entry.
  int customSections = 0;
};

std::string DriverFileLabel(DriverFile file);  // "function-definition file", ...

// Reads the model's driver files. False with `error` naming the file and the reason when one
// cannot be read; a missing customtape directory holds no media command files.
bool ReadModelInventory(const std::string& modelDir, ModelInventory& inventory, std::string& error);

// A model's files as ReadModelInventory reads them, before anything is made of them.
struct ModelFiles {
  std::array<std::string, kDriverFileCount> texts;  // each driver file's bytes
  std::vector<std::string> infNames;                // the entries of inf/, in any order
  std::vector<std::string> customtapeNames;         // the entries of inf/customtape/
  // The bytes of the media command files ("<name>.bin") of customtapeNames, as far as they count:
  // up to one byte more than a good one has. A file listed and gone before it was read is not
  // here.
  std::map<std::string, std::string> mediaBytes;
};

// The inventory the files give; reads and writes nothing (ReadModelInventory's parsing).
void ParseModelInventory(const std::string& modelDir, const ModelFiles& files,
                         ModelInventory& inventory);

// The media command file of a name, as the inventory read it; kMissing when there is none.
const MediaFile& MediaFileOf(const ModelInventory& inventory, const std::string& name);

// The format's only line in `file`; null when it has none there or more than one.
const TaggedLine* OnlyTaggedLine(const ModelInventory& inventory, const LabelFormat& format,
                                 DriverFile file);

// The position of the format with this identifier (the first, if several), or none.
std::optional<std::size_t> FindFormatById(const ModelInventory& inventory, const std::string& id);
std::optional<std::size_t> FindFormatByName(const ModelInventory& inventory,
                                            const std::string& name);

// Whether `value` is one of the settings tool's standard media sizes (not a custom format).
bool IsStandardMediaSize(const std::string& value);
