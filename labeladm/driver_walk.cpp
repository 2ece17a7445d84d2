// The walk over the driver files: malformed lines, each label entry with its lines and media
// command file, lines of no label entry, settings that select no format, temporary files and
// media command files of no format.
#include <map>
#include <optional>

#include "diagnosis_walk.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "format_files.h"
#include "printable_name.h"
#include "recovered_geometry.h"
#include "removal_rewrites.h"

void DiagnosisWalk::MalformedLines() {
  for (DriverFile file : kDriverFiles) {
    const std::vector<TaggedPlace>& places = inv_.tagged[Index(file)];
    for (std::size_t t = 0; t < places.size(); ++t) {
      // A line's views are made only for the malformed ones.
      if (places[t].fault == LineFault::kNone)
        continue;
      const TaggedLine tagged = Tagged(file, t);
      Report(ProblemKind::kMalformedLine, PathOf(file), tagged.line + 1, tagged.id, "",
             "malformed line: " + LineProblem(tagged));
      DropLine(file, tagged.line);
      Fix("removed malformed line " + std::to_string(tagged.line + 1) + " of " + PathOf(file));
    }
  }
}

// Each label entry: a repeated identifier or name goes; otherwise its lines and media command
// file are gathered, their problems reported, and the format kept, restored or removed.
void DiagnosisWalk::Formats() {
  for (const LabelFormat& f : inv_.formats) {
    if (DuplicateEntry(f))
      continue;
    const FormatLines lines = Gather(f);
    DropDuplicateLines(f);
    GeometrySearch search;
    if (!Restore(f, lines, search))
      RemoveIncomplete(f, lines, search);
  }
}

bool DiagnosisWalk::DuplicateEntry(const LabelFormat& f) {
  const std::string id(f.id);
  const std::size_t at = static_cast<std::size_t>(&f - inv_.formats.data());
  const std::string& funcPath = PathOf(DriverFile::kFunc);
  if (repeatsId_[at]) {
    Report(
        ProblemKind::kDuplicateId, funcPath, f.funcLine + 1, id, f.name,
        "label entry " + Quoted(f.name) + " repeats the identifier " + id + " of an earlier entry");
    DropLine(DriverFile::kFunc, f.funcLine);
    Fix("removed the later label entry " + Quoted(f.name) + " (" + id + ") at line " +
        std::to_string(f.funcLine + 1) + " of " + funcPath);
    return true;
  }
  if (repeatsName_[at]) {
    Report(ProblemKind::kDuplicateName, funcPath, f.funcLine + 1, id, f.name,
           "label entry " + id + " repeats the name " + Quoted(f.name) + " of an earlier entry");
    RemoveEverywhere(f.id);
    Fix("removed the later label format " + Quoted(f.name) + " (" + id +
        "), which repeats an earlier name");
    return true;
  }
  return false;
}

