#include "label_entry.h"

#include <algorithm>

#include "label_id.h"

std::optional<LabelEntryView> ReadLabelEntry(std::string_view text, EntryReader reader) {
  text = text.substr(0, text.find('\0'));
  // Nearly every entry begins its line, as the tools write them: no search for those.
  const std::size_t at =
      text.substr(0, kLabelIdPrefix.size()) == kLabelIdPrefix ? 0 : text.find(kLabelIdPrefix);
  if (at == std::string_view::npos)
    return std::nullopt;
  std::string_view entry = text.substr(at);
  int length = LabelIdNameLength(entry);
  if (length < 0)
    return std::nullopt;
  const std::size_t nameLength = static_cast<std::size_t>(length);
  const bool slash = entry.size() > kLabelIdLength && entry[kLabelIdLength] == '/';
  const bool whole = kLabelNameOffset + nameLength <= entry.size();
  switch (reader) {
    case EntryReader::kPrintSettingsTool:
      if (!slash)
        return std::nullopt;
      break;
    case EntryReader::kLabelTool:
      if (!whole)
        return std::nullopt;
      break;
    case EntryReader::kLabelAdm:
      if (!slash || !whole || nameLength == 0)
        return std::nullopt;
      break;
  }
  // An empty name still points into the text, right behind the slash or at the line's end.
  std::string_view name = entry.substr(std::min(entry.size(), kLabelNameOffset));
  return LabelEntryView{entry.substr(0, kLabelIdLength), name.substr(0, nameLength)};
}
