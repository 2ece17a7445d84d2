#include "diagnosis.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "add_label.h"
#include "driver_paths.h"
#include "label_id.h"
#include "label_page_size.h"
#include "line_file.h"
#include "page_size_match.h"
#include "ppd_text.h"
#include "readd_command.h"
#include "recovered_geometry.h"
#include "remove_label.h"

namespace {

constexpr const char* kResetLine = kMediaSizeResetLine;

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// What a fix line adds when the restored value is the nearest rather than the exact one.
std::string NearestNote(bool exact) {
  return exact ? "" : " (nearest)";
}

// A page size that goes back on the queue, with its fix line and its problem.
struct PageSizeAdd {
  LabelPageSize size;
  std::size_t fix = 0;
  std::size_t problem = 0;
};

class Walk {
 public:
  Walk(const ModelInventory& inventory, QueuePpd* queue, Diagnosis& out)
      : inv_(inventory), queue_(queue), out_(out) {
    if (queue_ != nullptr) {
      pageSizes_ = LabelPageSizes(queue_->text);
      encoding_ = PpdLanguageEncoding(queue_->text);
    }
    for (const LabelFormat& format : inv_.formats) {
      funcIds_.insert(format.id);
      funcNames_.insert(format.name);
    }
    for (const std::string& line : inv_.files[Index(DriverFile::kFunc)].lines) {
      if (line.find("[CustomTape]") != std::string::npos)
        ++customSections_;
    }
  }

  void Run() {
    MalformedLines();
    Formats();
    Orphans();
    Selections();
    TemporaryFiles();
    MediaFiles();
    Queue();
  }

 private:
  const std::string& PathOf(DriverFile file) const { return inv_.files[Index(file)].path; }
  FileChange& Change(DriverFile file) { return out_.changes.files[Index(file)]; }
  const TaggedLine& Tagged(DriverFile file, std::size_t t) const {
    return inv_.tagged[Index(file)][t];
  }

  void Report(ProblemKind kind, const std::string& place, std::size_t line, const std::string& id,
              const std::string& name, const std::string& message) {
    out_.problems.push_back({kind, place, line, id, name, message});
  }
  void Fix(const std::string& text) { out_.fixes.push_back(text); }

  void DropLine(DriverFile file, std::size_t index) { Change(file).lines[index] = std::nullopt; }

  // The label tool's removal of the identifier from every driver file, but for the lines that
  // begin with another format's identifier: the label tool drops every line that holds the
  // identifier anywhere, and a line two entries were run together on is the other format's.
  void RemoveEverywhere(const std::string& id) {
    if (!removedIds_.insert(id).second)
      return;
    for (auto& [path, rule] : RemovalRewrites(inv_.modelDir, id, id)) {
      for (DriverFile file : kDriverFiles) {
        if (PathOf(file) != path)
          continue;
        if (file == DriverFile::kSettings) {
          Change(file).rules.push_back(rule);
          continue;
        }
        std::set<std::size_t> others;
        for (const TaggedLine& tagged : inv_.tagged[Index(file)]) {
          if (tagged.id != id && funcIds_.count(tagged.id) != 0)
            others.insert(tagged.line);
        }
        const std::vector<std::string>& lines = inv_.files[Index(file)].lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          if (LineContains(lines[i], id) && others.count(i) == 0)
            DropLine(file, i);
        }
      }
    }
  }

  void MalformedLines() {
    for (DriverFile file : kDriverFiles) {
      for (const TaggedLine& tagged : inv_.tagged[Index(file)]) {
        if (tagged.problem.empty())
          continue;
        Report(ProblemKind::kMalformedLine, PathOf(file), tagged.line + 1, tagged.id, "",
               "malformed line: " + tagged.problem);
        DropLine(file, tagged.line);
        Fix("removed malformed line " + std::to_string(tagged.line + 1) + " of " + PathOf(file));
      }
    }
  }

  const TaggedLine* FirstTagged(const std::vector<std::size_t>& lines, DriverFile file) const {
    return lines.empty() ? nullptr : &Tagged(file, lines.front());
  }

