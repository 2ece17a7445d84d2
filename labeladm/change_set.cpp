#include "change_set.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "file_io.h"
#include "label_id.h"
#include "line_file.h"

namespace {

// A model tree without a customtape directory (the label tool never makes one) gets it, as
// the inf directory is, when a media command file is to be written: the rebuilt file of a
// format that had none has nowhere else to go. Its entry is made durable before any file in it;
// an empty directory is all that a refusal further on leaves of it.
bool MakeCustomtapeDirectory(const std::string& customtape, std::string* err) {
  struct stat inf {};
  const std::string parent = DirectoryOf(customtape);
  if (access(customtape.c_str(), F_OK) == 0 || errno != ENOENT)
    return true;  // there, or what is wrong with it shows on opening it
  if (stat(parent.c_str(), &inf) != 0 || mkdir(customtape.c_str(), inf.st_mode & 07777) != 0)
    return FileError(customtape, err);
  if (geteuid() == 0 && chown(customtape.c_str(), inf.st_uid, inf.st_gid) != 0)
    return FileError(customtape, err);
  UniqueFd dir(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || fsync(dir.get()) != 0 || !dir.Close())
    return FileError(parent, err);
  return true;
}

// Every file a change set writes, complete and durable under its temporary name before the
// queue or any file changes, so that what can fail mostly fails while nothing has changed.
struct PreparedFiles {
  std::deque<FileReplacer> media;    // FileReplacer cannot move, and a deque never moves it
  std::deque<FileReplacer> drivers;  // in the order they are renamed
  std::string customtape;
  UniqueFd customtapeDir;
};

// The media command files and the driver files are all written to their temporary files, and
// one syncfs makes them durable. Synced one by one, a hundred new files waited for a hundred
// journal commits, or on a file system without a journal for a hundred writes of the inode and
// the directory; starting all their writes before the first fsync saves the commits but each
// fsync still waits for a cache flush. syncfs waits once, also for whatever else the file system
// has to write, which on a print server is little (bench/README.md has the figures). The
// directories are opened before the first write, since syncfs reports the write-back errors met
// on the file system since its descriptor was opened (Linux 5.8 and later). Every file replaced
// or removed is checked to allow it (an immutable one does not).
bool PrepareFiles(const ModelInventory& inventory, const ChangeSet& changes,
                  const std::vector<std::string>& removals, PreparedFiles& prepared,
                  std::string* err) {
  const std::string inf = InfDirPath(inventory.modelDir);
  UniqueFd infDir(open(inf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!infDir.valid())
    return FileError(inf, err);
  if (!changes.mediaWrites.empty()) {
    prepared.customtape = CustomTapeDirPath(inventory.modelDir);
    if (!MakeCustomtapeDirectory(prepared.customtape, err))
      return false;
    prepared.customtapeDir = UniqueFd(
        open(prepared.customtape.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!prepared.customtapeDir.valid())
      return FileError(prepared.customtape, err);
  }
  auto write = [&](FileReplacer& out, const std::string& path, const std::string& bytes) {
    std::string reason;
    if (!CheckReplaceable(path, &reason)) {
      *err = reason;
      return false;
    }
    if (!out.Open(path))
      return FileError(path + std::string(kTempSuffix), err);
    if (!out.Write(bytes))
      return FileError(out.tempPath(), err);
    if (!out.CloseUnsynced())
      return FileError(out.path(), err);
    return true;
  };
  for (const auto& [name, bytes] : changes.mediaWrites) {
    FileReplacer& out = prepared.media.emplace_back();
    if (!write(out, MediaCommandFilePath(inventory.modelDir, name), bytes))
      return false;
  }
  for (DriverFile file : ChangedFiles(inventory, changes)) {
    const DriverText& text = inventory.files[Index(file)];
    if (!write(prepared.drivers.emplace_back(), text.path,
               ChangedContent(text, changes.files[Index(file)])))
      return false;
  }
  for (const std::string& path : removals) {
    std::string reason;
    if (!CheckReplaceable(path, &reason)) {
      *err = reason;
      return false;
    }
  }
  if (prepared.customtapeDir.valid() && syncfs(prepared.customtapeDir.get()) != 0)
    return FileError(prepared.customtape, err);
  if (!prepared.drivers.empty() && syncfs(infDir.get()) != 0)
    return FileError(inf, err);
  return true;
}

// Renames the prepared files into place and removes what goes. Safe because of the order,
// whatever fails or stops the run: a file is renamed only once its bytes are durable, so that a
// name, an old format's included, never stands for bytes that a crash could lose; the media
// command files' renames are durable before the first driver file that names one is replaced,
// and each driver file's rename before the next one's.
bool InstallFiles(PreparedFiles& prepared, const std::vector<std::string>& removals,
                  std::string* err) {
  for (FileReplacer& out : prepared.media) {
    if (!out.Install())
      return FileError(out.path(), err);
  }
  if (prepared.customtapeDir.valid() &&
      (fsync(prepared.customtapeDir.get()) != 0 || !prepared.customtapeDir.Close()))
    return FileError(prepared.customtape, err);
  for (FileReplacer& out : prepared.drivers) {
    if (!out.Install() || !SyncDirectory(DirectoryOf(out.path())))
      return FileError(out.path(), err);
  }
  return RemoveFilesDurably(removals, err);
}

}  // namespace

bool LockAndReadModel(const std::string& modelDir, ModelLock& lock, ModelInventory& inventory,
                      std::string* err) {
  if (!lock.Acquire(modelDir, kLabelAdmLock, err))
    return false;
  return ReadModelInventory(modelDir, inventory, err);
}

void DropLine(const DriverText& text, std::size_t index, FileChange& change) {
  if (LineContains(LineAt(text, index), kCustomTapeSection))
    change.lines[index] = std::string(kCustomTapeSection) + "\n";
  else
    change.lines[index] = std::nullopt;
}

void InsertAfterSection(const DriverText& func, std::string entries, FileChange& change) {
  if (LineCount(func) > 0) {
    const std::size_t last = LineCount(func) - 1;
    const auto edit = change.lines.find(last);
    const std::optional<std::string> line =
        edit != change.lines.end() ? edit->second : std::string(LineAt(func, last));
    if (line && LineContains(*line, kCustomTapeSection) && line->back() != '\n')
      change.lines[last] = *line + "\n";
  }
  change.rules.push_back(InsertAfterLinesWith(kCustomTapeSection, std::move(entries)));
}

std::string AfterLastLine(const DriverText& text) {
  return LineCount(text) > 0 && LineAt(text, LineCount(text) - 1).back() != '\n' ? "\n" : "";
}

void AddRemoval(const ModelInventory& inventory, const std::string& funcId,
                const std::string& paperId, ChangeSet& changes, const std::string& selection) {
  for (auto& [path, rule] : RemovalRewrites(inventory.modelDir, funcId, paperId, selection)) {
    for (DriverFile file : kDriverFiles) {
      if (inventory.files[Index(file)].path != path)
        continue;
      FileChange& change = changes.files[Index(file)];
      if (rule.action != LineAction::kDrop) {
        change.rules.push_back(rule);
        continue;
      }
      // The label tool drops every line that holds the identifier anywhere; a line that begins
      // with another identifier is that one's, whatever was run onto its end, and goes only
      // with it (a format repair puts back may own it).
      std::set<std::size_t> others;
      for (const TaggedLine& tagged : TaggedLines(inventory, file)) {
        if (tagged.id != rule.needle && IsLabelId(tagged.id))
          others.insert(tagged.line);
      }
      const DriverText& text = inventory.files[Index(file)];
      for (std::size_t i = 0; i < LineCount(text); ++i) {
        if (LineContains(LineAt(text, i), rule.needle) && others.count(i) == 0)
          DropLine(inventory.files[Index(file)], i, change);
      }
    }
  }
  // The settings tool reads a selection with its blanks taken out, so a line that the label
  // tool's rule misses for a blank inside the identifier still selects the format.
  const DriverText& settings = inventory.files[Index(DriverFile::kSettings)];
  for (const auto& [index, value] : inventory.mediaSizeLines) {
    if (value == paperId && !LineContains(LineAt(settings, index), paperId))
      changes.files[Index(DriverFile::kSettings)].lines[index] = selection;
  }
}

std::string ChangedContent(const DriverText& text, const FileChange& change) {
  if (change.content)
    return *change.content;
  std::string content;
  std::string kept;
  std::string next;
  for (std::size_t i = 0; i < LineCount(text); ++i) {
    auto edit = change.lines.find(i);
    if (edit == change.lines.end()) {
      kept = LineAt(text, i);
    } else if (edit->second) {
      kept = *edit->second;
    } else {
      continue;
    }
    // Each rule works on what the rules before it left of the line.
    for (const LineRule& rule : change.rules) {
      next.clear();
      EmitUnderRule(rule, kept, [&](std::string_view bytes) {
        next.append(bytes);
        return true;
      });
      kept.swap(next);
    }
    content += kept;
  }
  content += change.appended;
  return content;
}

std::vector<DriverFile> ChangedFiles(const ModelInventory& inventory, const ChangeSet& changes) {
  std::vector<DriverFile> changed;
  for (DriverFile file : kDriverFiles) {
    const FileChange& change = changes.files[Index(file)];
    if (change.empty())
      continue;
    const DriverText& text = inventory.files[Index(file)];
    if (ChangedContent(text, change) != text.bytes)
      changed.push_back(file);
  }
  return changed;
}

bool ApplyChangeSet(const ModelInventory& inventory, const ChangeSet& changes, QueuePpd* queue,
                    std::string* err) {
  // A directory where a file of the model should be is reported, never removed.
  std::vector<std::string> removals;
  for (const std::string& path : changes.removals) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      removals.push_back(path);
  }
  PreparedFiles prepared;
  if (!PrepareFiles(inventory, changes, removals, prepared, err))
    return false;
  bool sent = false;
  const std::string original = queue != nullptr ? queue->fetched : std::string();
  if (queue != nullptr && !SendQueueIfChanged(*queue, sent, err))
    return false;
  if (!InstallFiles(prepared, removals, err)) {
    std::string reason;
    if (sent) {
      *err += RestoreQueue(*queue, original, &reason)
                  ? "; the queue's PPD was put back as it was"
                  : "; the queue's PPD could not be put back: " + reason;
    }
    return false;
  }
  return true;
}
