#include "tape_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "byte_array.h"
#include "label_id.h"
#include "require.h"
#include "short_copy.h"

namespace {

// Where a tape's texts are: the identifier at `position` of the source file or of the text
// block, the name after it and a "/". A place read from the list's places has the name there too.
struct Place {
  std::uint64_t position = 0;
  std::uint8_t idLength = 0;
  std::uint8_t nameLength = 0;
  bool inTexts = false;
  const unsigned char* name = nullptr;

  std::uint64_t namePosition() const { return position + idLength + 1U; }
  std::uint64_t end() const { return position + idLength + 1U + nameLength; }
  std::string_view Name() const {
    return std::string_view(reinterpret_cast<const char*>(name), nameLength);
  }
};

// A tape's place in `places` is a header, then the name. A label entry line of the file, the
// line after the one before, has a one-byte header: 0x80 | (newline bytes - 1) << 6 | name
// length. Any other header is a zero byte, then a variable-length number, the distance from
// where the previous tape of the same kind ends shifted left by one with the low bit set for
// the text block, then the identifier's and the name's lengths as one byte each. False (errno
// set, nothing changed) when memory runs out.
inline bool AppendPlace(ByteArray& places, const Place& place, std::string_view name,
                        std::uint64_t* end) {
  std::uint64_t distance = place.position - *end;
  if (!place.inTexts && place.idLength == kLabelIdLength && (distance == 1 || distance == 2)) {
    unsigned char* at = places.Extend(1 + name.size());
    if (at == nullptr)
      return false;
    at[0] = static_cast<unsigned char>(0x80 | (distance - 1) << 6 | place.nameLength);
    CopyShort(at + 1, name);
  } else {
    unsigned char header[16];
    std::size_t count = 0;
    header[count++] = 0;
    std::uint64_t value = (distance << 1) | (place.inTexts ? 1U : 0U);
    while (value >= 0x80) {
      header[count++] = static_cast<unsigned char>(value | 0x80);
      value >>= 7;
    }
    header[count++] = static_cast<unsigned char>(value);
    header[count++] = place.idLength;
    header[count++] = place.nameLength;
    unsigned char* at = places.Extend(count + name.size());
    if (at == nullptr)
      return false;
    memcpy(at, header, count);
    CopyShort(at + count, name);
  }
  *end = place.end();
  return true;
}

// The place after a zero byte (see AppendPlace).
bool NextGeneralPlace(const ByteArray& places, TapeCursor* cursor, Place* place) {
  std::size_t offset = cursor->offset + 1;
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    unsigned char byte = places[offset++];
    value |= std::uint64_t{byte & 0x7FU} << shift;
    if ((byte & 0x80U) == 0)
      break;
  }
  place->inTexts = (value & 1U) != 0;
  std::uint64_t& end = place->inTexts ? cursor->textEnd : cursor->fileEnd;
  place->position = end + (value >> 1);
  place->idLength = places[offset];
  place->nameLength = places[offset + 1];
  offset += 2;
  place->name = places.data() + offset;
  cursor->offset = offset + place->nameLength;
  end = place->end();
  return true;
}

