#include "label_page_size.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "label_units.h"
#include "margin_constraints.h"
#include "ppd_document.h"
#include "ppd_text.h"

namespace {

// Longest line a PPD may hold, line end excluded.
constexpr std::size_t kMaxPpdLine = 255;

// The order must match the array LabelPageSizeEntries returns: index k pairs a keyword here with
// its new line and its place in the text.
constexpr std::array<const char*, 4> kSizeKeywords = {"*PageSize", "*PageRegion", "*ImageableArea",
                                                      "*PaperDimension"};

// The indexes count lines of one parsed document and mean nothing for another. A dropped line wins
// over the other two: neither its replacement nor the text to follow it is written.
struct Edits {
  std::vector<bool> drop;
  std::map<std::size_t, std::string> replace;      // line index -> new line
  std::map<std::size_t, std::string> insertAfter;  // line index -> lines that follow it
};

std::string Rebuild(const PpdDocument& doc, const Edits& edits) {
  std::string text;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    // The bounds test lets `drop` stay empty, as it does when lines are only added; then every
    // line is kept.
    if (i < edits.drop.size() && edits.drop[i])
      continue;
    auto replaced = edits.replace.find(i);
    text += replaced != edits.replace.end() ? replaced->second : doc.lines[i];
    auto inserted = edits.insertAfter.find(i);
    if (inserted == edits.insertAfter.end())
      continue;
    // The last line of a PPD may lack its line end; without this the inserted text would be glued
    // onto it.
    if (text.empty() || text.back() != '\n')
      text += doc.lineEnd;
    text += inserted->second;
  }
  return text;
}

// Splits at runs of blanks and tabs, so "*VnMargin 15\t*PageSize A" gives four tokens. They are
// views into `text` and must not outlive it.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    std::size_t end = text.find_first_of(" \t", pos);
    tokens.push_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
    pos = end;
  }
  return tokens;
}

// True when the entry is a choice with one of the identifiers, whatever its keyword, or a
// constraint with one as a whole token. Defaults don't count here, as RemoveIds rewrites them
// instead of dropping them.
bool NamesAny(const PpdEntry& entry, const std::set<std::string, std::less<>>& ids) {
  if (ids.count(entry.option))
    return true;
  if (entry.keyword != "*UIConstraints" && entry.keyword != "*NonUIConstraints")
    return false;
  for (std::string_view token : Tokens(entry.value)) {
    if (ids.count(token))
      return true;
  }
  return false;
}

EditResult Refused(std::string error) {
  EditResult result;
  result.status = EditStatus::kRefused;
  result.error = std::move(error);
  return result;
}

// Where the constraint lines go: after the last existing constraint, else after the
// *VnMargin option's group. Npos when the PPD has no *VnMargin option.
std::size_t ConstraintAnchor(const PpdDocument& doc) {
  std::size_t lastConstraint = std::string::npos;
  std::size_t closeMargin = std::string::npos;
  std::size_t lastMargin = std::string::npos;
  for (const PpdEntry& entry : doc.entries) {
    // endLine is one past the entry's last line, so this is the line to insert after, even for a
    // value that spans several lines.
    if (entry.keyword == "*UIConstraints")
      lastConstraint = entry.endLine - 1;
    if (entry.keyword == "*CloseUI" &&
        Tokens(entry.value) == std::vector<std::string_view>{"*VnMargin"}) {
      closeMargin = entry.endLine - 1;
    }
    if (entry.keyword == "*VnMargin")
      lastMargin = entry.endLine - 1;
  }
  if (lastMargin == std::string::npos)
    return std::string::npos;
  if (lastConstraint != std::string::npos)
    return lastConstraint;
  // Without a matching *CloseUI the last margin choice serves as the place.
  return closeMargin != std::string::npos ? closeMargin : lastMargin;
}

// Returns an empty string when the geometry will do. Zero margins pass; margins that add up to the
// full side do not: 20 + 10 on a width of 30 is refused.
std::string CheckGeometry(const LabelPageSize& size) {
  for (double margin : {size.leftMm, size.topMm, size.rightMm, size.bottomMm}) {
    if (!std::isfinite(margin) || margin < 0)
      return "a margin is negative or not a number";
  }
  if (size.widthMm <= 0 || size.lengthMm <= 0)
    return "the width and length must be positive";
  if (size.leftMm + size.rightMm >= size.widthMm || size.topMm + size.bottomMm >= size.lengthMm) {
    return "the margins leave no printable area";
  }
  return {};
}