  // The queue's page size of a format that is complete in the driver files: left alone when it
  // is the one the format's lines give (page_size_match.h), else put back from them. One that
  // cannot be put back is reported; the format stays either way.
  void PutPageSizeBack(const std::string& id, const std::string& name, const TaggedLine& area,
                       const TaggedLine& dimension, const MediaFile& media) {
    if (queue_ == nullptr)
      return;
    const QueuePageSize* present = nullptr;
    for (const QueuePageSize& size : pageSizes_) {
      if (size.id == id)
        present = &size;
    }
    std::optional<RecoveredPageSize> expected = RecoverPageSize(id, name, area, dimension, media);
    std::string bytes;
    std::string unfit;
    const bool nameFits = NameToPpdCharset(name, encoding_, bytes, unfit);
    std::string differs;
    if (present != nullptr && nameFits && expected) {
      differs = PageSizeMismatch(*present, expected->size, bytes);
      if (differs.empty())
        return;
    }
    const std::string place = "queue " + queue_->queue;
    if (present == nullptr) {
      Report(ProblemKind::kQueueMissing, place, 0, id, name,
             "label format " + Quoted(name) + " (" + id + ") is no page size of the queue");
    } else {
      Report(ProblemKind::kQueueDiffers, place, 0, id, name,
             "page size " + id + " is not the one the label format " + Quoted(name) + " gives" +
                 (differs.empty() ? "" : ": " + differs));
    }
    const std::size_t problem = out_.problems.size() - 1;
    if (!nameFits || !expected) {
      NotRestorable(
          problem, id, name,
          nameFits ? "its imaging-area and paper-dimension lines give no page size" : unfit);
      return;
    }
    pageAdds_.push_back({expected->size, out_.fixes.size(), problem});
    Fix((present == nullptr ? "added page size " + id + " for " + Quoted(name) + " to queue "
                            : "replaced page size " + id + " for " + Quoted(name) + " on queue ") +
        queue_->queue + NearestNote(expected->exact));
  }

  void NotRestorable(std::size_t problem, const std::string& id, const std::string& name,
                     const std::string& reason) {
    out_.problems[problem].message += "; it cannot be put back: " + reason;
    out_.notRestored.push_back("queue " + queue_->queue + ": page size " + id + " for " +
                               Quoted(name) + " cannot be put back: " + reason +
                               "; the label format stays in the driver files");
  }

  // The removal of a format that too little is left of, with the command that adds it again.
  void RemoveIncomplete(const std::string& what, const std::string& id, const std::string& name,
                        const RemainingLines& remaining) {
    RemoveEverywhere(id);
    Fix("removed incomplete " + what + "; add it again with\n  " +
        ReaddCommand(inv_.modelDir, queue_ != nullptr ? queue_->queue : "", id, name, remaining));
  }

  // The paper information line with the label entry's name in place of the one it has (both
  // fit the identifier's name-length field, so they are of one length).
  std::string Renamed(const TaggedLine& line, const std::string& name) const {
    std::string text = inv_.files[Index(DriverFile::kPaperInfo)].lines[line.line];
    const std::size_t at = text.find(kLabelIdPrefix) + kLabelNameOffset;
    return text.replace(at, line.name.size(), name);
  }

  void Keep(const std::string& id, const std::string& name) {
    keptIds_.insert(id);
    keptNames_.insert(name);
  }

