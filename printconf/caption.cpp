#include "caption.h"

#include <cstring>

#include "diagnostics.h"

namespace {

constexpr int kFirstListedRow = 3;
constexpr int kLastListedRow = 16;

// A tape's line, as "   %-9s : %s\n" with its name twice would give it, put together without a
// format to interpret: a site can have 100,000 tapes.
void PutTapeLine(FILE* out, const char* name) {
  constexpr std::size_t kColumn = 9;
  std::size_t length = strlen(name);
  char line[3 + kTapeTextSize + kColumn + 3 + kTapeTextSize + 1];
  std::size_t used = 0;
  auto put = [&](const char* text, std::size_t count) {
    memcpy(line + used, text, count);
    used += count;
  };
  put("   ", 3);
  put(name, length);
  if (length < kColumn)
    put("         ", kColumn - length);
  put(" : ", 3);
  put(name, length);
  put("\n", 1);
  fwrite(line, 1, used, out);
}

}  // namespace

int VnCaption(const char* pszInvocation, FILE* out, const char* pszPrinter, const RcInfo* pRcInfo,
              int shortForm) {
  VnPrint("vnprintconf", "VnCaption");
  if (pszPrinter != nullptr)
    fprintf(out, "Usage on %s:\n", pszPrinter);
  else
    fputs("Usage:\n", out);
  fprintf(out, "%s -P %s <[option command] [setting]>...\n\n", pszInvocation,
          pszPrinter != nullptr ? pszPrinter : "[printer name]");
  if (shortForm != 0 || pRcInfo == nullptr)
    return 0;
  for (int k = kFirstListedRow; k <= kLastListedRow && k < pRcInfo->nParamCount; ++k) {
    const ParamItem& row = pRcInfo->pParams[k];
    if (row.pszCommand == nullptr)
      continue;
    fprintf(out, " %-6s : %s\n", row.pszCommand, row.pszRcKey);
    if (row.nItemCount == 0) {
      fprintf(out, "   (%d ~ %d) :", row.nMin, row.nMax);
      fputs("   numerical value\n", out);
      continue;
    }
    for (int i = 0; i < row.nItemCount && i < kMaxItems; ++i)
      fprintf(out, "   %-9s : %s\n", row.ppszCmdItem[i], row.ppszPrmItem[i]);
    if (k == kRowMediaSize) {
      for (const TapeEntry& tape : g_tapelist.pTapes)
        PutTapeLine(out, tape.szName);
    }
  }
  fprintf(out, " %-6s \n", "-rcfile");
  fprintf(out, "   %-9s\n", "The rc file full path");
  return 0;
}
