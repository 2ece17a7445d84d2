// Everything the driver files of one model say about its label formats, read in one pass: each
// driver file's bytes, held once, with where its lines begin; every line that carries a custom
// label identifier (or looks as if it should and does not), as its place in its line; the label
// entries of the function-definition file in file order with the place of each of their lines
// in the other files; the media command files, each read once into one block; the settings
// file's media selection and the temporary files an interrupted run left. Checking, repairing,
// applying and exporting formats all read it, through the small accessors below (LineAt,
// TaggedLineAt, LinesOf), which give views into its own bytes: an inventory is filled in place
// and never copied or moved.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_lines.h"
#include "driver_paths.h"
#include "media_record.h"

// A driver file as it stood when it was read.
struct DriverText {
  std::string path;
  std::string bytes;
  // Where each line of bytes begins, then where the last one ends: LineAt reads them.
  std::vector<std::uint32_t> lineStarts;
};

std::size_t LineCount(const DriverText& text);
// Line `i` of the file, with its newline if it had one.
std::string_view LineAt(const DriverText& text, std::size_t i);

// Where a tagged line stands, which is all the inventory keeps of it: a fifth of the size of
// the views, which TaggedLineAt makes again (a well-formed line's name is as long as its
// identifier says).
struct TaggedPlace {
  std::uint32_t line = 0;  // index into the file's lines
  std::uint32_t at = 0;    // the identifier's offset in the line
  LineForm form = LineForm::kTable;
  LineFault fault = LineFault::kNone;
};

// Indexes into one file's tagged lines (ModelInventory::tagged), in file order.
class TaggedIndexes {
 public:
  TaggedIndexes() = default;
  TaggedIndexes(const std::uint32_t* begin, const std::uint32_t* end) : begin_(begin), end_(end) {}
  const std::uint32_t* begin() const { return begin_; }
  const std::uint32_t* end() const { return end_; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
  bool empty() const { return begin_ == end_; }
  std::uint32_t front() const { return *begin_; }
  std::uint32_t operator[](std::size_t i) const { return begin_[i]; }

 private:
  const std::uint32_t* begin_ = nullptr;
  const std::uint32_t* end_ = nullptr;
};

// The media command file of no format's name, and of a name whose file is missing.
extern const MediaFile kNoMediaFile;

// One label entry of the function-definition file and its lines elsewhere.
struct LabelFormat {
  std::string_view id;  // id and name: into the function-definition file's bytes
  std::string_view name;
  // The inventory's media command file of the name, held there once.
  const MediaFile& media = kNoMediaFile;
  std::uint32_t funcLine = 0;
  bool selected = false;  // the settings file's MediaSize names it
};

// An entry "<name>.bin" of customtape/.
struct MediaCommandFile {
  // The label format name, without ".bin" (in ModelFiles, the entry's name), held with the bytes.
  std::string_view name;
  MediaFile file;  // kBad when it is no regular file; kMissing when it went before it was read
  bool regular = true;
};

// Good when it is the 132 bytes of a media command file, else bad; of a longer one, one byte
// more than that is all a reader keeps. A view of `bytes`, which must outlive it.
MediaFile MediaFileOfBytes(std::string_view bytes);

// A line of a size table or the paper information file that no reader takes for anything.
struct UnreadLine {
  DriverFile file;
  std::size_t line = 0;  // index into the file's lines
};

struct ModelInventory {
  ModelInventory() = default;
  ModelInventory(const ModelInventory&) = delete;
  ModelInventory& operator=(const ModelInventory&) = delete;

