// The tape list: the custom label formats (tapes) of a model's function-definition file, in
// file order, each name and each identifier at most once (the first tape wins).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "label_id.h"

// One tape. The texts are views into the list's own storage.
struct TapeEntry {
  std::string_view name;
  std::string_view id;
};

struct TapeList {
  std::vector<TapeEntry> tapes;
  int nSelect = -1;  // index of the tape selected as media size, or -1

  // Holds the texts the entries view: whole files, or texts handed to add_tape. A deque never
  // moves what it holds, so the views stay valid as it grows.
  std::deque<std::string> storage;
};

// Appends a tape, copying its texts: the new count; the unchanged count when the name or the
// identifier is taken already; -1 when the name is longer than a label format's name may be
// (kMaxLabelNameBytes) or the identifier longer than kLabelIdLength.
int add_tape(TapeList* list, std::string_view name, std::string_view id);

// Appends `tapes`, whose texts stay valid as long as the list, in their order, leaving out each
// one that add_tape would leave out: texts too long, or a name or identifier that the list or an
// earlier tape of `tapes` has. A whole file's tapes at once, so that its repeats are found in
// one pass.
void AddTapeViews(TapeList* list, std::vector<TapeEntry> tapes);

// The index of the tape with this name, or with this identifier; -1 when there is none.
int FindTapeByName(const TapeList& list, std::string_view name);
int FindTapeById(const TapeList& list, std::string_view id);