// Takes out every line of the custom label formats with these identifiers.
EditResult RemoveIds(std::string_view ppd, const PpdDocument& doc,
                     const std::set<std::string, std::less<>>& ids) {
  EditResult result;
  if (ids.empty()) {
    result.status = EditStatus::kNotFound;
    result.ppd = std::string(ppd);
    return result;
  }
  Edits edits;
  edits.drop.assign(doc.lines.size(), false);
  for (const PpdEntry& entry : doc.entries) {
    if (!NamesAny(entry, ids))
      continue;
    std::fill(edits.drop.begin() + entry.firstLine, edits.drop.begin() + entry.endLine, true);
  }
  // A default left naming a removed choice would make the PPD invalid: it falls back to the first
  // choice that stays, and goes when none stays. Going, rather than naming the removed choice,
  // makes removals one after the other end where one removal of them all ends, whichever
  // choices the earlier ones fell back to.
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword.rfind("*Default", 0) != 0 || !entry.option.empty() ||
        !ids.count(entry.value)) {
      continue;
    }
    std::string choices = "*" + entry.keyword.substr(8);
    bool fellBack = false;
    for (const PpdEntry& choice : doc.entries) {
      // A choice that begins with a quote would open a quoted value on the default's line, which
      // would take in the lines after it.
      if (choice.keyword == choices && !choice.option.empty() && choice.option[0] != '"' &&
          !ids.count(choice.option)) {
        edits.replace[entry.firstLine] = entry.keyword + ": " + choice.option + doc.lineEnd;
        fellBack = true;
        break;
      }
    }
    if (!fellBack)
      std::fill(edits.drop.begin() + entry.firstLine, edits.drop.begin() + entry.endLine, true);
  }
  // An "*End" line of no entry's value right behind a line that goes would come to close the
  // value of whatever stands before the removed lines, were that a value running over lines: it
  // goes with them. Removals one after the other, in either order, then leave what one removal
  // of them all leaves.
  std::vector<bool> inEntry(doc.lines.size(), false);
  for (const PpdEntry& entry : doc.entries)
    std::fill(inEntry.begin() + entry.firstLine, inEntry.begin() + entry.endLine, true);
  for (std::size_t i = 1; i < doc.lines.size(); ++i) {
    if (edits.drop[i - 1] && !inEntry[i] && IsEndLine(doc.lines[i]))
      edits.drop[i] = true;
  }
  result.status = EditStatus::kChanged;
  result.ppd = Rebuild(doc, edits);
  result.removedIds.assign(ids.begin(), ids.end());
  return result;
}

}  // namespace

std::string Points(double mm) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", PointsOfMm(mm));
  return text;
}

LabelPageSize LabelPageSizeOf(const std::string& id, const LabelRequest& request,
                              const LabelGeometry& geometry) {
  LabelPageSize size;
  size.id = id;
  size.name = request.labelName;
  size.widthMm = request.widthMm;
  size.lengthMm = request.lengthMm;
  size.leftMm = geometry.leftMargin;
  size.topMm = geometry.topMargin;
  size.rightMm = geometry.rightMargin;
  size.bottomMm = geometry.bottomMargin;
  return size;
}

EditResult RemoveLabelPageSize(std::string_view ppd, std::string_view name) {
  PpdDocument doc = ParsePpd(ppd);
  std::string wanted;
  std::string error;
  if (!NameToPpdCharset(name, PpdValueOf(doc, "*LanguageEncoding", "ISOLatin1"), wanted, &error)) {
    return Refused(error);
  }
  std::set<std::string, std::less<>> ids;
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword == "*PageSize" && IsLabelId(entry.option) &&
        DecodeTranslation(entry.translation) == wanted) {
      ids.insert(entry.option);
    }
  }
  return RemoveIds(ppd, doc, ids);
}

EditResult RemoveLabelPageSizesById(std::string_view ppd, const std::vector<std::string>& ids) {
  std::set<std::string, std::less<>> wanted;
  for (const std::string& id : ids) {
    // Anything else is passed over silently, so a caller can't take out a standard size this way.
    if (IsLabelId(id))
      wanted.insert(id);
  }
  return RemoveIds(ppd, ParsePpd(ppd), wanted);
}

std::array<std::string, 4> LabelPageSizeEntries(const LabelPageSize& size,
                                                const std::string& translation) {
  std::string key = size.id + "/" + translation + ": ";
  std::string width = Points(size.widthMm);
  std::string length = Points(size.lengthMm);
  std::string setPage = "\"<</PageSize[" + width + " " + length +
                        "]/ImagingBBox null>>setpagedevice\"";
  // *ImageableArea holds left, bottom, right and top edges measured from the lower left corner,
  // hence the subtractions. For 30 x 30 mm with 1.5 mm at the sides and 3 mm at top and bottom it
  // reads 4.25 8.50 80.79 76.54.
  return {
      "*PageSize " + key + setPage,
      "*PageRegion " + key + setPage,
      "*ImageableArea " + key + "\"" + Points(size.leftMm) + " " + Points(size.bottomMm) + " " +
          Points(size.widthMm - size.rightMm) + " " + Points(size.lengthMm - size.topMm) + "\"",
      "*PaperDimension " + key + "\"" + width + " " + length + "\"",
  };
}