  std::string modelDir;
  std::array<DriverText, kDriverFileCount> files;
  // Tagged lines of each file that names formats (the settings file has none); TaggedLineAt
  // reads one.
  std::array<std::vector<TaggedPlace>, kDriverFileCount> tagged;
  // Every well-formed label entry of the function-definition file, in file order, duplicates
  // included (the checks tell them apart).
  std::vector<LabelFormat> formats;
  // The settings file's MediaSize lines: index and value, file order; the last one counts.
  std::vector<std::pair<std::size_t, std::string>> mediaSizeLines;
  std::vector<MediaCommandFile> mediaFiles;  // sorted by name
  std::deque<std::string> mediaBytes;        // what their names and bytes are views into
  std::vector<std::string> tempFiles;        // full paths of the ".$$$" files left behind
  std::vector<UnreadLine> unreadLines;
  // Lines of the function-definition file that hold "[CustomTape]" before any NUL byte: where
  // the label tool adds a label entry.
  int customSections = 0;
  // The formats' lines, which LinesOf reads: per file, the formats' tagged lines one format
  // after another, and where each format's run begins there, then where the last one ends
  // (none for the settings file, nor for the function-definition file, where a format's line
  // is its own entry: the formats' entries in order).
  std::array<std::vector<std::uint32_t>, kDriverFileCount> formatLines;
  std::array<std::vector<std::uint32_t>, kDriverFileCount> formatStarts;
  // Positions in formats sorted by identifier, the earliest of each identifier first.
  std::vector<std::uint32_t> formatsById;
};

std::string DriverFileLabel(DriverFile file);  // "function-definition file", ...

// Reads the model's driver files into a new inventory. False with *err naming the file and the
// reason when one cannot be read or customtape/ is a symbolic link; a missing customtape
// directory holds no media command files, and an entry of it that is no regular file is never
// opened for reading.
bool ReadModelInventory(const std::string& modelDir, ModelInventory& inventory, std::string* err);

// A model's files as ReadModelInventory reads them, before anything is made of them. The
// entries of a copy still view the bytes the original keeps, which must outlive it.
struct ModelFiles {
  std::array<std::string, kDriverFileCount> texts;  // each driver file's bytes
  std::vector<std::string> infNames;                // the entries of inf/, in any order
  // The entries of inf/customtape/, each by its name as listed, a media command file ("<name>.bin")
  // with what its bytes make of it: the inventory's media command files once the names lose
  // their ".bin", so that no second copy of them is ever made.
  std::vector<MediaCommandFile> customtape;
  // What the entries' names and bytes are views into: for a directory, one block of the names
  // and one of the files, read one after another. A deque, whose strings stay where they are as
  // it grows or moves.
  std::deque<std::string> mediaBytes;
};

// A view of `text`, which `files` keep for their entries.
std::string_view Kept(ModelFiles& files, std::string text);
// A media command file of `bytes`, which `files` keep.
MediaFile KeptMediaFile(ModelFiles& files, std::string bytes);

// Fills a new inventory from the files, taking their bytes; reads and writes nothing.
void ParseModelInventory(const std::string& modelDir, ModelFiles files, ModelInventory& inventory);

// The media command file of a name, as the inventory read it; kMissing when there is none.
const MediaFile& MediaFileOf(const ModelInventory& inventory, std::string_view name);

// The tagged line `t` of `file` (an index into ModelInventory::tagged), its views into the
// file's bytes as ParseDriverLine gave them.
TaggedLine TaggedLineAt(const ModelInventory& inventory, DriverFile file, std::size_t t);

// The tagged lines of one file in file order, each as TaggedLineAt reads it.
class TaggedLines {
 public:
  class Iterator {
   public:
    Iterator(const ModelInventory& inventory, DriverFile file, std::size_t t)
        : inventory_(&inventory), file_(file), t_(t) {}
    TaggedLine operator*() const { return TaggedLineAt(*inventory_, file_, t_); }
    Iterator& operator++() {
      ++t_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return t_ != other.t_; }

   private:
    const ModelInventory* inventory_;
    DriverFile file_;
    std::size_t t_;
  };

  TaggedLines(const ModelInventory& inventory, DriverFile file)
      : inventory_(inventory), file_(file) {}
  Iterator begin() const { return {inventory_, file_, 0}; }
  Iterator end() const { return {inventory_, file_, size()}; }
  std::size_t size() const { return inventory_.tagged[Index(file_)].size(); }

 private:
  const ModelInventory& inventory_;
  DriverFile file_;
};

// The lines in `file` of one of the inventory's formats, as indexes into the file's tagged lines.
TaggedIndexes LinesOf(const ModelInventory& inventory, const LabelFormat& format, DriverFile file);

// The format's first line in `file`, the one the driver reads; none when it has none there.
std::optional<TaggedLine> FirstTaggedLine(const ModelInventory& inventory,
                                          const LabelFormat& format, DriverFile file);

// The format's only line in `file`; none when it has none there or more than one.
std::optional<TaggedLine> OnlyTaggedLine(const ModelInventory& inventory, const LabelFormat& format,
                                         DriverFile file);

// The position of the format with this identifier (the first, if several), or none.
std::optional<std::size_t> FindFormatById(const ModelInventory& inventory, std::string_view id);
std::optional<std::size_t> FindFormatByName(const ModelInventory& inventory, std::string_view name);

// Whether `value` is one of the settings tool's standard media sizes (not a custom format).
bool IsStandardMediaSize(const std::string& value);
