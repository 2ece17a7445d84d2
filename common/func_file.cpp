#include "func_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "diagnostics.h"
#include "file_io.h"
#include "label_id.h"
#include "line_parse.h"
#include "param_catalog.h"

namespace {

constexpr char kSelectionSection[] = "[SelectionItem]";
// An identifier, "/", a one-character name and a newline.
constexpr std::size_t kShortestEntryLine = kLabelIdLength + 3;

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
  // Room for as many tapes as the file could hold, so that the list never moves while it
  // grows; pages that no tape fills are never touched.
  // The room is only a saving: a file too large for it (a sparse one, say) is read all the same.
  struct stat info;
  if (fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    try {
      g_tapelist.pTapes.reserve(g_tapelist.pTapes.size() +
                                static_cast<std::size_t>(info.st_size) / kShortestEntryLine);
    } catch (const std::exception&) {
    }
  }
  LineReader reader(fd.get());
  char line[kLineBufferSize];
  char value[kLineBufferSize];
  bool inSelection = false;
  for (;;) {
    long got = ReadLine(line, sizeof line, reader);
    if (got == 0)
      return 0;
    // A read error is no end of file.
    if (got < 0)
      return ReportFileFailure(pszPath, pszPath, errno);
    // Label entries count wherever they stand, comments included, and keep their blanks.
    if (const char* entry = strstr(line, "VnL"); entry != nullptr) {
      char name[kLabelNameBufferSize];
      char id[kLabelIdBufferSize];
      if (GetLabel_name_id(entry, name, id) == 1)
        add_tape(&g_tapelist, name, id);
    }
    // Outside the selection section only a section line matters, and nothing but blanks and
    // tabs can stand before its "[": the label entries pass here without further work.
    if (!inSelection && line[strspn(line, " \t")] != '[')
      continue;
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
