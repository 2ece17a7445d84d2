// The label-entry parse of the function-definition file reader on arbitrary text.
#include <string_view>

#include "fuzz_input.h"
#include "label_entry.h"
#include "label_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<LabelEntryView> entry = ReadLabelEntry(text, EntryReader::kPrintSettingsTool);
  if (!entry)
    return 0;
  const std::string_view id = entry->id;
  const std::string_view name = entry->name;
  const std::size_t at = text.find("VnL");
  Require(at != std::string_view::npos, "an entry has an identifier");
  Require(id.data() == text.data() + at && id.size() == kLabelIdLength,
          "the identifier is the 15 characters from the first VnL");
  Require(text[at + kLabelIdLength] == '/', "an entry has its slash");
  Require(name.data() == id.data() + kLabelNameOffset, "the name follows the slash");
  Require(name.data() + name.size() <= text.data() + text.size(), "the name stays in the text");
  Require(name.size() <= kMaxLabelNameBytes &&
              name.size() <= static_cast<std::size_t>(LabelIdNameLength(id)),
          "a name is at most as long as its identifier says");
  return 0;
}
