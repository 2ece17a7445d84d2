/*
 * Keeps the tapes in order beside two sets, of names and of identifiers, which answer the
 * duplicate test without a scan. Finding a tape's index walks the list from the front.
 */
#include "tape_list.h"

namespace {

bool TooLong(std::string_view name, std::string_view id) {
  return name.size() > static_cast<std::size_t>(kMaxLabelNameLength) || id.size() > kLabelIdLength;
}

}  // namespace

int AddTapeView(TapeList* list, std::string_view name, std::string_view id) {
  if (TooLong(name, id))
    return -1;
  auto takenName = list->names.insert(name);
  if (takenName.second) {
    // When the identifier is taken, the name inserted just before is removed again; otherwise a
    // refused tape would block that name for later ones.
    if (list->ids.insert(id).second)
      list->tapes.push_back({name, id});
    else
      list->names.erase(takenName.first);
  }
  return static_cast<int>(list->tapes.size());
}

int add_tape(TapeList* list, std::string_view name, std::string_view id) {
  if (TooLong(name, id))
    return -1;
  // Tested before the texts are copied, so a duplicate adds nothing to storage.
  if (list->names.count(name) != 0 || list->ids.count(id) != 0)
    return static_cast<int>(list->tapes.size());
  // Both texts share one string, identifier first: "X" and "Pallet" become "XPallet", split again
  // after one byte.
  std::string_view texts = list->storage.emplace_back(std::string(id) + std::string(name));
  return AddTapeView(list, texts.substr(id.size()), texts.substr(0, id.size()));
}

void ReserveTapes(TapeList* list, std::size_t count) {
  list->tapes.reserve(count);
  list->names.reserve(count);
  list->ids.reserve(count);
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
