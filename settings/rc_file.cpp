#include "rc_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics.h"
#include "line_parse.h"

namespace {

constexpr const char* kModule = "vnprintconf";

// The settings file keeps its header name: 1 to 31 characters between "[" and the first "]"
// (or the end of the line).
bool TakeHeader(const char* line, RcInfo* pRcInfo) {
  const char* name = line + 1;
  const char* close = strchr(name, ']');
  std::size_t length = close != nullptr ? static_cast<std::size_t>(close - name) : strlen(name);
  if (length == 0 || length >= kModelSize)
    return false;
  memcpy(pRcInfo->szModel, name, length);
  pRcInfo->szModel[length] = '\0';
  return true;
}

void TakeParameter(const char* line, RcInfo* pRcInfo) {
  std::string value;
  int index = ParamSearch(line, &value);
  if (index < 0)
    return;
  if (RowInMask(index, NUMERIC_PARAM_MASK)) {
    SetNumericalParam(index, value.c_str(), pRcInfo, 0);
  } else if (RowInMask(index, RC_SELECT_PARAM_MASK)) {
    if (SetSelectionParam(index, value.c_str(), pRcInfo, 0) == kSetUnknown &&
        index == kRowMediaSize) {
      // A custom media: the driver looks for the tape with this identifier. A value too long
      // for the field is cut; it can match no identifier either way.
      pRcInfo->pParams[index].nSelect = -1;
      std::size_t length = std::min(value.size(), sizeof pRcInfo->szCustomMedia - 1);
      memcpy(pRcInfo->szCustomMedia, value.data(), length);
      pRcInfo->szCustomMedia[length] = '\0';
    }
  }
}

// The text written for a list row, or none when the row has no valid selection.
const char* SelectedText(int index, const char* selectedTapeId) {
  const ParamItem& row = g_rcInfo.pParams[index];
  if (index == kRowMediaSize && selectedTapeId != nullptr)
    return selectedTapeId;
  if (row.nSelect < 0 || row.nSelect >= row.nItemCount)
    return nullptr;
  return row.ppszCmdItem[row.nSelect];
}

}  // namespace

int LoadRcFile(const char* pszPath, RcInfo* pRcInfo, std::string* err) {
  std::string content;
  if (!ReadDriverFile(pszPath, &content, err))
    return kErrOpenFile;
  return LoadRcText(content, pRcInfo);
}

int LoadRcText(std::string_view content, RcInfo* pRcInfo) {
  LineReader reader(content);
  std::string_view raw;
  bool haveHeader = false;
  while (reader.Next(&raw) > 0) {
    std::string line(LineText(raw));
    EraseSpace(line.data());
    if (line[0] == '\0' || line[0] == '#')
      continue;
    if (line[0] == '[') {
      if (haveHeader || !TakeHeader(line.c_str(), pRcInfo))
        return kErrRcHeader;
      haveHeader = true;
      continue;
    }
    if (!haveHeader)
      return kErrRcHeader;
    TakeParameter(line.c_str(), pRcInfo);
  }
  return 0;
}

bool MediaSizeOfLine(std::string_view line, std::string* value) {
  std::string text(LineText(line));
  EraseSpace(text.data());
  return ParamSearch(text.c_str(), value) == kRowMediaSize;
}

bool PutParamRcForm(std::string& file, int index, const char* selectedTapeId) {
  const ParamItem& row = g_rcInfo.pParams[index];
  if (RowInMask(index, NUMERIC_PARAM_MASK)) {
    file += std::string(row.pszRcKey) + "=" + std::to_string(row.nValue) + "\n";
  } else if (RowInMask(index, SELECT_PARAM_MASK)) {
    const char* text = SelectedText(index, selectedTapeId);
    if (text == nullptr) {
      errno = EINVAL;
      return false;
    }
    file += std::string(row.pszRcKey) + "=" + text + "\n";
  }
  return true;
}

bool RcFileText(std::string* text) {
  std::string selectedTapeId;
  bool tapeSelected = g_tapelist.nSelect >= 0 &&
                      static_cast<std::size_t>(g_tapelist.nSelect) < g_tapelist.tapes.size();
  if (tapeSelected)
    selectedTapeId = g_tapelist.tapes[static_cast<std::size_t>(g_tapelist.nSelect)].id;
  *text = std::string("[") + g_rcInfo.szModel + "]\n";
  for (int k = 0; k < g_rcInfo.nParamCount && k < kParamCount; ++k) {
    VnPrint(kModule, "PutParamRcForm");
    if (!PutParamRcForm(*text, k, tapeSelected ? selectedTapeId.c_str() : nullptr))
      return false;
  }
  return true;
}

bool SaveRcFile(const char* pszPath, std::string* err) {
  // The temporary file's name needs four characters more than the settings path; a path is
  // refused rather than cut.
  if (strlen(pszPath) + kTempSuffix.size() > kMaxPathLength) {
    errno = ENAMETOOLONG;
    return FileError(pszPath, err);
  }
  VnPrint(kModule, "SaveRcFile");
  std::string file;
  if (!RcFileText(&file))
    return FileError(pszPath, err);
  return ReplaceFile(pszPath, file, err);
}
