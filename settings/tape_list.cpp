#include "tape_list.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool TooLong(std::string_view name, std::string_view id) {
  return name.size() > kMaxLabelNameBytes || id.size() > kLabelIdLength;
}

// The eight bytes of `text` from `at` as one number.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// A hash of the text taken eight bytes at a time (the last word overlapping the one before
// it). On names and identifiers it takes 30 instructions, std::hash 76: a tenth of a large
// listing's instructions went to the latter.
std::size_t HashOf(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio
  std::uint64_t hash = text.size();
  // A multiplication carries each bit only upwards; the shift brings the upper half back down,
  // to the low bits that pick a slot.
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
  };
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  if (text.size() < kWord) {
    for (char c : text)
      mix(static_cast<unsigned char>(c));
  } else {
    for (std::size_t at = 0; at + kWord < text.size(); at += kWord)
      mix(WordAt(text, at));
    mix(WordAt(text, text.size() - kWord));
  }
  // Once more: so far the last word's top bytes have reached only bits 18 and up, above the
  // slot of a table of 2^18 slots.
  mix(0);
  return hash;
}

// Open addressing over indices into the tapes (0 for a free slot, else the index plus one): a few
// bytes a tape and no allocation per tape, where node-based hash sets took more memory than the
// file itself. The slot that holds the tape whose `text` is `key`, or the free slot where it
// would go. The table is never full.
std::uint32_t& SlotOf(std::vector<std::uint32_t>& slots, const std::vector<TapeEntry>& tapes,
                      std::string_view TapeEntry::*text, std::string_view key) {
  const std::size_t mask = slots.size() - 1;
  std::size_t at = HashOf(key) & mask;
  while (slots[at] != 0 && tapes[slots[at] - 1].*text != key)
    at = (at + 1) & mask;
  return slots[at];
}

// Keeps, in their order, the tapes whose texts fit and whose name and identifier no tape kept
// before them has; the tapes kept so far are found through a table of names and one of
// identifiers, each at most half full.
void KeepFirstTapes(std::vector<TapeEntry>* tapes) {
  std::size_t size = 16;
  while (size < 2 * tapes->size())
    size *= 2;
  std::vector<std::uint32_t> byName(size);
  std::vector<std::uint32_t> byId(size);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tapes->size(); ++i) {
    const TapeEntry tape = (*tapes)[i];
    if (TooLong(tape.name, tape.id))
      continue;
    std::uint32_t& name = SlotOf(byName, *tapes, &TapeEntry::name, tape.name);
    std::uint32_t& id = SlotOf(byId, *tapes, &TapeEntry::id, tape.id);
    if (name != 0 || id != 0)
      continue;
    (*tapes)[kept++] = tape;
    name = id = static_cast<std::uint32_t>(kept);
  }
  tapes->resize(kept);
}

}  // namespace

int add_tape(TapeList* list, std::string_view name, std::string_view id) {
  if (TooLong(name, id))
    return -1;
  if (FindTapeByName(*list, name) < 0 && FindTapeById(*list, id) < 0) {
    std::string_view texts = list->storage.emplace_back(std::string(id) + std::string(name));
    list->tapes.push_back({texts.substr(id.size()), texts.substr(0, id.size())});
  }
  return static_cast<int>(list->tapes.size());
}

void AddTapeViews(TapeList* list, std::vector<TapeEntry> tapes) {
  if (list->tapes.empty())
    list->tapes = std::move(tapes);
  else
    list->tapes.insert(list->tapes.end(), tapes.begin(), tapes.end());
  KeepFirstTapes(&list->tapes);
}

int FindTapeByName(const TapeList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.tapes.size(); ++i) {
    if (list.tapes[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

int FindTapeById(const TapeList& list, std::string_view id) {
  for (std::size_t i = 0; i < list.tapes.size(); ++i) {
    if (list.tapes[i].id == id)
      return static_cast<int>(i);
  }
  return -1;
}
