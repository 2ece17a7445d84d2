#include "change_set.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "driver_paths.h"
#include "file_io.h"

namespace {

bool Fail(std::string& error, const std::string& path, int code) {
  error = path + ": " + std::strerror(code);
  return false;
}

// With `syncDirectory` false, the caller makes the rename durable.
bool ReplaceFile(const std::string& path, const std::string& content, ReplacedMode mode,
                 bool syncDirectory, std::string& error) {
  FileReplacer out(mode);
  if (!out.Open(path))
    return Fail(error, path + std::string(kTempSuffix), errno);
  if (!out.Write(content))
    return Fail(error, out.tempPath(), errno);
  if (!(syncDirectory ? out.Commit() : out.CommitWithoutDirectorySync()))
    return Fail(error, path, errno);
  return true;
}

}  // namespace

bool LockAndReadModel(const std::string& modelDir, ModelLock& lock, ModelInventory& inventory,
                      std::string& error) {
  const std::string inf = InfDirPath(modelDir);
  if (!lock.Acquire(inf))
    return Fail(error, inf, errno);
  return ReadModelInventory(modelDir, inventory, error);
}

std::string ChangedContent(const DriverText& text, const FileChange& change) {
  std::string content;
  std::string kept;
  std::string next;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    auto edit = change.lines.find(i);
    if (edit == change.lines.end()) {
      kept = text.lines[i];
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
    std::string original;
    for (const std::string& line : text.lines)
      original += line;
    if (ChangedContent(text, change) != original)
      changed.push_back(file);
  }
  return changed;
}

bool ApplyChangeSet(const ModelInventory& inventory, const ChangeSet& changes, QueuePpd* queue,
                    std::string& error) {
  if (queue != nullptr) {
    bool sent = false;
    if (!SendQueueIfChanged(*queue, sent, error))
      return false;
  }
  // The media command files are durable before a driver line names them; their directory is
  // synced once for all of them (a hundred new formats would otherwise wait for a hundred
  // directory syncs).
  for (const auto& [name, bytes] : changes.mediaWrites) {
    if (!ReplaceFile(MediaCommandFilePath(inventory.modelDir, name), bytes,
                     ReplacedMode::kAsCreated, false, error))
      return false;
  }
  if (!changes.mediaWrites.empty()) {
    const std::string customtape =
        DirectoryOf(MediaCommandFilePath(inventory.modelDir, changes.mediaWrites.front().first));
    if (!SyncDirectory(customtape))
      return Fail(error, customtape, errno);
  }
  for (DriverFile file : ChangedFiles(inventory, changes)) {
    const DriverText& text = inventory.files[Index(file)];
    if (!ReplaceFile(text.path, ChangedContent(text, changes.files[Index(file)]),
                     ReplacedMode::kShared, true, error))
      return false;
  }
  for (const std::string& path : changes.removals) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
      return Fail(error, path, errno);
  }
  return true;
}
