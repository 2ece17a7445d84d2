// The tape list: the custom label formats (tapes) of a model's function-definition file, in
// file order, each name and each identifier at most once (the first tape wins). Sites keep some
// 100,000 formats and every usage listing shows them all, so the list keeps only their names:
// a tape's identifier is a place in the file it was read from, which the list keeps open, or in
// the list's own text block for a tape added from texts. The tapes of a file are checked for
// duplicates all together, once they are read; an index of names and identifiers, built when
// add_tape first needs it, answers the duplicate test one tape at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_array.h"
#include "duplicate_check.h"
#include "file_io.h"
#include "zeroed_memory.h"

// A name or identifier kept in the list has at most 32 characters.
inline constexpr std::size_t kTapeTextSize = 33;

// One tape's texts, copied out of the list.
struct TapeEntry {
  char szName[kTapeTextSize];
  char szId[kTapeTextSize];
};

struct TapeList {
  std::int32_t nCount = 0;
  std::int32_t nSelect = -1;  // index of the tape selected as media size, or -1

  // The function-definition file the tapes were read from, and its path for messages.
  UniqueFd source;
  std::string sourcePath;
  // The tapes added from texts, "<identifier>/<name>" each, as a label entry stands in the file.
  std::string texts;
  // Each tape's name and where its identifier is, in list order: for most label entry lines
  // one byte besides the name (tape_list.cpp).
  ByteArray places;
  // Where the last tape from the file and from the texts end: the next place counts from there.
  std::uint64_t fileEnd = 0;
  std::uint64_t textEnd = 0;
  // Open-addressing index over the names and the identifiers of the first `nIndexed` tapes.
  ZeroedMemory slots;
  std::size_t slotCount = 0;
  std::int32_t nIndexed = 0;
};

// A result of the operations below: the list's file could not be read (errno set).
inline constexpr int kTapeReadFailure = -2;

// Appends a tape; the new count, the unchanged count for a duplicate name or identifier, or -1
// for a name or identifier longer than 32 characters or a failed allocation, kTapeReadFailure
// when the texts of the file's tapes are needed and cannot be read (the list then unchanged).
int add_tape(TapeList* list, const char* name, const char* id);

// How many tapes a function-definition file of `bytes` bytes can hold at most.
std::size_t TapesAtMost(std::uint64_t bytes);

// Makes `fd`, the file at `path` of `bytes` bytes, the list's source. A list reads at most one
// file.
void SetTapeSource(TapeList* list, UniqueFd fd, const std::string& path, std::uint64_t bytes);

// The label entries of the source file go to the list through a batch, in file order. A file
// rarely holds a duplicate, so the batch keeps only the hashes of the names and identifiers it
// takes and compares them all at once when it is flushed; only when two are equal, or the list
// held tapes before, are the entries added one by one as add_tape would add them. At 100,000
// tapes an index filled in file order would spend most of a load waiting for memory.
class TapeBatch {
 public:
  // `expectedTapes` sizes the batch's memory, of which only what the entries need is touched;
  // more entries make it grow.
  explicit TapeBatch(TapeList* list, std::size_t expectedTapes = 0);
  // Entries taken since the last Flush are dropped.
  ~TapeBatch();
  TapeBatch(const TapeBatch&) = delete;
  TapeBatch& operator=(const TapeBatch&) = delete;

  // Takes the entry whose identifier begins at `position` of the source file, its name
  // following after the "/"; positions never go back. Entries with a text longer than 32
  // characters are skipped. False (errno set) when memory runs out or the file is too large to
  // be indexed (EFBIG); the entries taken since the last Flush are then dropped.
  bool Add(std::string_view name, std::string_view id, std::uint64_t position);
  // Adds the entries taken since the last Flush as add_tape would add them, in order. False
  // (errno set) when a tape cannot be read back for the duplicate test or memory runs out; the
  // entries before the one that failed are added.
  bool Flush();

 private:
  void Start();
  void Drop();
  bool Fail(int error);

  TapeList* list_;
  DuplicateCheck hashes_;
  std::int32_t taken_ = 0;
  // The list as it was before the entries taken since the last Flush.
  std::int32_t startCount_ = 0;
  std::size_t startPlaces_ = 0;
  std::uint64_t startFileEnd_ = 0;
};

// The index of the tape with this name, or with this identifier; -1 when there is none;
// kTapeReadFailure.
int FindTapeByName(const TapeList& list, std::string_view name);
int FindTapeById(const TapeList& list, std::string_view id);

// Copies the texts of tape `index` (0 <= index < nCount). False (errno set) when the file
// cannot be read.
bool GetTape(const TapeList& list, int index, TapeEntry* tape);

// A position in the list's places, and where the tapes before it end, which the next place
// counts from.
struct TapeCursor {
  std::size_t offset = 0;
  std::uint64_t fileEnd = 0;
  std::uint64_t textEnd = 0;
};

// Walks the tapes in list order, reading the identifiers from their file in large blocks. The
// list must not change during a walk.
class TapeReader {
 public:
  explicit TapeReader(const TapeList& list);
  // Walks the places in `places` from `from` instead: tapes taken from the list's file that are
  // not in its places yet.
  TapeReader(const TapeList& list, const ByteArray& places, TapeCursor from);

  // 1 with the next tape's name and, unless `id` is null, its identifier (views valid until the
  // next call), 0 after the last tape, -1 (errno set) when the file cannot be read.
  int Next(std::string_view* name, std::string_view* id);

 private:
  // The `length` bytes at `position` of the file, through the block.
  int ReadId(std::uint64_t position, std::size_t length, std::string_view* id);

  const TapeList& list_;
  const ByteArray& places_;
  TapeCursor cursor_;
  std::string block_;
  std::uint64_t blockPosition_ = 0;
  std::size_t blockLength_ = 0;
};
