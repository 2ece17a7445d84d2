// The tape list: the custom label formats (tapes) of a model's function-definition file, in
// file order, each name and each identifier at most once (the first tape wins). Sites keep some
// 100,000 formats and every usage listing shows them all, so the list holds no copy of their
// texts: a tape is a place in the file it was read from, which the list keeps open, or in the
// list's own text block for a tape added from texts. An index of names and identifiers answers
// the duplicate test; it is sized from the file and grows when it must.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // Where each tape is, in list order: a few bytes a tape (tape_list.cpp).
  std::vector<unsigned char> places;
  std::uint64_t lastFilePlace = 0;
  std::uint64_t lastTextPlace = 0;
  // Open-addressing index over the names and the identifiers.
  ZeroedMemory slots;
  std::size_t slotCount = 0;
  std::size_t slotsUsed = 0;
};

// Appends a tape; the new count, the unchanged count for a duplicate name or identifier, or -1
// for a name or identifier longer than 32 characters or a failed allocation (the list then
// unchanged).
int add_tape(TapeList* list, const char* name, const char* id);

// A result of the operations below: the list's file could not be read (errno set).
inline constexpr int kTapeReadFailure = -2;

// Makes `fd`, the file at `path` of `bytes` bytes, the list's source; the index is sized for as
// many tapes as such a file usually holds. A list reads at most one file.
void SetTapeSource(TapeList* list, UniqueFd fd, const std::string& path, std::uint64_t bytes);

// The label entries of the source file go to the list through a batch, in file order, a few
// dozen at a time: the index slots they need are then fetched from memory together rather than
// one after the other, which at 100,000 tapes is most of the time a load takes.
class TapeBatch {
 public:
  explicit TapeBatch(TapeList* list) : list_(list) {}

  // Takes the entry whose identifier begins at `position` of the source file, its name
  // following after the "/". By the next Flush at the latest it is added as add_tape would add
  // it. False (errno set) when an earlier tape cannot be read back for the duplicate test, or
  // the file is too large to be indexed (EFBIG).
  bool Add(std::string_view name, std::string_view id, std::uint64_t position);
  // Adds the entries taken so far; false as for Add.
  bool Flush();

 private:
  struct Entry {
    std::uint64_t position;
    std::uint64_t nameHash;
    std::uint64_t idHash;
    std::uint8_t nameLength;
    std::uint8_t idLength;
    char name[kTapeTextSize];
    char id[kTapeTextSize];
  };

  TapeList* list_;
  std::array<Entry, 32> entries_;
  std::size_t count_ = 0;
};

// The index of the tape with this name, or with this identifier; -1 when there is none;
// kTapeReadFailure.
int FindTapeByName(const TapeList& list, std::string_view name);
int FindTapeById(const TapeList& list, std::string_view id);

// Copies the texts of tape `index` (0 <= index < nCount). False (errno set) when the file
// cannot be read.
bool GetTape(const TapeList& list, int index, TapeEntry* tape);

// A position in the list's places, and the places before it that each next one counts from.
struct TapeCursor {
  std::size_t offset = 0;
  std::uint64_t filePlace = 0;
  std::uint64_t textPlace = 0;
};

// Walks the tapes in list order, reading their file in large blocks.
class TapeReader {
 public:
  explicit TapeReader(const TapeList& list);

  // 1 with the next tape's name and identifier (views valid until the next call), 0 after the
  // last tape, -1 (errno set) when the file cannot be read.
  int Next(std::string_view* name, std::string_view* id);

 private:
  const TapeList& list_;
  TapeCursor cursor_;
  std::string block_;
  std::uint64_t blockPosition_ = 0;
  std::size_t blockLength_ = 0;
};
