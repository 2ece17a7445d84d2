#include "caption.h"

#include <cstring>

#include "diagnostics.h"
#include "printable_name.h"

namespace {

constexpr int kFirstListedRow = 3;
constexpr int kLastListedRow = 16;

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
      for (const TapeEntry& tape : g_tapelist.tapes) {
        const std::string shown = PrintableName(tape.name);
        fprintf(out, "   %-9s : %s\n", shown.c_str(), shown.c_str());
      }
    }
  }
  fprintf(out, " %-6s \n", "-rcfile");
  fprintf(out, "   %-9s\n", "The rc file full path");
  return 0;
}