  void Formats() {
    std::set<std::string> seenIds;
    std::set<std::string> seenNames;
    const std::string& funcPath = PathOf(DriverFile::kFunc);
    for (const LabelFormat& f : inv_.formats) {
      const std::string line = std::to_string(f.funcLine + 1);
      if (!seenIds.insert(f.id).second) {
        Report(ProblemKind::kDuplicateId, funcPath, f.funcLine + 1, f.id, f.name,
               "label entry " + Quoted(f.name) + " repeats the identifier " + f.id +
                   " of an earlier entry");
        DropLine(DriverFile::kFunc, f.funcLine);
        Fix("removed the later label entry " + Quoted(f.name) + " (" + f.id + ") at line " + line +
            " of " + funcPath);
        continue;
      }
      if (!seenNames.insert(f.name).second) {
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
        Report(ProblemKind::kWrongName, PathOf(DriverFile::kPaperInfo), first.line + 1, f.id,
               f.name,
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
      const std::string mediaPath = MediaCommandFilePath(inv_.modelDir, f.name);
      bool mediaGood = false;
      if (f.media.state == MediaFileState::kMissing) {
        Report(ProblemKind::kMissingMediaFile, mediaPath, 0, f.id, f.name,
               what + " has no media command file");
      } else if (f.media.state == MediaFileState::kBad) {
        Report(ProblemKind::kBadMediaFile, mediaPath, 0, f.id, f.name,
               "not a media command file (132 bytes beginning with the command header)");
      } else if (dimension != nullptr && !MediaFileFitsDimension(*dimension, f.media)) {
        Report(ProblemKind::kBadMediaFile, mediaPath, 0, f.id, f.name,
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
      bool complete = sized && !info.empty() && wrongName == nullptr;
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
        Keep(f.id, f.name);
        PutPageSizeBack(f.id, f.name, *area, *dimension, f.media);
        continue;
      }
      RemoveIncomplete(what, f.id, f.name, {area, dimension, mediaGood ? &f.media : nullptr});
    }
  }

  void AppendLine(DriverFile file, const std::string& line) {
    const DriverText& text = inv_.files[Index(file)];
    std::string& appended = Change(file).appended;
    // A last line without a newline keeps its own line.
    if (appended.empty() && !text.lines.empty() && text.lines.back().back() != '\n')
      appended += '\n';
    appended += line;
  }

  void Orphans() {
    // Identifiers that no label entry has, with their lines, in file order.
    std::vector<std::string> order;
    std::map<std::string, std::array<std::vector<std::size_t>, kDriverFileCount>> lines;
    for (DriverFile file :
         {DriverFile::kPaperInfo, DriverFile::kImagingArea, DriverFile::kPaperDimension}) {
      const auto& tagged = inv_.tagged[Index(file)];
      for (std::size_t t = 0; t < tagged.size(); ++t) {
        if (!tagged[t].problem.empty() || funcIds_.count(tagged[t].id))
          continue;
        auto& found = lines[tagged[t].id];
        if (found[Index(DriverFile::kPaperInfo)].empty() &&
            found[Index(DriverFile::kImagingArea)].empty() &&
            found[Index(DriverFile::kPaperDimension)].empty())
          order.push_back(tagged[t].id);
        found[Index(file)].push_back(t);
      }
    }
    for (const std::string& id : order) {
      const auto& own = lines[id];
      const auto& info = own[Index(DriverFile::kPaperInfo)];
      const auto& area = own[Index(DriverFile::kImagingArea)];
      const auto& dimension = own[Index(DriverFile::kPaperDimension)];
      if (info.size() == 1 && area.size() == 1 && dimension.size() == 1 && customSections_ == 1) {
        const TaggedLine& infoLine = Tagged(DriverFile::kPaperInfo, info.front());
        const std::string& name = infoLine.name;
        const MediaFile& media = MediaFileOf(inv_, name);
        if (!funcNames_.count(name) && !keptNames_.count(name) &&
            media.state == MediaFileState::kGood &&
            MediaFileFitsDimension(Tagged(DriverFile::kPaperDimension, dimension.front()), media)) {
          Report(ProblemKind::kMissingLine, PathOf(DriverFile::kFunc), 0, id, name,
                 "label format " + Quoted(name) + " (" + id + ", line " +
                     std::to_string(infoLine.line + 1) + " of the " +
                     DriverFileLabel(DriverFile::kPaperInfo) + ") has no label entry");
          LabelRequest request;
          request.labelName = name;
          Change(DriverFile::kFunc)
              .rules.push_back(InsertAfterLinesWith("[CustomTape]", LabelEntryLine(id, request)));
          Fix("restored the label entry of " + Quoted(name) + " (" + id + ")");
          Keep(id, name);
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
      RemoveEverywhere(id);
      std::string fix = "removed the lines of identifier " + id + ", which has no label entry";
      // A paper information line names the format they were, when no other has that name.
      if (const TaggedLine* named = FirstTagged(info, DriverFile::kPaperInfo);
          named != nullptr && !funcNames_.count(named->name) && !keptNames_.count(named->name)) {
        const TaggedLine* areaLine = FirstTagged(area, DriverFile::kImagingArea);
        const TaggedLine* dimensionLine = FirstTagged(dimension, DriverFile::kPaperDimension);
        const MediaFile& media = MediaFileOf(inv_, named->name);
        const bool mediaFits =
            media.state == MediaFileState::kGood &&
            (dimensionLine == nullptr || MediaFileFitsDimension(*dimensionLine, media));
        fix += "; add " + Quoted(named->name) + " again with\n  " +
               ReaddCommand(inv_.modelDir, queue_ != nullptr ? queue_->queue : "", id, named->name,
                            {areaLine, dimensionLine, mediaFits ? &media : nullptr});
      }
      Fix(fix);
    }
  }

  void Selections() {
    const std::string& path = PathOf(DriverFile::kSettings);
    for (const auto& [index, value] : inv_.mediaSizeLines) {
      if (IsStandardMediaSize(value) || keptIds_.count(value) || removedIds_.count(value))
        continue;
      Report(ProblemKind::kDanglingSelection, path, index + 1, value, "",
             "MediaSize=" + value + " names no label format and no standard size");
      Change(DriverFile::kSettings).lines[index] = std::string(kResetLine);
      Fix("reset MediaSize=" + value + " at line " + std::to_string(index + 1) + " of " + path +
          " to MediaSize=90X1");
    }
  }

  void TemporaryFiles() {
    for (const std::string& path : inv_.tempFiles) {
      Report(ProblemKind::kTemporaryFile, path, 0, "", "",
             "temporary file left by an interrupted run");
      out_.changes.removals.push_back(path);
      Fix("removed temporary file " + path);
    }
  }

  void MediaFiles() {
    for (const std::string& file : inv_.mediaFileNames) {
      const std::string name = file.substr(0, file.size() - 4);
      if (keptNames_.count(name))
        continue;
      const std::string path = MediaCommandFilePath(inv_.modelDir, name);
      if (!funcNames_.count(name))
        Report(ProblemKind::kOrphanMediaFile, path, 0, "", name,
               "media command file of no label format");
      out_.changes.removals.push_back(path);
      Fix("removed media command file " + path);
    }
  }

  void Queue() {
    if (queue_ == nullptr)
      return;
    const std::string place = "queue " + queue_->queue;
    std::vector<std::string> unknown;
    for (const QueuePageSize& size : pageSizes_) {
      if (keptIds_.count(size.id))
        continue;
      if (!funcIds_.count(size.id) && !removedIds_.count(size.id))
        Report(ProblemKind::kQueueUnknown, place, 0, size.id, size.name,
               "page size " + size.id + " belongs to no label format");
      unknown.push_back(size.id);
      Fix("removed page size " + size.id + " from queue " + queue_->queue);
    }
    std::string& ppd = queue_->text;
    if (!unknown.empty()) {
      EditResult removed = RemoveLabelPageSizesById(ppd, unknown);
      if (removed.status == EditStatus::kChanged)
        ppd = removed.ppd;
    }
    for (const PageSizeAdd& add : pageAdds_) {
      EditResult old = RemoveLabelPageSizesById(ppd, {add.size.id});
      EditResult added =
          AddLabelPageSize(old.status == EditStatus::kChanged ? old.ppd : ppd, add.size);
      if (added.status != EditStatus::kChanged) {
        // The PPD refuses it: no fix, and the page size stays as it was.
        out_.fixes[add.fix].clear();
        NotRestorable(add.problem, add.size.id, add.size.name, added.error);
        continue;
      }
      ppd = added.ppd;
    }
    out_.fixes.erase(std::remove(out_.fixes.begin(), out_.fixes.end(), std::string()),
                     out_.fixes.end());
  }

  const ModelInventory& inv_;
  QueuePpd* queue_;
  Diagnosis& out_;
  std::vector<QueuePageSize> pageSizes_;
  std::string encoding_;
  int customSections_ = 0;
  std::set<std::string> funcIds_, funcNames_;
  std::set<std::string> keptIds_, keptNames_, removedIds_;
  std::vector<PageSizeAdd> pageAdds_;
};

}  // namespace

const char* ProblemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kMalformedLine:
      return "malformed-line";
    case ProblemKind::kMissingLine:
      return "missing-line";
    case ProblemKind::kWrongName:
      return "wrong-name";
    case ProblemKind::kDuplicateLine:
      return "duplicate-line";
    case ProblemKind::kDuplicateId:
      return "duplicate-id";
    case ProblemKind::kDuplicateName:
      return "duplicate-name";
    case ProblemKind::kOrphanLine:
      return "orphan-line";
    case ProblemKind::kMissingMediaFile:
      return "missing-media-file";
    case ProblemKind::kBadMediaFile:
      return "bad-media-file";
    case ProblemKind::kOrphanMediaFile:
      return "orphan-media-file";
    case ProblemKind::kDanglingSelection:
      return "dangling-selection";
    case ProblemKind::kTemporaryFile:
      return "temporary-file";
    case ProblemKind::kQueueMissing:
      return "queue-missing-page-size";
    case ProblemKind::kQueueDiffers:
      return "queue-wrong-page-size";
    case ProblemKind::kQueueUnknown:
      return "queue-unknown-page-size";
  }
  return "";
}

Diagnosis Diagnose(const ModelInventory& inventory, QueuePpd* queue) {
  Diagnosis diagnosis;
  Walk(inventory, queue, diagnosis).Run();
  return diagnosis;
}

std::string DescribeProblem(const Problem& problem) {
  std::string text = problem.place;
  if (problem.line > 0)
    text += ":" + std::to_string(problem.line);
  return text + ": " + problem.message + " [" + ProblemKindName(problem.kind) + "]";
}
