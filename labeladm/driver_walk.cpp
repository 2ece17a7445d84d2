// The walk over the driver files: malformed lines, each label entry with its lines and media
// command file, lines of no label entry, settings that select no format, temporary files and
// media command files of no format.
#include <map>
#include <optional>

#include "diagnosis_walk.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "format_completeness.h"
#include "printable_name.h"
#include "recovered_geometry.h"
#include "removal_rewrites.h"

void DiagnosisWalk::MalformedLines() {
  for (DriverFile file : kDriverFiles) {
    for (const TaggedLine& tagged : inv_.tagged[Index(file)]) {
      if (tagged.fault == LineFault::kNone)
        continue;
      Report(ProblemKind::kMalformedLine, PathOf(file), tagged.line + 1, tagged.id, "",
             "malformed line: " + LineProblem(tagged));
      DropLine(file, tagged.line);
      Fix("removed malformed line " + std::to_string(tagged.line + 1) + " of " + PathOf(file));
    }
  }
}

void DiagnosisWalk::Formats() {
  const std::string& funcPath = PathOf(DriverFile::kFunc);
  for (const LabelFormat& f : inv_.formats) {
    const std::string line = std::to_string(f.funcLine + 1);
    const std::size_t at = static_cast<std::size_t>(&f - inv_.formats.data());
    if (repeatsId_[at]) {
      Report(ProblemKind::kDuplicateId, funcPath, f.funcLine + 1, f.id, f.name,
             "label entry " + Quoted(f.name) + " repeats the identifier " + f.id +
                 " of an earlier entry");
      DropLine(DriverFile::kFunc, f.funcLine);
      Fix("removed the later label entry " + Quoted(f.name) + " (" + f.id + ") at line " + line +
          " of " + funcPath);
      continue;
    }
    if (repeatsName_[at]) {
      Report(
          ProblemKind::kDuplicateName, funcPath, f.funcLine + 1, f.id, f.name,
          "label entry " + f.id + " repeats the name " + Quoted(f.name) + " of an earlier entry");
      RemoveEverywhere(f.id);
      Fix("removed the later label format " + Quoted(f.name) + " (" + f.id +
          "), which repeats an earlier name");
      continue;
    }
    const auto& info = f.lines[Index(DriverFile::kPaperInfo)];
    const TaggedLine* area =
        FirstTagged(f.lines[Index(DriverFile::kImagingArea)], DriverFile::kImagingArea);
    const TaggedLine* dimension =
        FirstTagged(f.lines[Index(DriverFile::kPaperDimension)], DriverFile::kPaperDimension);
    const TaggedLine* wrongName = nullptr;
    const std::string what = "label format " + Quoted(f.name) + " (" + f.id + ")";
    if (info.empty()) {
      Report(ProblemKind::kMissingLine, PathOf(DriverFile::kPaperInfo), 0, f.id, f.name,
             what + " has no line in the " + DriverFileLabel(DriverFile::kPaperInfo));
    } else if (const TaggedLine& first = Tagged(DriverFile::kPaperInfo, info.front());
               first.name != f.name) {
      Report(ProblemKind::kWrongName, PathOf(DriverFile::kPaperInfo), first.line + 1, f.id, f.name,
             "the line of " + f.id + " names " + Quoted(first.name) + ", its label entry " +
                 Quoted(f.name));
      wrongName = &first;
    }
    for (DriverFile file : {DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
      if (f.lines[Index(file)].empty()) {
        Report(ProblemKind::kMissingLine, PathOf(file), 0, f.id, f.name,
               what + " has no line in the " + DriverFileLabel(file));
      }
    }
    // A complete format's media command file is of its size: no need to measure it again.
    bool complete = CompleteInDriverFiles(inv_, f);
    auto mediaPath = [&] { return MediaCommandFilePath(inv_.modelDir, f.name); };
    bool mediaGood = false;
    if (f.media.state == MediaFileState::kMissing) {
      Report(ProblemKind::kMissingMediaFile, mediaPath(), 0, f.id, f.name,
             what + " has no media command file");
    } else if (f.media.state == MediaFileState::kBad) {
      Report(ProblemKind::kBadMediaFile, mediaPath(), 0, f.id, f.name,
             "not a media command file (132 bytes beginning with the command header)");
    } else if (!complete && dimension != nullptr && !MediaFileFitsDimension(*dimension, f.media)) {
      Report(ProblemKind::kBadMediaFile, mediaPath(), 0, f.id, f.name,
             "the media command file is not of the size in the paper-dimension line of " + f.id);
    } else {
      mediaGood = true;
    }
    for (DriverFile file :
         {DriverFile::kPaperInfo, DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
      const auto& lines = f.lines[Index(file)];
      for (std::size_t k = 1; k < lines.size(); ++k) {
        std::size_t index = Tagged(file, lines[k]).line;
        Report(ProblemKind::kDuplicateLine, PathOf(file), index + 1, f.id, f.name,
               "a second line of " + f.id + " (the first wins)");
        DropLine(file, index);
        Fix("removed the later line " + std::to_string(index + 1) + " of " + f.id + " from " +
            PathOf(file));
      }
    }

    // The tables and the media command file give back the paper information line: a missing
    // one from their numbers, a wrong name from the label entry they agree with.
    const bool sized = area != nullptr && dimension != nullptr && mediaGood;
    if (sized && info.empty()) {
      if (std::optional<RecoveredLine> restored =
              RecoverPaperInfoLine(f.id, f.name, *area, *dimension, f.media)) {
        AppendLine(DriverFile::kPaperInfo, restored->text);
        Fix("restored the paper information line of " + Quoted(f.name) + " (" + f.id + ")" +
            NearestNote(restored->exact));
        complete = true;
      }
    } else if (sized && wrongName != nullptr) {
      Change(DriverFile::kPaperInfo).lines[wrongName->line] = Renamed(*wrongName, f.name);
      Fix("restored the name " + Quoted(f.name) + " in the paper information line of " + f.id +
          ", which named " + Quoted(wrongName->name));
      complete = true;
    }
    if (complete) {
      KeepFormat(at);
      PutPageSizeBack(f.id, f.name, *area, *dimension, f.media);
      continue;
    }
    RemoveIncomplete(what, f.id, f.name, {area, dimension, mediaGood ? &f.media : nullptr});
  }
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
    const auto& tagged = inv_.tagged[Index(file)];
    for (std::size_t t = 0; t < tagged.size(); ++t) {
      if (tagged[t].fault != LineFault::kNone || HasFormatId(tagged[t].id))
        continue;
      auto& found = lines[tagged[t].id];
      if (found[Index(DriverFile::kPaperInfo)].empty() &&
          found[Index(DriverFile::kImagingArea)].empty() &&
          found[Index(DriverFile::kPaperDimension)].empty())
        order.push_back(tagged[t].id);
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
      const TaggedLine& infoLine = Tagged(DriverFile::kPaperInfo, info.front());
      const std::string name(infoLine.name);
      const MediaFile& media = MediaFileOf(inv_, name);
      if (!funcNames_.Contains(name) && !KeptName(name) && media.state == MediaFileState::kGood &&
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
    if (const TaggedLine* named = FirstTagged(info, DriverFile::kPaperInfo);
        named != nullptr && !funcNames_.Contains(named->name) && !KeptName(named->name)) {
      const TaggedLine* areaLine = FirstTagged(area, DriverFile::kImagingArea);
      const TaggedLine* dimensionLine = FirstTagged(dimension, DriverFile::kPaperDimension);
      const MediaFile& media = MediaFileOf(inv_, named->name);
      const bool mediaFits =
          media.state == MediaFileState::kGood &&
          (dimensionLine == nullptr || MediaFileFitsDimension(*dimensionLine, media));
      fix += "; add " + Quoted(named->name) + " again with\n  " +
             ReaddCommand(inv_.modelDir, queue_ != nullptr ? queue_->queue : "", id,
                          std::string(named->name),
                          {areaLine, dimensionLine, mediaFits ? &media : nullptr});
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
    const std::string& name = file.name;
    if (file.regular && KeptName(name))
      continue;
    const std::string path = MediaCommandFilePath(inv_.modelDir, name);
    if (!file.regular) {
      Report(ProblemKind::kBadMediaFile, path, 0, "", name,
             "not a regular file, which no run reads or removes");
      continue;
    }
    if (!funcNames_.Contains(name))
      Report(ProblemKind::kOrphanMediaFile, path, 0, "", name,
             "media command file of no label format");
    out_.changes.removals.push_back(path);
    Fix("removed media command file " + PrintableName(path, kPrintablePathLength));
  }
}