EditResult AddLabelPageSize(std::string_view ppd, const LabelPageSize& size) {
  std::size_t refused = 0;
  return ChangeLabelPageSizes(ppd, {{size.name, {}, size}}, &refused);
}

EditResult ChangeLabelPageSizes(std::string_view ppd,
                                const std::vector<LabelPageSizeChange>& changes,
                                std::size_t* refused) {
  const PpdDocument fetched = ParsePpd(ppd);
  const std::string encoding = PpdValueOf(fetched, "*LanguageEncoding", "ISOLatin1");
  // What needs no look at the entries, change by change, in the order the single edits check
  // it; a refusal here stands unless an earlier change is refused below.
  std::vector<std::string> translations(changes.size());
  std::set<std::string, std::less<>> names;
  std::set<std::string, std::less<>> ids;
  std::size_t count = 0;
  EditResult early;
  for (; count < changes.size(); ++count) {
    const LabelPageSizeChange& change = changes[count];
    std::string bytes;
    std::string error;
    if (change.add && !IsLabelId(change.add->id)) {
      error = "\"" + change.add->id +
              "\" is no custom label identifier (VnL and 12 upper-case hexadecimal digits)";
    } else if (change.add) {
      error = CheckGeometry(*change.add);
    }
    if (!error.empty() || !NameToPpdCharset(change.name, encoding, bytes, &error)) {
      early = Refused(error);
      break;
    }
    names.insert(bytes);
    if (change.add)
      translations[count] = EncodeTranslation(bytes);
    for (const std::string& id : change.ids) {
      if (IsLabelId(id))
        ids.insert(id);
    }
  }
  for (const PpdEntry& entry : fetched.entries) {
    if (entry.keyword == "*PageSize" && IsLabelId(entry.option) &&
        names.count(DecodeTranslation(entry.translation))) {
      ids.insert(entry.option);
    }
  }
  EditResult removed = RemoveIds(ppd, fetched, ids);

  bool adds = false;
  for (std::size_t i = 0; i < count; ++i)
    adds = adds || changes[i].add;
  if (!adds) {
    *refused = count;
    return count < changes.size() ? early : removed;
  }
  const PpdDocument doc = ParsePpd(removed.ppd);
  std::set<std::string, std::less<>> inUse;
  std::array<std::size_t, kSizeKeywords.size()> after;
  after.fill(std::string::npos);
  std::set<std::string, std::less<>> marginChoices;
  const PpdEntry* unclosed = nullptr;
  for (const PpdEntry& entry : doc.entries) {
    if (entry.unclosed)
      unclosed = &entry;
    inUse.insert(entry.option);
    for (std::size_t k = 0; k < kSizeKeywords.size(); ++k) {
      if (entry.keyword == kSizeKeywords[k] && !entry.option.empty())
        after[k] = entry.endLine - 1;
    }
    if (entry.keyword == "*VnMargin")
      marginChoices.insert(entry.option);
  }
  const std::size_t anchor = ConstraintAnchor(doc);
  Edits edits;
  for (std::size_t i = 0; i < count; ++i) {
    if (!changes[i].add)
      continue;
    const LabelPageSize& size = *changes[i].add;
    *refused = i;
    if (!inUse.insert(size.id).second)
      return Refused("the identifier " + size.id + " is already in use in the PPD");
    // Such an entry takes in every line added after it; and a PPD cut short is none to send.
    if (unclosed != nullptr) {
      return Refused("the quoted value of " + unclosed->keyword + " at line " +
                     std::to_string(unclosed->firstLine + 1) + " of the PPD is never closed");
    }
    const std::array<std::string, 4> newLines = LabelPageSizeEntries(size, translations[i]);
    for (std::size_t k = 0; k < kSizeKeywords.size(); ++k) {
      if (newLines[k].size() > kMaxPpdLine) {
        return Refused("the name is too long for a PPD line of " + std::to_string(kMaxPpdLine) +
                       " characters");
      }
      if (after[k] == std::string::npos)
        return Refused(std::string("the PPD has no ") + kSizeKeywords[k] + " entries");
      edits.insertAfter[after[k]] += newLines[k] + doc.lineEnd;
    }
    if (anchor == std::string::npos)
      continue;
    // A label's margins are bounded by its narrower side: the smaller of width and length. A
    // constraint on a margin that the PPD does not offer would make the PPD invalid.
    for (int margin : ForbiddenMargins(std::min(size.widthMm, size.lengthMm))) {
      if (marginChoices.count(std::to_string(margin)))
        edits.insertAfter[anchor] += MarginConstraintLine(size.id, margin, doc.lineEnd);
    }
  }
  *refused = count;
  if (count < changes.size())
    return early;
  EditResult result;
  result.status = EditStatus::kChanged;
  result.ppd = Rebuild(doc, edits);
  result.removedIds = std::move(removed.removedIds);
  return result;
}
