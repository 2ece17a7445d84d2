#include "tape_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

#include "require.h"

namespace {

// Where a tape's texts are: the identifier at `position` of the source file or of the text
// block, the name after it and a "/".
struct Place {
  std::uint64_t position = 0;
  std::uint8_t idLength = 0;
  std::uint8_t nameLength = 0;
  bool inTexts = false;

  std::uint64_t namePosition() const { return position + idLength + 1U; }
  bool operator==(const Place& other) const {
    return position == other.position && inTexts == other.inTexts;
  }
};

// A place in `places` is a variable-length number, the distance from the previous place of the
// same kind shifted left by one with the low bit set for the text block, then the identifier's
// and the name's lengths as one byte each: three bytes for a typical label entry line.
void AppendPlace(std::vector<unsigned char>& places, std::uint64_t distance, const Place& place) {
  std::uint64_t value = (distance << 1) | (place.inTexts ? 1U : 0U);
  while (value >= 0x80) {
    places.push_back(static_cast<unsigned char>(value | 0x80));
    value >>= 7;
  }
  places.push_back(static_cast<unsigned char>(value));
  places.push_back(place.idLength);
  places.push_back(place.nameLength);
}

bool NextPlace(const std::vector<unsigned char>& places, TapeCursor* cursor, Place* place) {
  std::size_t offset = cursor->offset;
  if (offset >= places.size())
    return false;
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    unsigned char byte = places[offset++];
    value |= std::uint64_t{byte & 0x7FU} << shift;
    if ((byte & 0x80U) == 0)
      break;
  }
  place->inTexts = (value & 1U) != 0;
  std::uint64_t& last = place->inTexts ? cursor->textPlace : cursor->filePlace;
  last += value >> 1;
  place->position = last;
  place->idLength = places[offset];
  place->nameLength = places[offset + 1];
  cursor->offset = offset + 2;
  return true;
}

// An index slot holds a tape's place and 14 bits of the key's hash, so that a probe reads a text
// back only when those bits agree (one probe in 16,384 for different texts):
// bit 63 in use, 62 text block, 48-61 hash bits, 42-47 identifier length, 36-41 name length,
// 0-35 position.
constexpr std::uint64_t kSlotUsed = std::uint64_t{1} << 63;
constexpr std::uint64_t kSlotInTexts = std::uint64_t{1} << 62;
constexpr int kTagShift = 48;
constexpr std::uint64_t kTagMask = 0x3FFF;
constexpr std::uint64_t kPositionLimit = std::uint64_t{1} << 36;

std::uint64_t Tag(std::uint64_t hash) {
  return hash >> 50;
}

std::uint64_t PackSlot(const Place& place, std::uint64_t hash) {
  return kSlotUsed | (place.inTexts ? kSlotInTexts : 0) | (Tag(hash) << kTagShift) |
         (std::uint64_t{place.idLength} << 42) | (std::uint64_t{place.nameLength} << 36) |
         place.position;
}

Place UnpackSlot(std::uint64_t slot) {
  Place place;
  place.inTexts = (slot & kSlotInTexts) != 0;
  place.idLength = static_cast<std::uint8_t>((slot >> 42) & 0x3F);
  place.nameLength = static_cast<std::uint8_t>((slot >> 36) & 0x3F);
  place.position = slot & (kPositionLimit - 1);
  return place;
}

enum class Key { kName, kId };

// Names and identifiers are short: eight bytes at a time, then a full mix of the result.
std::uint64_t HashText(std::string_view text, Key key) {
  std::uint64_t hash = (key == Key::kName ? 0x9E3779B97F4A7C15U : 0xC2B2AE3D27D4EB4FU) ^
                       (text.size() * 0xFF51AFD7ED558CCDU);
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9U;
    hash ^= hash >> 31;
  };
  const char* data = text.data();
  std::size_t size = text.size();
  std::uint64_t word = 0;
  if (size >= sizeof word) {
    std::size_t at = 0;
    for (; at + sizeof word < size; at += sizeof word) {
      memcpy(&word, data + at, sizeof word);
      mix(word);
    }
    // The last eight bytes, overlapping the word before when the size is no multiple of eight;
    // the size is in the hash already.
    memcpy(&word, data + size - sizeof word, sizeof word);
    mix(word);
  } else {
    for (std::size_t i = 0; i < size; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
    mix(word);
  }
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53U;
  hash ^= hash >> 33;
  return hash;
}

