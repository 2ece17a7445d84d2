#include "func_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <sys/stat.h>

#include "diagnostics.h"
#include "file_io.h"
#include "label_id.h"
#include "line_parse.h"
#include "param_catalog.h"

namespace {

constexpr char kSelectionSection[] = "[SelectionItem]";

// The text of a line as it is read: up to its newline or a NUL byte, whichever comes first.
std::string_view LineText(std::string_view piece, LineReader& reader) {
  bool nul = reader.PieceHoldsNul(piece);
  if (!piece.empty() && piece.back() == '\n')
    piece.remove_suffix(1);
  if (nul) {
    const void* at = memchr(piece.data(), '\0', piece.size());
    piece = piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(at) - piece.data()));
  }
  return piece;
}

// Where "VnL" first stands in the text. A label entry line begins with it, which is checked
// first; elsewhere a search for its first letter, where a general substring search would first
// set itself up.
std::size_t FindLabelIdPrefix(std::string_view text) {
  if (text.substr(0, kLabelIdPrefix.size()) == kLabelIdPrefix)
    return 0;
  const char* data = text.data();
  std::size_t size = text.size();
  for (std::size_t at = 0; at + kLabelIdPrefix.size() <= size; ++at) {
    const void* letter = memchr(data + at, kLabelIdPrefix[0], size - at);
    if (letter == nullptr)
      return std::string_view::npos;
    at = static_cast<std::size_t>(static_cast<const char*>(letter) - data);
    if (size - at >= kLabelIdPrefix.size() && data[at + 1] == kLabelIdPrefix[1] &&
        data[at + 2] == kLabelIdPrefix[2])
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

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
  std::string first(pszValue + 2, tilde);
  std::string second(tilde + 1, close);
  std::int32_t a = ParseDecimal32(first.c_str());
  std::int32_t b = ParseDecimal32(second.c_str());
  ParamItem& row = g_rcInfo.pParams[index];
  row.nMin = static_cast<std::int16_t>(static_cast<std::uint16_t>(a < b ? a : b));
  row.nMax = static_cast<std::int16_t>(static_cast<std::uint16_t>(a < b ? b : a));
  VN_DEBUG("EntrySelectRange: Min(%s) Max(%s)\n", first.c_str(), second.c_str());
}

int LoadFuncFile(const char* pszPath) {
  UniqueFd fd = OpenDriverFile(pszPath);
  if (!fd.valid())
    return kErrOpenFile;
  VN_DEBUG("LoadFuncFile: file(%s)\n", pszPath);
  struct stat info;
  std::uint64_t bytes = fstat(fd.get(), &info) == 0 && info.st_size > 0
                            ? static_cast<std::uint64_t>(info.st_size)
                            : 0;
  // The tape list reads its tapes' identifiers back from this file, so it keeps it open.
  LineReader reader(fd.get());
  SetTapeSource(&g_tapelist, std::move(fd), pszPath, bytes);
  TapeBatch tapes(&g_tapelist, TapesAtMost(bytes));
  char line[kLineBufferSize];
  char value[kLineBufferSize];
  bool inSelection = false;
  for (;;) {
    std::string_view piece;
    std::uint64_t position = 0;
    long got = reader.NextPiece(&piece, &position, sizeof line - 1);
    if (got == 0)
      return tapes.Flush() ? 0 : ReportFileFailure(pszPath, pszPath, errno);
    // A read error is no end of file.
    if (got < 0)
      return ReportFileFailure(pszPath, pszPath, errno);
    std::string_view text = LineText(piece, reader);
    // Label entries count wherever they stand, comments included, and keep their blanks.
    if (std::size_t at = FindLabelIdPrefix(text); at != std::string_view::npos) {
      std::string_view name;
      std::string_view id;
      if (ParseLabelEntry(text.substr(at), &name, &id) && !tapes.Add(name, id, position + at))
        return ReportFileFailure(pszPath, pszPath, errno);
    }
    // Outside the selection section only a section line matters, and nothing but blanks and
    // tabs can stand before its "[": the label entries pass here without further work.
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
      ++first;
    if (!inSelection && (first == text.size() || text[first] != '['))
      continue;
    memcpy(line, text.data(), text.size());
    line[text.size()] = '\0';
    EraseSpace(line);
    if (line[0] == '\0' || line[0] == '#')
      continue;
    if (line[0] == '[') {
      inSelection = strcmp(line, kSelectionSection) == 0;
      if (inSelection)
        VN_DEBUG("Section OK :%s\n", line);
      continue;
    }
    if (!inSelection)
      continue;
    int index = ParamSearch(line, value, sizeof value);
    if (index < 0)
      continue;
    switch (GetParamType(index, &g_rcInfo)) {
      case PARAM_TYPE_SELECT:
        EntrySelectItems(index, value);
        break;
      case PARAM_TYPE_NUMERIC:
        EntrySelectRange(index, value);
        break;
      default:
        break;
    }
  }
}
