// The queue's PPD as a CUPS server may send it, through the reading of its label page sizes and
// the edits that repair and apply make to it. The input's first line is the label format to add
// and remove: "<width> <length> <left> <top> <right> <bottom> <name>" (millimetres); the rest is
// the PPD.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "label_id.h"
#include "label_page_size.h"
#include "ppd_document.h"
#include "ppd_page_sizes.h"
#include "ppd_text.h"
#include "queue_ppd.h"

namespace {

// Converting a double beyond int's range is undefined behaviour, so such a value becomes 0. The
// test is written as a negation so that NaN, for which both comparisons are false, takes the same
// way out. The cast cuts towards zero: 62.9 gives 62.
int WholeMm(double mm) {
  if (!(mm > std::numeric_limits<int>::min() && mm < std::numeric_limits<int>::max()))
    return 0;
  return static_cast<int>(mm);
}

// Takes off every trailing '\n' and '\r', so that "x\r\n" and "x\n" compare as the same line.
std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

// The views point into doc.lines, so the document must outlive the set and keep its lines
// unchanged.
std::set<std::string_view> LineTexts(const PpdDocument& doc) {
  std::set<std::string_view> texts;
  for (const std::string& line : doc.lines)
    texts.insert(WithoutLineEnd(line));
  return texts;
}

void CheckDocument(std::string_view text, const PpdDocument& doc) {
  Require(JoinLines(doc.lines) == text, "the lines hold every byte of the text");
  Require(doc.lineEnd == "\n" || doc.lineEnd == "\r\n", "a line end");
  std::size_t next = 0;
  for (const PpdEntry& entry : doc.entries) {
    Require(entry.firstLine >= next && entry.firstLine < entry.endLine &&
                entry.endLine <= doc.lines.size(),
            "entries in file order, each on lines of its own");
    Require(entry.keyword.rfind("*", 0) == 0, "a keyword");
    next = entry.endLine;
  }
}

// Bytes come back from their translation string; a name's, which hold no ':' and no control
// character, make one of printable ASCII without a ':'.
void CheckTranslation(std::string_view bytes, bool name) {
  const std::string translation = EncodeTranslation(bytes);
  Require(DecodeTranslation(translation) == bytes, "a translation decodes to its bytes");
  for (char c : translation) {
    unsigned char u = static_cast<unsigned char>(c);
    // For a page size read from the PPD (`name` false) only the round trip counts, since its bytes
    // come from arbitrary input.
    Require(!name || (u >= 0x20 && u < 0x7F && c != ':'),
            "a name's translation is printable ASCII without a ':'");
  }
}

// Returns a pointer into `sizes`, valid while that vector is unchanged, or null when no size has
// the identifier.
const QueuePageSize* Find(const std::vector<QueuePageSize>& sizes, const std::string& id) {
  for (const QueuePageSize& size : sizes) {
    if (size.id == id)
      return &size;
  }
  return nullptr;
}

// An edit keeps the input's lines, sets a default to another choice, or writes lines of its own
// no longer than a PPD line may be.
void CheckEditedLines(const std::set<std::string_view>& input, const std::string& edited) {
  for (const std::string& line : ParsePpd(edited).lines) {
    std::string_view text = WithoutLineEnd(line);
    // The length is taken without the line end, so 255 bytes and a "\r\n" still pass. A longer
    // line is accepted if the input already had it, because the input is free to break the limit.
    Require(input.count(text) || text.rfind("*Default", 0) == 0 || text.size() <= 255,
            "an edit writes no line longer than a PPD line");
  }
}

// An edit costs no other label format its page size: each one it did not take out stands as
// it stood.
void CheckOthersKept(const std::vector<QueuePageSize>& before,
                     const std::vector<QueuePageSize>& after, const std::set<std::string>& taken) {
  for (const QueuePageSize& size : before) {
    if (taken.count(size.id))
      continue;
    // The size is looked up by identifier, so its place among the others may change; its name and
    // entries may not.
    const QueuePageSize* kept = Find(after, size.id);
    Require(kept != nullptr && kept->name == size.name && kept->entries == size.entries,
            "an edit keeps the other page sizes");
  }
}

void CheckRemoved(const EditResult& result, std::string_view ppd,
                  const std::set<std::string_view>& input, const std::vector<QueuePageSize>& sizes,
                  const std::set<std::string>& ids) {
  // Nothing found means the text must be the same byte for byte. A refused edit gets no check
  // here, so callers can pass a result on without looking at its status.
  if (result.status == EditStatus::kNotFound) {
    Require(result.ppd == ppd, "nothing to remove leaves the PPD as it was");
    return;
  }
  if (result.status != EditStatus::kChanged)
    return;
  CheckEditedLines(input, result.ppd);
  const std::vector<QueuePageSize> after = LabelPageSizes(result.ppd);
  for (const QueuePageSize& size : after)
    Require(!ids.count(size.id), "a removed page size is gone");
  CheckOthersKept(sizes, after, ids);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SplitInput input = SplitAtNewline(data, size, 4096);
  std::string_view head = input.head;
  const std::vector<double> numbers = TakeNumbers(head, 6);
  if (!head.empty() && (head.front() == ' ' || head.front() == '\t'))
    head.remove_prefix(1);
  const std::string ppd(input.rest);
  const std::string name(head);

  const PpdDocument doc = ParsePpd(ppd);
  CheckDocument(ppd, doc);
  const std::set<std::string_view> lines = LineTexts(doc);
  const std::string encoding = PpdLanguageEncoding(ppd);
  const std::vector<QueuePageSize> sizes = LabelPageSizes(ppd);
  std::set<std::string> ids;
  for (const QueuePageSize& size : sizes) {
    Require(IsLabelId(size.id) && ids.insert(size.id).second, "page sizes by identifier");
    Require(size.entries[0].rfind("*PageSize", 0) == 0, "a label page size has its *PageSize");
    for (std::size_t k = 1; k < size.entries.size(); ++k) {
      Require(size.entries[k].empty() || size.entries[k][0] == '*', "size entries are entries");
    }
    CheckTranslation(size.name, false);
  }

  std::string bytes;
  std::string error;
  if (NameToPpdCharset(name, encoding, bytes, &error)) {
    Require(!bytes.empty() && bytes.size() <= name.size(), "a name's bytes");
    CheckTranslation(bytes, true);
  }

  CheckRemoved(RemoveLabelPageSizesById(ppd, {ids.begin(), ids.end()}), ppd, lines, sizes, ids);
  if (!ids.empty()) {
    const std::set<std::string> first = {*ids.begin()};
    CheckRemoved(RemoveLabelPageSizesById(ppd, {*ids.begin()}), ppd, lines, sizes, first);
  }
  EditResult byName = RemoveLabelPageSize(ppd, name);
  std::set<std::string> named(byName.removedIds.begin(), byName.removedIds.end());
  CheckRemoved(byName, ppd, lines, sizes, named);
  if (byName.status == EditStatus::kChanged) {
    for (const QueuePageSize& size : LabelPageSizes(byName.ppd))
      Require(size.name != bytes, "no page size of the removed name is left");
  }

  LabelPageSize label;
  label.name = name;
  label.widthMm = numbers.size() > 0 ? WholeMm(numbers[0]) : 0;
  label.lengthMm = numbers.size() > 1 ? WholeMm(numbers[1]) : 0;
  label.leftMm = numbers.size() > 2 ? numbers[2] : 0;
  label.topMm = numbers.size() > 3 ? numbers[3] : 0;
  label.rightMm = numbers.size() > 4 ? numbers[4] : 0;
  label.bottomMm = numbers.size() > 5 ? numbers[5] : 0;
  // A fresh identifier, and one the PPD may have already.
  for (const std::string& id :
       {MakeLabelId(name.size(), label.widthMm, label.lengthMm, LabelTime{}),
        ids.empty() ? std::string("VnL") : *ids.begin()}) {
    label.id = id;
    EditResult added = AddLabelPageSize(ppd, label);
    if (added.status != EditStatus::kChanged)
      continue;
    Require(!bytes.empty(), "a name that the PPD can hold");
    CheckEditedLines(lines, added.ppd);
    const std::vector<QueuePageSize> after = LabelPageSizes(added.ppd);
    const QueuePageSize* found = Find(after, id);
    Require(found != nullptr, "an added page size is found");
    Require(found->name == bytes, "under its name");
    Require(found->entries == LabelPageSizeEntries(label, EncodeTranslation(bytes)),
            "with the entries written for it");
    for (const QueuePageSize& size : after)
      Require(size.id == id || size.name != bytes, "the only page size of its name");
    std::set<std::string> taken(added.removedIds.begin(), added.removedIds.end());
    taken.insert(id);
    CheckOthersKept(sizes, after, taken);
  }

  // The one edit of a run's changes: for a single change, what the single edits give made one
  // after the other.
  label.id = MakeLabelId(name.size(), label.widthMm, label.lengthMm, LabelTime{});
  std::vector<std::string> gone;
  if (!ids.empty())
    gone.push_back(*ids.rbegin());
  std::size_t refused = 1;
  const EditResult batch = ChangeLabelPageSizes(ppd, {{name, gone, label}}, &refused);
  std::string current = ppd;
  EditResult step = RemoveLabelPageSize(current, name);
  if (step.status == EditStatus::kChanged)
    current = step.ppd;
  if (step.status != EditStatus::kRefused) {
    step = RemoveLabelPageSizesById(current, gone);
    if (step.status == EditStatus::kChanged)
      current = step.ppd;
  }
  if (step.status != EditStatus::kRefused)
    step = AddLabelPageSize(current, label);
  Require(batch.status == step.status && (batch.status != EditStatus::kRefused || refused == 0),
          "a run's one edit refuses what the single edits refuse");
  Require(batch.status != EditStatus::kChanged || batch.ppd == step.ppd,
          "a run's one edit writes what the single edits write");
  return 0;
}