// The place at the cursor, which moves past it; false after the last. A label entry line's
// one-byte header is read here, inline, since every walk reads one for each tape.
inline bool NextPlace(const ByteArray& places, TapeCursor* cursor, Place* place) {
  std::size_t offset = cursor->offset;
  if (offset >= places.size())
    return false;
  unsigned char first = places[offset];
  if ((first & 0x80U) == 0)
    return NextGeneralPlace(places, cursor, place);
  place->inTexts = false;
  place->position = cursor->fileEnd + 1 + ((first >> 6) & 1U);
  place->idLength = static_cast<std::uint8_t>(kLabelIdLength);
  place->nameLength = first & 0x3FU;
  place->name = places.data() + offset + 1;
  cursor->offset = offset + 1 + place->nameLength;
  cursor->fileEnd = place->end();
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

// The high and the low half of a full 64-bit product, folded: one multiplication mixes 128
// bits of input.
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
  unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

inline std::uint64_t Load8(const char* data) {
  std::uint64_t word;
  memcpy(&word, data, sizeof word);
  return word;
}

inline std::uint64_t Load4(const char* data) {
  std::uint32_t word;
  memcpy(&word, data, sizeof word);
  return word;
}

// Names and identifiers are short: up to 16 bytes are read as two words that may overlap, and
// a longer text 16 bytes at a time before its last 16; the size is in the hash.
inline std::uint64_t HashText(std::string_view text, Key key) {
  constexpr std::uint64_t kOdd = 0xA0761D6478BD642FU;
  constexpr std::uint64_t kMix = 0xE7037ED1A0B428DBU;
  std::uint64_t seed = (key == Key::kName ? 0x9E3779B97F4A7C15U : 0xC2B2AE3D27D4EB4FU) ^
                       (text.size() * kOdd);
  const char* data = text.data();
  std::size_t size = text.size();
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (size > 16) {
    for (; size > 16; size -= 16, data += 16)
      seed = Fold(Load8(data) ^ kMix, Load8(data + 8) ^ seed);
    a = Load8(data + size - 16);
    b = Load8(data + size - 8);
  } else if (size >= 8) {
    a = Load8(data);
    b = Load8(data + size - 8);
  } else if (size >= 4) {
    a = Load4(data);
    b = Load4(data + size - 4);
  } else if (size > 0) {
    a = (std::uint64_t{static_cast<unsigned char>(data[0])} << 16) |
        (std::uint64_t{static_cast<unsigned char>(data[size / 2])} << 8) |
        static_cast<unsigned char>(data[size - 1]);
  }
  return Fold(kOdd ^ text.size(), Fold(a ^ kMix, b ^ seed));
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

// Whether a tape of the index has `text` as its name (or identifier): 1 yes, 0 no (with the
// free slot where the text belongs in *freeSlot), -1 (errno set).
int Probe(const TapeList& list, Key key, std::string_view text, std::uint64_t hash,
          std::size_t* freeSlot) {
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
    if (int same = HasText(list, UnpackSlot(slot), key, text); same != 0)
      return same;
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

// Rebuilds the index over all tapes of the list with `slotCount` slots; the identifiers of the
// tapes are read back in list order. 0, -1 (errno set) when the memory cannot be had,
// kTapeReadFailure.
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
  list->nIndexed = list->nCount;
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
  // Everything that can fail comes before the list changes, so that a failure leaves it as it
  // was. The tapes of a batch are not in the index until a tape is added this way.
  std::size_t keys = std::size_t{2} * static_cast<std::size_t>(list->nCount) + 2;
  if (list->nIndexed != list->nCount || Crowded(keys, list->slotCount)) {
    std::size_t count = SlotsFor(keys);
    if (list->nIndexed == list->nCount)
      count = std::max(count, list->slotCount * 2);
    if (int rebuilt = Rebuild(list, count); rebuilt != 0)
      return rebuilt;
  }
  std::size_t nameSlot = 0;
  std::size_t idSlot = 0;
  int byName = Probe(*list, Key::kName, name, nameHash, &nameSlot);
  int byId = byName == 0 ? Probe(*list, Key::kId, id, idHash, &idSlot) : 0;
  if (byName < 0 || byId < 0)
    return kTapeReadFailure;
  if (byName > 0 || byId > 0)
    return list->nCount;
  std::size_t textsSize = list->texts.size();
  try {
    if (place.inTexts) {
      list->texts.append(id);
      list->texts.push_back('/');
      list->texts.append(name);
    }
  } catch (const std::bad_alloc&) {
    list->texts.resize(textsSize);
    return -1;
  }
  if (!AppendPlace(list->places, place, name,
                   place.inTexts ? &list->textEnd : &list->fileEnd)) {
    list->texts.resize(textsSize);
    return -1;
  }
  // The name may have taken the slot found for the identifier; Insert then goes on from there.
  Insert(Slots(*list), list->slotCount, place, nameHash, nameSlot);
  Insert(Slots(*list), list->slotCount, place, idHash, idSlot);
  list->nIndexed = ++list->nCount;
  return list->nCount;
}

int FindTape(const TapeList& list, Key key, std::string_view text) {
  if (text.size() >= kTapeTextSize)
    return -1;
  TapeReader reader(list);
  for (int index = 0;; ++index) {
    std::string_view name;
    std::string_view id;
    // Names are at hand; identifiers are read back from the file.
    int got = reader.Next(&name, key == Key::kId ? &id : nullptr);
    if (got <= 0)
      return got == 0 ? -1 : kTapeReadFailure;
    if ((key == Key::kName ? name : id) == text)
      return index;
  }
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

std::size_t TapesAtMost(std::uint64_t bytes) {
  // A label entry line holds at least an identifier, "/" and its newline.
  constexpr std::uint64_t kShortestEntryLine = kLabelIdLength + 2;
  return static_cast<std::size_t>(bytes / kShortestEntryLine + 1);
}

void SetTapeSource(TapeList* list, UniqueFd fd, const std::string& path, std::uint64_t bytes) {
  VN_REQUIRE(!list->source.valid());
  list->source = std::move(fd);
  list->sourcePath = path;
  // Only a saving: without it the places grow as the tapes come, each time copied. They are
  // smaller than the file, and memory reserved but not used is never touched.
  list->places.Reserve(list->places.size() + static_cast<std::size_t>(bytes));
}

TapeBatch::TapeBatch(TapeList* list, std::size_t expectedTapes)
    : list_(list), hashes_(expectedTapes * 2) {
  Start();
}

TapeBatch::~TapeBatch() {
  Drop();
}

void TapeBatch::Start() {
  hashes_.Clear();
  taken_ = 0;
  startCount_ = list_->nCount;
  startPlaces_ = list_->places.size();
  startFileEnd_ = list_->fileEnd;
}

void TapeBatch::Drop() {
  list_->places.Truncate(startPlaces_);
  list_->fileEnd = startFileEnd_;
  Start();
}

bool TapeBatch::Add(std::string_view name, std::string_view id, std::uint64_t position) {
  if (TooLong(name, id))
    return true;
  // The places count each position from where the tape before ends.
  VN_REQUIRE(position >= list_->fileEnd);
  // The index keeps 36 bits of a position: 64 GiB.
  if (position + kTapeTextSize * 2 >= kPositionLimit)
    return Fail(EFBIG);
  Place place;
  place.position = position;
  place.idLength = static_cast<std::uint8_t>(id.size());
  place.nameLength = static_cast<std::uint8_t>(name.size());
  if (!AppendPlace(list_->places, place, name, &list_->fileEnd))
    return Fail(errno);
  ++taken_;
  if (!hashes_.Add(HashText(name, Key::kName)) || !hashes_.Add(HashText(id, Key::kId)))
    return Fail(errno);
  return true;
}

bool TapeBatch::Fail(int error) {
  Drop();
  errno = error;
  return false;
}

bool TapeBatch::Flush() {
  if (taken_ == 0) {
    Start();
    return true;
  }
  if (startCount_ == 0 && hashes_.AllDistinct()) {
    list_->nCount += taken_;
    Start();
    return true;
  }
  // Two hashes are equal, or there are earlier tapes to compare with: the entries go through
  // the index one by one, their identifiers read back from the file. The hashes are no longer
  // needed, and the index gets room for all the entries at once instead of growing as they come.
  hashes_.Release();
  std::size_t keys = std::size_t{2} * static_cast<std::size_t>(startCount_ + taken_);
  ByteArray places;
  if (!places.Append(list_->places.data() + startPlaces_, list_->places.size() - startPlaces_))
    return Fail(errno);
  TapeCursor from;
  from.fileEnd = startFileEnd_;
  Drop();
  if (list_->nIndexed != list_->nCount || list_->slotCount < SlotsFor(keys)) {
    if (int rebuilt = Rebuild(list_, SlotsFor(keys)); rebuilt != 0) {
      if (rebuilt == -1)
        errno = ENOMEM;
      return false;
    }
  }
  TapeReader reader(*list_, places, from);
  TapeCursor cursor = from;
  Place place;
  while (NextPlace(places, &cursor, &place)) {
    std::string_view name;
    std::string_view id;
    int added = reader.Next(&name, &id) == 1 ? AddTape(list_, name, id, place,
                                                       HashText(name, Key::kName),
                                                       HashText(id, Key::kId))
                                             : kTapeReadFailure;
    if (added < 0) {
      if (added == -1)
        errno = ENOMEM;
      Start();
      return false;
    }
  }
  Start();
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
  if (place.inTexts)
    list.texts.copy(tape->szId, place.idLength, place.position);
  else if (!ReadAt(list, place.position, tape->szId, place.idLength))
    return false;
  tape->szId[place.idLength] = '\0';
  memcpy(tape->szName, place.name, place.nameLength);
  tape->szName[place.nameLength] = '\0';
  return true;
}

TapeReader::TapeReader(const TapeList& list) : list_(list), places_(list.places) {}

TapeReader::TapeReader(const TapeList& list, const ByteArray& places, TapeCursor from)
    : list_(list), places_(places), cursor_(from) {}

int TapeReader::Next(std::string_view* name, std::string_view* id) {
  Place place;
  if (!NextPlace(places_, &cursor_, &place))
    return 0;
  *name = place.Name();
  if (id == nullptr)
    return 1;
  if (place.inTexts) {
    *id = std::string_view(list_.texts.data() + place.position, place.idLength);
    return 1;
  }
  return ReadId(place.position, place.idLength, id);
}

int TapeReader::ReadId(std::uint64_t position, std::size_t length, std::string_view* id) {
  if (position < blockPosition_ || position + length > blockPosition_ + blockLength_) {
    constexpr std::size_t kBlockSize = 64 * 1024;
    if (block_.size() < kBlockSize)
      block_.resize(kBlockSize);
    blockPosition_ = position;
    blockLength_ = 0;
    for (;;) {
      ssize_t got = pread(list_.source.get(), &block_[blockLength_], block_.size() - blockLength_,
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
  *id = std::string_view(block_.data() + (position - blockPosition_), length);
  return 1;
}