// The format's first line in each file and its media command file, each problem reported.
FormatLines DiagnosisWalk::Gather(const LabelFormat& f) {
  const std::string id(f.id);
  FormatLines lines;
  // The texts of a report, made only for a format that has a problem.
  auto what = [&] { return "label format " + Quoted(f.name) + " (" + id + ")"; };
  auto mediaPath = [&] { return MediaCommandFilePath(inv_.modelDir, std::string(f.name)); };
  auto report = [&](ProblemKind kind, const std::string& place, std::size_t line,
                    const std::string& message) {
    lines.problems.push_back(out_.problems.size());
    Report(kind, place, line, id, f.name, message);
  };
  lines.info = FirstTagged(LinesOf(inv_, f, DriverFile::kPaperInfo), DriverFile::kPaperInfo);
  if (!lines.info) {
    report(ProblemKind::kMissingLine, PathOf(DriverFile::kPaperInfo), 0,
           what() + " has no line in the " + DriverFileLabel(DriverFile::kPaperInfo));
  } else if (lines.info->name != f.name) {
    lines.wrongName = true;
    report(ProblemKind::kWrongName, PathOf(DriverFile::kPaperInfo), lines.info->line + 1,
           "the line of " + id + " names " + Quoted(lines.info->name) + ", its label entry " +
               Quoted(f.name));
  }
  lines.area = FirstTagged(LinesOf(inv_, f, DriverFile::kImagingArea), DriverFile::kImagingArea);
  lines.dimension =
      FirstTagged(LinesOf(inv_, f, DriverFile::kPaperDimension), DriverFile::kPaperDimension);
  for (DriverFile file : {DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
    if (LinesOf(inv_, f, file).empty())
      report(ProblemKind::kMissingLine, PathOf(file), 0,
             what() + " has no line in the " + DriverFileLabel(file));
  }
  if (f.media.state == MediaFileState::kMissing) {
    report(ProblemKind::kMissingMediaFile, mediaPath(), 0, what() + " has no media command file");
  } else if (f.media.state == MediaFileState::kBad) {
    report(ProblemKind::kBadMediaFile, mediaPath(), 0,
           "not a media command file (132 bytes beginning with the command header)");
  } else if (lines.dimension && !MediaFileFitsDimension(*lines.dimension, f.media)) {
    report(ProblemKind::kBadMediaFile, mediaPath(), 0,
           "the media command file is not of the size in the paper-dimension line of " + id);
  } else {
    lines.mediaGood = true;
  }
  return lines;
}

// A second line of the identifier in a file goes; the first wins.
void DiagnosisWalk::DropDuplicateLines(const LabelFormat& f) {
  const std::string id(f.id);
  for (DriverFile file :
       {DriverFile::kPaperInfo, DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
    const TaggedIndexes lines = LinesOf(inv_, f, file);
    for (std::size_t k = 1; k < lines.size(); ++k) {
      std::size_t index = Tagged(file, lines[k]).line;
      Report(ProblemKind::kDuplicateLine, PathOf(file), index + 1, id, f.name,
             "a second line of " + id + " (the first wins)");
      DropLine(file, index);
      Fix("removed the later line " + std::to_string(index + 1) + " of " + id + " from " +
          PathOf(file));
    }
  }
}

// Keeps the format, restoring what its other lines and its media command file still pin: false
// when its size is not known, and it goes. Where one size table lost its line, the other, the
// paper information line, the identifier and the media record give it back, when they pin the
// size (the record's size fields agreeing where the paper-dimension line is lost) and every
// margin; a media command file that is missing, cut short or of another size is rebuilt from the
// lines and those of its fields that survive and agree; a lost paper information line, or its
// wrong name, comes back from the rest.
bool DiagnosisWalk::Restore(const LabelFormat& f, const FormatLines& lines,
                            GeometrySearch& search) {
  const std::string id(f.id);
  if (!lines.area && !lines.dimension)
    return false;
  const bool areaLost = !lines.area;
  const bool tableLost = areaLost || !lines.dimension;
  const std::optional<FoundGeometry>& found = search.found;
  FormatFiles files;
  if (tableLost || !lines.mediaGood) {
    search = {true, FindGeometry(Surviving(f, lines), true)};
    const bool pinned = found && found->whole && !MarginUnknown(*found) &&
                        (lines.dimension || found->recordSizeAgrees);
    if (!found || (tableLost && !pinned))
      return false;
    files = ExpectedFiles(found->format, id);
  }
  // What the format's lines and media command file will be, before anything changes: the format
  // goes where they would not make it complete (a paper-dimension line beyond any label's size
  // holds none that a file could be rebuilt of).
  TaggedLine restored;
  if (tableLost)
    restored = *ParseDriverLine(LineForm::kTable, 0,
                                areaLost ? files.imagingAreaLine : files.paperDimensionLine);
  const TaggedLine& area = areaLost ? restored : *lines.area;
  const TaggedLine& dimension = !lines.dimension ? restored : *lines.dimension;
  const MediaFile media = lines.mediaGood ? f.media
                                          : MediaFile{MediaFileState::kGood, files.mediaCommand};
  // A good media command file beside both table lines was found to fit by Gather.
  if ((tableLost || !lines.mediaGood) && !MediaFileFitsDimension(dimension, media))
    return false;
  std::optional<RecoveredLine> info;
  if (!lines.info) {
    info = RecoverPaperInfoLine(id, std::string(f.name), area, dimension, media);
    if (!info)
      return false;
  }

  if (tableLost)
    RestoreTableLine(f, *found, areaLost,
                     areaLost ? files.imagingAreaLine : files.paperDimensionLine);
  if (!lines.mediaGood)
    RebuildMediaFile(f, *found, media.bytes);
  if (info) {
    AppendLine(DriverFile::kPaperInfo, info->text);
    Fix("restored the paper information line of " + Quoted(f.name) + " (" + id + ")" +
        NearestNote(info->exact));
  } else if (lines.wrongName) {
    Change(DriverFile::kPaperInfo).lines[lines.info->line] =
        Renamed(*lines.info, std::string(f.name));
    Fix("restored the name " + Quoted(f.name) + " in the paper information line of " + id +
        ", which named " + Quoted(lines.info->name));
  }
  Decided(lines, "restore");
  for (std::size_t p : lines.problems) {
    const ProblemKind kind = out_.problems[p].kind;
    if (kind == ProblemKind::kMissingMediaFile || kind == ProblemKind::kBadMediaFile)
      out_.problems[p].repair = "rebuild";
  }
  KeepFormat(static_cast<std::size_t>(&f - inv_.formats.data()));
  PutPageSizeBack(id, std::string(f.name), area, dimension, media);
  return true;
}

// The lost imaging-area or paper-dimension line, as the found geometry writes it.
void DiagnosisWalk::RestoreTableLine(const LabelFormat& f, const FoundGeometry& found,
                                     bool areaLost, const std::string& text) {
  const std::string id(f.id);
  AppendLine(areaLost ? DriverFile::kImagingArea : DriverFile::kPaperDimension, text);
  std::string fix = "restored the " + std::string(areaLost ? "imaging-area" : "paper-dimension") +
                    " line of " + Quoted(f.name) + " (" + id + ")" + NearestNote(found.exact);
  Fix(found.unknown.empty() ? fix : fix + "; not known: " + UnknownText(found));
}

// The media command file the found geometry gives, written in place of the one there.
void DiagnosisWalk::RebuildMediaFile(const LabelFormat& f, const FoundGeometry& found,
                                     std::string_view bytes) {
  const std::string id(f.id);
  out_.changes.mediaWrites.emplace_back(f.name, bytes);
  std::string fix = "rebuilt the media command file of " + Quoted(f.name) + " (" + id +
                    ") from its lines" + NearestNote(found.exact);
  if (!found.unknown.empty())
    fix += "; not known: " + UnknownText(found);
  if (found.recordOfAnotherSize)
    fix += "; the file was of another size";
  Fix(fix);
}

// Without the section line the label tool writes no label entry, so that the lines of every
// format it adds would be orphans; the line goes back at the end of the file, where the entries
// of the formats that are whole otherwise follow it.
void DiagnosisWalk::MissingSection() {
  if (inv_.customSections != 0)
    return;
  const std::string& path = PathOf(DriverFile::kFunc);
  Report(ProblemKind::kMissingLine, path, 0, "", "",
         std::string("the ") + DriverFileLabel(DriverFile::kFunc) + " has no " +
             kCustomTapeSection + " line, which the label entries follow");
  AppendLine(DriverFile::kFunc, std::string(kCustomTapeSection) + "\n");
  Fix(std::string("restored the ") + kCustomTapeSection + " line at the end of " + path);
  sectionAppended_ = true;
}

void DiagnosisWalk::Orphans() {
  // Identifiers that no label entry has, with their lines, in file order.
  std::vector<std::string_view> order;
  std::map<std::string_view, std::array<std::vector<std::size_t>, kDriverFileCount>> lines;
  for (DriverFile file :
       {DriverFile::kPaperInfo, DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
    const std::vector<TaggedPlace>& places = inv_.tagged[Index(file)];
    // The inventory gave each well-formed line of a label entry's identifier to its format.
    std::vector<bool> ofFormat(places.size(), false);
    for (std::uint32_t t : inv_.formatLines[Index(file)])
      ofFormat[t] = true;
    for (std::size_t t = 0; t < places.size(); ++t) {
      if (places[t].fault != LineFault::kNone || ofFormat[t])
        continue;
      const TaggedLine line = Tagged(file, t);
      auto& found = lines[line.id];
      if (found[Index(DriverFile::kPaperInfo)].empty() &&
          found[Index(DriverFile::kImagingArea)].empty() &&
          found[Index(DriverFile::kPaperDimension)].empty())
        order.push_back(line.id);
      found[Index(file)].push_back(t);
    }
  }
  for (std::string_view idView : order) {
    const std::string id(idView);
    const auto& own = lines[idView];
    const auto& info = own[Index(DriverFile::kPaperInfo)];
    const auto& area = own[Index(DriverFile::kImagingArea)];
    const auto& dimension = own[Index(DriverFile::kPaperDimension)];
    if (info.size() == 1 && area.size() == 1 && dimension.size() == 1 &&
        (inv_.customSections == 1 || sectionAppended_)) {
      const TaggedLine infoLine = Tagged(DriverFile::kPaperInfo, info.front());
      const std::string name(infoLine.name);
      const MediaFile& media = MediaFileOf(inv_, name);
      if (!IsEntryName(name) && !KeptName(name) && media.state == MediaFileState::kGood &&
          MediaFileFitsDimension(Tagged(DriverFile::kPaperDimension, dimension.front()), media)) {
        Report(ProblemKind::kMissingLine, PathOf(DriverFile::kFunc), 0, id, name,
               "label format " + Quoted(name) + " (" + id + ", line " +
                   std::to_string(infoLine.line + 1) + " of the " +
                   DriverFileLabel(DriverFile::kPaperInfo) + ") has no label entry");
        LabelRequest request;
        request.labelName = name;
        if (sectionAppended_)
          AppendLine(DriverFile::kFunc, LabelEntryLine(id, request));
        else
          InsertAfterSection(inv_.files[Index(DriverFile::kFunc)], LabelEntryLine(id, request),
                             Change(DriverFile::kFunc));
        Fix("restored the label entry of " + Quoted(name) + " (" + id + ")");
        Keep(idView, infoLine.name);
        PutPageSizeBack(id, name, Tagged(DriverFile::kImagingArea, area.front()),
                        Tagged(DriverFile::kPaperDimension, dimension.front()), media);
        continue;
      }
    }
    for (DriverFile file :
         {DriverFile::kPaperInfo, DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
      for (std::size_t t : own[Index(file)]) {
        Report(ProblemKind::kOrphanLine, PathOf(file), Tagged(file, t).line + 1, id, "",
               "identifier " + id + " has no label entry");
      }
    }
    RemoveEverywhere(idView);
    std::string fix = "removed the lines of identifier " + id + ", which has no label entry";
    // A paper information line names the format they were, when no other has that name.
    if (const std::optional<TaggedLine> named = FirstTagged(info, DriverFile::kPaperInfo);
        named && !IsEntryName(named->name) && !KeptName(named->name)) {
      const MediaFile& media = MediaFileOf(inv_, named->name);
      fix += "; add " + Quoted(named->name) + " again with\n  " +
             ReaddCommand(
                 inv_.modelDir, queue_ != nullptr ? queue_->queue : "", id,
                 std::string(named->name),
                 {TextOf(DriverFile::kPaperInfo, named),
                  TextOf(DriverFile::kImagingArea, FirstTagged(area, DriverFile::kImagingArea)),
                  TextOf(DriverFile::kPaperDimension,
                         FirstTagged(dimension, DriverFile::kPaperDimension)),
                  &media});
    }
    Fix(fix);
  }
}

void DiagnosisWalk::Selections() {
  const std::string& path = PathOf(DriverFile::kSettings);
  for (const auto& [index, value] : inv_.mediaSizeLines) {
    if (IsStandardMediaSize(value) || KeptId(value) || removedIds_.Contains(value))
      continue;
    Report(ProblemKind::kDanglingSelection, path, index + 1, value, "",
           "MediaSize=" + value + " names no label format and no standard size");
    Change(DriverFile::kSettings).lines[index] = std::string(kMediaSizeResetLine);
    Fix("reset MediaSize=" + value + " at line " + std::to_string(index + 1) + " of " + path +
        " to MediaSize=" + kRemovedFormatMediaSize);
  }
}

void DiagnosisWalk::TemporaryFiles() {
  for (const std::string& path : inv_.tempFiles) {
    Report(ProblemKind::kTemporaryFile, path, 0, "", "",
           "temporary file left by an interrupted run");
    out_.changes.removals.push_back(path);
    Fix("removed temporary file " + PrintableName(path, kPrintablePathLength));
  }
}

void DiagnosisWalk::MediaFiles() {
  for (const MediaCommandFile& file : inv_.mediaFiles) {
    const std::string name(file.name);
    if (file.regular && KeptName(name))
      continue;
    const std::string path = MediaCommandFilePath(inv_.modelDir, name);
    if (!file.regular) {
      Report(ProblemKind::kBadMediaFile, path, 0, "", name,
             "not a regular file, which no run reads or removes");
      continue;
    }
    if (!IsEntryName(name))
      Report(ProblemKind::kOrphanMediaFile, path, 0, "", name,
             "media command file of no label format");
    out_.changes.removals.push_back(path);
    Fix("removed media command file " + PrintableName(path, kPrintablePathLength));
  }
}