std::uint64_t* Slots(const TapeList& list) {
  return static_cast<std::uint64_t*>(list.slots.data());
}

// Reads exactly `length` bytes at `position` of the source file; false (errno set) when it
// cannot, a file cut short since it was read included.
bool ReadAt(const TapeList& list, std::uint64_t position, char* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t got = pread(list.source.get(), buffer + done, length - done,
                        static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      if (got == 0)
        errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Whether the tape at `place` has `text` as its name or identifier: 1 yes, 0 no, -1 (errno set)
// when the file cannot be read.
int HasText(const TapeList& list, const Place& place, Key key, std::string_view text) {
  std::size_t length = key == Key::kName ? place.nameLength : place.idLength;
  if (length != text.size())
    return 0;
  std::uint64_t position = key == Key::kName ? place.namePosition() : place.position;
  if (place.inTexts)
    return list.texts.compare(position, length, text) == 0 ? 1 : 0;
  char stored[kTapeTextSize];
  if (!ReadAt(list, position, stored, length))
    return -1;
  return memcmp(stored, text.data(), length) == 0 ? 1 : 0;
}

// The place of the tape whose name (or identifier) is `text`: 1 found, 0 none (with the free
// slot where the text belongs in *freeSlot), -1 (errno set).
inline int Probe(const TapeList& list, Key key, std::string_view text, std::uint64_t hash,
                 Place* found, std::size_t* freeSlot) {
  if (list.slotCount == 0)
    return 0;
  const std::uint64_t* slots = Slots(list);
  std::size_t mask = list.slotCount - 1;
  std::uint64_t tag = Tag(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::uint64_t slot = slots[i];
    if (slot == 0) {
      *freeSlot = i;
      return 0;
    }
    if (((slot >> kTagShift) & kTagMask) != tag)
      continue;
    Place place = UnpackSlot(slot);
    int same = HasText(list, place, key, text);
    if (same != 0) {
      *found = place;
      return same;
    }
  }
}

// Puts the key into the first free slot from `start` (its home, or a free slot that a probe
// for it found).
void Insert(std::uint64_t* slots, std::size_t slotCount, const Place& place, std::uint64_t hash,
            std::size_t start) {
  std::size_t mask = slotCount - 1;
  std::size_t i = start & mask;
  while (slots[i] != 0)
    i = (i + 1) & mask;
  slots[i] = PackSlot(place, hash);
}

// The index is at most 85% full: a probe for a text that is not there then reads some 22 slots
// of one or two cache lines.
bool Crowded(std::size_t keys, std::size_t slotCount) {
  return keys * 20 > slotCount * 17;
}

std::size_t SlotsFor(std::size_t keys) {
  std::size_t count = 64;
  while (Crowded(keys, count))
    count *= 2;
  return count;
}

// Rebuilds the index with `slotCount` slots; the texts of the tapes are read back in list
// order. 0, -1 (errno set) when the memory cannot be had, kTapeReadFailure.
int Rebuild(TapeList* list, std::size_t slotCount) {
  ZeroedMemory memory;
  if (!memory.Allocate(slotCount * sizeof(std::uint64_t)))
    return -1;
  auto* slots = static_cast<std::uint64_t*>(memory.data());
  TapeReader reader(*list);
  TapeCursor cursor;
  Place place;
  while (NextPlace(list->places, &cursor, &place)) {
    std::string_view name;
    std::string_view id;
    if (reader.Next(&name, &id) != 1)
      return kTapeReadFailure;
    std::uint64_t nameHash = HashText(name, Key::kName);
    std::uint64_t idHash = HashText(id, Key::kId);
    Insert(slots, slotCount, place, nameHash, nameHash);
    Insert(slots, slotCount, place, idHash, idHash);
  }
  list->slots = std::move(memory);
  list->slotCount = slotCount;
  return 0;
}

bool TooLong(std::string_view name, std::string_view id) {
  return name.size() >= kTapeTextSize || id.size() >= kTapeTextSize;
}

// add_tape for texts that are not too long, at `place`, with their hashes.
int AddTape(TapeList* list, std::string_view name, std::string_view id, Place place,
            std::uint64_t nameHash, std::uint64_t idHash) {
  place.idLength = static_cast<std::uint8_t>(id.size());
  place.nameLength = static_cast<std::uint8_t>(name.size());
  Place found;
  std::size_t nameSlot = nameHash;
  std::size_t idSlot = idHash;
  int byName = Probe(*list, Key::kName, name, nameHash, &found, &nameSlot);
  int byId = byName == 0 ? Probe(*list, Key::kId, id, idHash, &found, &idSlot) : 0;
  if (byName < 0 || byId < 0)
    return kTapeReadFailure;
  if (byName > 0 || byId > 0)
    return list->nCount;
  // Everything that can fail comes before the list changes, so that a failure leaves it as it
  // was.
  if (list->slotCount == 0 || Crowded(list->slotsUsed + 2, list->slotCount)) {
    std::size_t count = std::max(SlotsFor(list->slotsUsed + 2), list->slotCount * 2);
    if (int rebuilt = Rebuild(list, count); rebuilt != 0)
      return rebuilt;
    nameSlot = nameHash;
    idSlot = idHash;
  }
  std::uint64_t& last = place.inTexts ? list->lastTextPlace : list->lastFilePlace;
  std::size_t placesSize = list->places.size();
  std::size_t textsSize = list->texts.size();
  try {
    if (place.inTexts) {
      list->texts.append(id);
      list->texts.push_back('/');
      list->texts.append(name);
    }
    AppendPlace(list->places, place.position - last, place);
  } catch (const std::bad_alloc&) {
    list->places.resize(placesSize);
    list->texts.resize(textsSize);
    return -1;
  }
  last = place.position;
  // The name may have taken the slot found for the identifier; Insert then goes on from there.
  Insert(Slots(*list), list->slotCount, place, nameHash, nameSlot);
  Insert(Slots(*list), list->slotCount, place, idHash, idSlot);
  list->slotsUsed += 2;
  return ++list->nCount;
}

// The index in list order of the tape at `place`.
int IndexOf(const TapeList& list, const Place& place) {
  TapeCursor cursor;
  Place at;
  for (int index = 0; NextPlace(list.places, &cursor, &at); ++index) {
    if (at == place)
      return index;
  }
  return -1;
}

int FindTape(const TapeList& list, Key key, std::string_view text) {
  if (text.size() >= kTapeTextSize)
    return -1;
  Place found;
  std::size_t freeSlot = 0;
  int got = Probe(list, key, text, HashText(text, key), &found, &freeSlot);
  if (got < 0)
    return kTapeReadFailure;
  return got == 0 ? -1 : IndexOf(list, found);
}

}  // namespace

int add_tape(TapeList* list, const char* name, const char* id) {
  std::string_view nameText = name;
  std::string_view idText = id;
  if (TooLong(nameText, idText))
    return -1;
  Place place;
  place.inTexts = true;
  place.position = list->texts.size();
  return AddTape(list, nameText, idText, place, HashText(nameText, Key::kName),
                 HashText(idText, Key::kId));
}

void SetTapeSource(TapeList* list, UniqueFd fd, const std::string& path, std::uint64_t bytes) {
  VN_REQUIRE(!list->source.valid());
  list->source = std::move(fd);
  list->sourcePath = path;
  // A label entry line is typically some 40 bytes: an identifier, "/", a name of 20-odd
  // characters. A file of shorter lines makes the index grow once or twice.
  constexpr std::uint64_t kTypicalEntryLine = 40;
  // Two keys a tape; the places take three bytes a tape.
  std::uint64_t tapes = bytes / kTypicalEntryLine;
  std::size_t wanted = SlotsFor(list->slotsUsed + static_cast<std::size_t>(tapes) * 2);
  // Only a saving: without it the index grows as the tapes come.
  if (wanted > list->slotCount)
    Rebuild(list, wanted);
  try {
    list->places.reserve(list->places.size() + static_cast<std::size_t>(tapes) * 3);
  } catch (const std::exception&) {
  }
}

bool TapeBatch::Add(std::string_view name, std::string_view id, std::uint64_t position) {
  if (TooLong(name, id))
    return true;
  // The index keeps 36 bits of a position: 64 GiB.
  if (position + kTapeTextSize * 2 >= kPositionLimit) {
    errno = EFBIG;
    return false;
  }
  if (count_ == entries_.size() && !Flush())
    return false;
  Entry& entry = entries_[count_++];
  entry.position = position;
  entry.nameLength = static_cast<std::uint8_t>(name.size());
  entry.idLength = static_cast<std::uint8_t>(id.size());
  memcpy(entry.name, name.data(), name.size());
  memcpy(entry.id, id.data(), id.size());
  entry.nameHash = HashText(name, Key::kName);
  entry.idHash = HashText(id, Key::kId);
  if (list_->slotCount > 0) {
    const std::uint64_t* slots = Slots(*list_);
    std::size_t mask = list_->slotCount - 1;
    __builtin_prefetch(&slots[entry.nameHash & mask]);
    __builtin_prefetch(&slots[entry.idHash & mask]);
  }
  return true;
}

bool TapeBatch::Flush() {
  std::size_t count = count_;
  count_ = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    Place place;
    place.position = entry.position;
    if (AddTape(list_, std::string_view(entry.name, entry.nameLength),
                std::string_view(entry.id, entry.idLength), place, entry.nameHash,
                entry.idHash) == kTapeReadFailure)
      return false;
  }
  return true;
}

