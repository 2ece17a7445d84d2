#include "tape_list.h"

#include <functional>

namespace {

bool TooLong(std::string_view name, std::string_view id) {
  return name.size() > kMaxLabelNameBytes || id.size() > kLabelIdLength;
}

std::string_view NameOf(const TapeEntry& tape) {
  return tape.name;
}
std::string_view IdOf(const TapeEntry& tape) {
  return tape.id;
}

// Open addressing over a vector of indices: a few bytes a tape and no allocation per tape, where
// node-based hash sets took more memory than the file itself and most of a large listing's time.
// The slot that holds the tape whose key (NameOf or IdOf) is `key`, or the free slot where it
// would go. The table is never full (RehashTapes keeps it at most half full).
std::size_t SlotOf(const TapeList& list, const std::vector<std::uint32_t>& slots,
                   std::string_view (*keyOf)(const TapeEntry&), std::string_view key) {
  std::size_t mask = slots.size() - 1;
  std::size_t at = std::hash<std::string_view>()(key) & mask;
  while (slots[at] != 0 && keyOf(list.tapes[slots[at] - 1]) != key)
    at = (at + 1) & mask;
  return at;
}

// Sizes both tables for `count` tapes (a power of two at least twice the count) and puts every
// tape of the list in them.
void RehashTapes(TapeList* list, std::size_t count) {
  std::size_t size = 16;
  while (size < 4 * count)
    size *= 2;
  if (size <= list->nameSlots.size())
    return;
  list->nameSlots.assign(size, 0);
  list->idSlots.assign(size, 0);
  for (std::size_t i = 0; i < list->tapes.size(); ++i) {
    const TapeEntry& tape = list->tapes[i];
    auto index = static_cast<std::uint32_t>(i + 1);
    list->nameSlots[SlotOf(*list, list->nameSlots, NameOf, tape.name)] = index;
    list->idSlots[SlotOf(*list, list->idSlots, IdOf, tape.id)] = index;
  }
}

bool Taken(const TapeList& list, std::string_view name, std::string_view id) {
  if (list.nameSlots.empty())
    return false;
  return list.nameSlots[SlotOf(list, list.nameSlots, NameOf, name)] != 0 ||
         list.idSlots[SlotOf(list, list.idSlots, IdOf, id)] != 0;
}

}  // namespace

int AddTapeView(TapeList* list, std::string_view name, std::string_view id) {
  if (TooLong(name, id))
    return -1;
  RehashTapes(list, list->tapes.size() + 1);
  // Each key is looked up once: the free slot it finds is where the new tape goes.
  std::size_t nameAt = SlotOf(*list, list->nameSlots, NameOf, name);
  std::size_t idAt = SlotOf(*list, list->idSlots, IdOf, id);
  if (list->nameSlots[nameAt] != 0 || list->idSlots[idAt] != 0)
    return static_cast<int>(list->tapes.size());
  list->tapes.push_back({name, id});
  auto index = static_cast<std::uint32_t>(list->tapes.size());
  list->nameSlots[nameAt] = index;
  list->idSlots[idAt] = index;
  return static_cast<int>(list->tapes.size());
}

int add_tape(TapeList* list, std::string_view name, std::string_view id) {
  if (TooLong(name, id))
    return -1;
  if (Taken(*list, name, id))
    return static_cast<int>(list->tapes.size());
  std::string_view texts = list->storage.emplace_back(std::string(id) + std::string(name));
  return AddTapeView(list, texts.substr(id.size()), texts.substr(0, id.size()));
}

void ReserveTapes(TapeList* list, std::size_t count) {
  list->tapes.reserve(count);
  RehashTapes(list, count);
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
