#include "line_parse.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics.h"
#include "param_catalog.h"

bool ReadDriverFile(const char* pszPath, std::string* content, std::string* err) {
  if (strlen(pszPath) > kMaxPathLength) {
    errno = ENAMETOOLONG;
    return FileError(pszPath, err);
  }
  return ReadRegularFile(pszPath, content, err);
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') {
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
  }
  return line;
}

std::string_view LineText(std::string_view line) {
  const std::size_t nul = line.find('\0');
  return nul == std::string_view::npos ? WithoutLineEnd(line) : line.substr(0, nul);
}

char* EraseSpace(char* pszText) {
  char* out = pszText;
  for (const char* in = pszText; *in != '\0'; ++in) {
    if (*in != ' ' && *in != '\t')
      *out++ = *in;
  }
  *out = '\0';
  return pszText;
}

int ParamSearch(const char* pszLine, std::string* value) {
  const char* equals = strchr(pszLine, '=');
  if (equals == nullptr)
    return -1;
  value->assign(equals + 1);
  std::size_t keyLength = static_cast<std::size_t>(equals - pszLine);
  for (int k = 0; k < g_rcInfo.nParamCount && k < kParamCount; ++k) {
    const char* key = g_rcInfo.pParams[k].pszRcKey;
    // Comparing the lengths first keeps a mere beginning such as "Cop" from matching "Copies".
    if (strlen(key) == keyLength && strncmp(key, pszLine, keyLength) == 0)
      return k;
  }
  return -1;
}
