#include "func_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics.h"
#include "file_io.h"
#include "label_entry.h"
#include "label_id.h"
#include "line_parse.h"
#include "param_catalog.h"

namespace {

constexpr char kSelectionSection[] = "[SelectionItem]";

}  // namespace

// Enables the row's items named in a list such as {a,b}. Elements that match no item are passed
// over. Flags are only set, not cleared, so two lines for one row add up.
void EntrySelectItems(int index, const char* pszValue) {
  if (pszValue[0] != '{')
    return;
  ParamItem& row = g_rcInfo.pParams[index];
  const char* element = pszValue + 1;
  for (;;) {
    const char* comma = strchr(element, ',');
    const char* end = comma;
    if (end == nullptr) {
      end = strchr(element, '}');
      // A list that lacks its closing brace still enables every element that a "," ended.
      if (end == nullptr)
        return;
    }
    // The element is not null-terminated, so the lengths must agree first; otherwise "30" would
    // also match the start of "30X30".
    std::size_t length = static_cast<std::size_t>(end - element);
    for (int i = 0; i < row.nItemCount && i < kMaxItems; ++i) {
      const char* item = row.ppszCmdItem[i];
      if (strlen(item) == length && strncmp(item, element, length) == 0) {
        row.nEnable[i] = 1;
        break;
      }
    }
    if (comma == nullptr)
      return;
    element = comma + 1;
  }
}

// Reads a range written as {"2~9"}, quotes included. The bounds may come in either order: {"9~2"}
// also gives nMin 2 and nMax 9. A value of another shape leaves the row's limits as they were.
void EntrySelectRange(int index, const char* pszValue) {
  VN_DEBUG("EntrySelectRange: index(%d) param(%s)\n", index, pszValue);
  if (pszValue[0] != '{')
    return;
  const char* tilde = strchr(pszValue + 1, '~');
  const char* close = tilde != nullptr ? strchr(tilde + 1, '"') : nullptr;
  if (tilde == nullptr || pszValue[1] != '"' || close == nullptr) {
    VN_DEBUG("EntrySelectRange error: ([0]=%c) (~=%d) (\"=%d)\n", pszValue[1],
             tilde != nullptr ? static_cast<int>(tilde - pszValue) : 0,
             close != nullptr ? static_cast<int>(close - pszValue) : 0);
    return;
  }
  // The quote check above puts the tilde at index 2 or later, so this range cannot run backwards;
  // {"~9"} merely gives an empty first part.
  std::string first(pszValue + 2, tilde);
  std::string second(tilde + 1, close);
  std::int32_t a = ParseDecimal32(first.c_str());
  std::int32_t b = ParseDecimal32(second.c_str());
  ParamItem& row = g_rcInfo.pParams[index];
  // The bounds are ordered as 32-bit numbers and only then narrowed to the row's 16-bit fields.
  row.nMin = static_cast<std::int16_t>(static_cast<std::uint16_t>(a < b ? a : b));
  row.nMax = static_cast<std::int16_t>(static_cast<std::uint16_t>(a < b ? b : a));
  VN_DEBUG("EntrySelectRange: Min(%s) Max(%s)\n", first.c_str(), second.c_str());
}

bool LoadFuncFile(const char* pszPath, std::string* err) {
  std::string content;
  if (!ReadDriverFile(pszPath, &content, err))
    return false;
  VN_DEBUG("LoadFuncFile: file(%s)\n", pszPath);
  LoadFuncText(std::move(content));
  return true;
}

void LoadFuncText(std::string text) {
  // The tapes' names and identifiers are views into the file's bytes, which the list keeps.
  const std::string& content = g_tapelist.storage.emplace_back(std::move(text));
  // At most one entry a line, and an entry takes at least an identifier and its "/": room for
  // them all at once, since each time a vector grows it takes new pages for all it holds.
  std::vector<TapeEntry> tapes;
  tapes.reserve(content.size() / kLabelNameOffset + 1);
  LineReader reader(content);
  std::string_view raw;
  std::string value;
  bool inSelection = false;
  while (reader.Next(&raw) > 0) {
    // Label entries count wherever they stand, comments included, and keep their blanks. The
    // entry's reader ends the line at a NUL byte itself, as LineText does: the search for one
    // is made once a line.
    const std::string_view text = WithoutLineEnd(raw);
    if (std::optional<LabelEntryView> entry = ReadLabelEntry(text, EntryReader::kPrintSettingsTool))
      tapes.push_back({entry->name, entry->id});
    // Outside the selection section only a section header counts: other lines are passed
    // over without the copy that taking out their blanks needs. (A NUL byte is no blank, and
    // no "[" either.)
    if (!inSelection) {
      std::size_t first = text.find_first_not_of(" \t");
      if (first == std::string_view::npos || text[first] != '[')
        continue;
    }
    std::string line(LineText(raw));
    EraseSpace(line.data());
    line.resize(strlen(line.c_str()));
    if (line.empty() || line[0] == '#')
      continue;
    if (line[0] == '[') {
      inSelection = line == kSelectionSection;
      if (inSelection)
        VN_DEBUG("Section OK :%s\n", line.c_str());
      continue;
    }
    if (!inSelection)
      continue;
    int index = ParamSearch(line.c_str(), &value);
    if (index < 0)
      continue;
    switch (GetParamType(index, &g_rcInfo)) {
      case PARAM_TYPE_SELECT:
        EntrySelectItems(index, value.c_str());
        break;
      case PARAM_TYPE_NUMERIC:
        EntrySelectRange(index, value.c_str());
        break;
      default:
        break;
    }
  }
  AddTapeViews(&g_tapelist, std::move(tapes));
}
