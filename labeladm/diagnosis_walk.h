// The walk behind Diagnose (diagnosis.h), shared by the files that hold its parts: the walk over
// the driver files (driver_walk.cpp), the walk over the queue's page sizes (queue_walk.cpp), and
// the problems and fixes both record, with the changes the fixes make (walk_fixes.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnosis.h"
#include "geometry_search.h"
#include "label_page_size.h"
#include "name_set.h"
#include "ppd_page_sizes.h"
#include "printable_name.h"
#include "readd_command.h"

// A name as the walk's messages show it: quoted, escaped and cut (printable_name.h).
inline std::string Quoted(std::string_view name) {
  return "\"" + PrintableName(name) + "\"";
}

// What a fix line adds when the restored value is the nearest rather than the exact one.
inline std::string NearestNote(bool exact) {
  return exact ? "" : " (nearest)";
}

// What the driver files hold of one label entry, gathered before repair decides what to do.
struct FormatLines {
  std::optional<TaggedLine> info;  // the first paper information line of its identifier
  bool wrongName = false;          // ... which names another format
  std::optional<TaggedLine> area;
  std::optional<TaggedLine> dimension;
  bool mediaGood = false;  // a good media command file of its size
  // The problems reported of the format's lines and media command file (not of its later
  // duplicate lines, which go on their own).
  std::vector<std::size_t> problems;
};
// The geometry search of a format's remains, made once for restoring it and, where it cannot be
// restored, for the command that adds it again.
struct GeometrySearch {
  bool done = false;
  std::optional<FoundGeometry> found;
};
// Positions of label entries, sorted by their identifiers or names and then by position.
using FormatOrder = std::vector<std::uint32_t>;

// A page size that goes back on the queue, with its fix line and its problem.
struct PageSizeAdd {
  LabelPageSize size;
  std::size_t fix = 0;
  std::size_t problem = 0;
};

class DiagnosisWalk {
 public:
  DiagnosisWalk(const ModelInventory& inventory, QueuePpd* queue, Diagnosis& out);

  void Run();

 private:
  const std::string& PathOf(DriverFile file) const { return inv_.files[Index(file)].path; }
  FileChange& Change(DriverFile file) { return out_.changes.files[Index(file)]; }
  TaggedLine Tagged(DriverFile file, std::size_t t) const { return TaggedLineAt(inv_, file, t); }
  template <typename Indexes>
  std::optional<TaggedLine> FirstTagged(const Indexes& lines, DriverFile file) const {
    if (lines.empty())
      return std::nullopt;
    return Tagged(file, lines.front());
  }

  // The driver files (driver_walk.cpp), in the order Run walks them.
  void MalformedLines();
  void Formats();
  bool DuplicateEntry(const LabelFormat& format);
  FormatLines Gather(const LabelFormat& format);
  void DropDuplicateLines(const LabelFormat& format);
  bool Restore(const LabelFormat& format, const FormatLines& lines, GeometrySearch& search);
  void RestoreTableLine(const LabelFormat& format, const FoundGeometry& found, bool areaLost,
                        const std::string& text);
  void RebuildMediaFile(const LabelFormat& format, const FoundGeometry& found,
                        std::string_view bytes);
  void MissingSection();
  void Orphans();
  void Selections();
  void TemporaryFiles();
  void MediaFiles();

  // The queue (queue_walk.cpp).
  void PutPageSizeBack(const std::string& id, const std::string& name, const TaggedLine& area,
                       const TaggedLine& dimension, const MediaFile& media);
  void NotRestorable(std::size_t problem, const std::string& id, const std::string& name,
                     const std::string& reason);
  void Queue();
  void IppWarnings();

  // What the walk records and changes (walk_fixes.cpp).
  void Report(ProblemKind kind, const std::string& place, std::size_t line, std::string_view id,
              std::string_view name, const std::string& message);
  void Fix(const std::string& text);
  void DropLine(DriverFile file, std::size_t index);
  void AppendLine(DriverFile file, const std::string& line);
  void RemoveEverywhere(std::string_view id);
  void RemoveIncomplete(const LabelFormat& format, const FormatLines& lines,
                        const GeometrySearch& search);
  void Decided(const FormatLines& lines, const char* repair, const std::string& selection = "");
  std::optional<std::string_view> TextOf(DriverFile file,
                                         const std::optional<TaggedLine>& line) const;
  SurvivingFiles Surviving(const LabelFormat& format, const FormatLines& lines) const;
  std::string Renamed(const TaggedLine& line, const std::string& name) const;
  void KeepFormat(std::size_t at);
  void Keep(std::string_view id, std::string_view name);
  bool HasFormatId(std::string_view id) const;
  bool IsEntryName(std::string_view name) const;
  bool KeptId(std::string_view id) const;
  bool KeptName(std::string_view name) const;

  const ModelInventory& inv_;
  QueuePpd* queue_;
  Diagnosis& out_;
  std::vector<QueuePageSize> pageSizes_;
  std::string encoding_;
  // The label entries by identifier (the inventory's order), and those that do not repeat an
  // identifier by name; each key's first is its earliest entry.
  const FormatOrder& byId_;
  FormatOrder byName_;
  // Every label entry by name, those that repeat an identifier included; empty when none
  // does, and byName_ holds them all.
  FormatOrder allByName_;
  // By format: a later label entry with the identifier of an earlier one, or of the others one
  // with the name of an earlier one; and the formats the walk keeps.
  std::vector<bool> repeatsId_, repeatsName_, kept_;
  // Formats kept that have no label entry yet (restored from their other lines), and
  // identifiers removed.
  NameSet keptIds_, keptNames_, removedIds_;
  std::vector<PageSizeAdd> pageAdds_;
  // The "[CustomTape]" line goes back at the end of the function-definition file, and the label
  // entries restored follow it there.
  bool sectionAppended_ = false;
};
