// The changes one run makes to a model, gathered before any is made and then carried out in one
// go under the model's lock: each driver file is replaced at most once (its new content built
// from the lines the inventory read, through ReplaceFile), media command files are written or
// removed, and the queue's PPD, edited in memory, is sent back once, first, and only when it
// changed, so that a server that refuses leaves every file as it was.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "line_file.h"
#include "model_inventory.h"
#include "model_lock.h"
#include "queue_ppd.h"
#include "removal_rewrites.h"

// What becomes of one driver file.
struct FileChange {
  // Lines by index into the inventory's lines: a replacement, or nothing to drop the line.
  std::map<std::size_t, std::optional<std::string>> lines;
  // The label tool's rules (line_file.h), applied in order to every line that stays.
  std::vector<LineRule> rules;
  std::string appended;  // after the last byte, as the label tool appends
  // The file's whole new content, in place of the changes above: the settings file as the
  // settings tool's writer writes it.
  std::optional<std::string> content;

  bool empty() const {
    return lines.empty() && rules.empty() && appended.empty() && !content.has_value();
  }
};

struct ChangeSet {
  std::array<FileChange, kDriverFileCount> files;
  // Media command files to write, by label format name, with their 132 bytes.
  std::vector<std::pair<std::string, std::string>> mediaWrites;
  // Files to remove (full paths): media command files and leftover temporary files.
  std::vector<std::string> removals;
};

// Takes the model's lock and reads its files. False with the reason in *err when the model's
// directory cannot be locked or a file cannot be read.
bool LockAndReadModel(const std::string& modelDir, ModelLock& lock, ModelInventory& inventory,
                      std::string* err);

// Drops line `index` of a driver file from `change`; a line that holds the "[CustomTape]" section
// keeps the section, whatever was run onto it: the entries that stay, and those a run adds after
// it, need it.
void DropLine(const DriverText& text, std::size_t index, FileChange& change);

// Puts `entries` right after every line that holds the "[CustomTape]" section, as the label tool
// does; a section line that ends the file without a line end gets one first, so that the
// entries begin lines of their own.
void InsertAfterSection(const DriverText& func, std::string entries, FileChange& change);

// What a line appended to a driver file needs first: a line end when the file's last line has
// none, which the appended line would otherwise continue.
std::string AfterLastLine(const DriverText& text);

// Adds the label tool's removal of a format (removal_rewrites.h, `selection` as there) to the
// changes of the driver files, but for the lines that begin with another identifier; a
// selection of it with blanks inside the identifier goes to `selection` too.
void AddRemoval(const ModelInventory& inventory, const std::string& funcId,
                const std::string& paperId, ChangeSet& changes,
                const std::string& selection = kMediaSizeResetLine);

// The new content of one driver file under its change.
std::string ChangedContent(const DriverText& text, const FileChange& change);

// The driver files the change set replaces, in the order it replaces them.
std::vector<DriverFile> ChangedFiles(const ModelInventory& inventory, const ChangeSet& changes);

// Carries out the change set on the model the inventory was read from (its lock held). First
// every new file (media command files and driver files) is written and made durable under its
// temporary name, and every file to replace or remove is checked to allow it; a failure there
// changes nothing. Then the PPD goes (when `queue` is given and its text changed), then the
// media command files are renamed into place, the driver files in the removal's order (the
// function-definition file first, the paper information file last), then the removals, made
// durable before it returns. Stops at the first failure, with *err naming the file or the server
// and the reason; a failure after the PPD went sends the PPD the run read back (while the server's
// is the one sent), and says whether it could; the files renamed before the failure stay.
bool ApplyChangeSet(const ModelInventory& inventory, const ChangeSet& changes, QueuePpd* queue,
                    std::string* err);