int FindTapeByName(const TapeList& list, std::string_view name) {
  return FindTape(list, Key::kName, name);
}

int FindTapeById(const TapeList& list, std::string_view id) {
  return FindTape(list, Key::kId, id);
}

bool GetTape(const TapeList& list, int index, TapeEntry* tape) {
  VN_REQUIRE(index >= 0 && index < list.nCount);
  TapeCursor cursor;
  Place place;
  for (int i = 0; i <= index; ++i)
    NextPlace(list.places, &cursor, &place);
  char line[kTapeTextSize * 2];
  std::size_t length = place.idLength + 1U + place.nameLength;
  if (place.inTexts) {
    list.texts.copy(line, length, place.position);
  } else if (!ReadAt(list, place.position, line, length)) {
    return false;
  }
  memcpy(tape->szId, line, place.idLength);
  tape->szId[place.idLength] = '\0';
  memcpy(tape->szName, line + place.idLength + 1, place.nameLength);
  tape->szName[place.nameLength] = '\0';
  return true;
}

TapeReader::TapeReader(const TapeList& list) : list_(list) {}

int TapeReader::Next(std::string_view* name, std::string_view* id) {
  Place place;
  if (!NextPlace(list_.places, &cursor_, &place))
    return 0;
  const char* line = nullptr;
  std::size_t length = place.idLength + 1U + place.nameLength;
  if (place.inTexts) {
    line = list_.texts.data() + place.position;
  } else {
    if (place.position < blockPosition_ ||
        place.position + length > blockPosition_ + blockLength_) {
      constexpr std::size_t kBlockSize = 64 * 1024;
      if (block_.size() < kBlockSize)
        block_.resize(kBlockSize);
      blockPosition_ = place.position;
      blockLength_ = 0;
      for (;;) {
        ssize_t got = pread(list_.source.get(), &block_[blockLength_],
                            block_.size() - blockLength_,
                            static_cast<off_t>(blockPosition_ + blockLength_));
        if (got < 0 && errno == EINTR)
          continue;
        if (got < 0)
          return -1;
        blockLength_ += static_cast<std::size_t>(got);
        if (blockLength_ >= length)
          break;
        // The file was cut short since it was read.
        if (got == 0) {
          errno = EIO;
          return -1;
        }
      }
    }
    line = block_.data() + (place.position - blockPosition_);
  }
  *id = std::string_view(line, place.idLength);
  *name = std::string_view(line + place.idLength + 1, place.nameLength);
  return 1;
}
