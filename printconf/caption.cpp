#include "caption.h"

#include <cstring>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "printable_name.h"

namespace {

constexpr int kFirstListedRow = 3;
constexpr int kLastListedRow = 16;
constexpr std::size_t kItemWidth = 9;

// "   <name> : <name>" with the first name padded to kItemWidth, as "%-9.*s : %.*s" prints it
// (up to a NUL byte): built by hand, since at 100,000 label formats fprintf's reading of its
// format was half of the listing's instructions.
void PutTapeLine(std::string_view name, std::string& line, FILE* out) {
  name = name.substr(0, name.find('\0'));
  line.assign("   ");
  line.append(name);
  if (name.size() < kItemWidth)
    line.append(kItemWidth - name.size(), ' ');
  line.append(" : ");
  line.append(name);
  line.push_back('\n');
  fwrite(line.data(), 1, line.size(), out);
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
      std::string line;
      for (const TapeEntry& tape : g_tapelist.tapes)
        PutTapeLine(PrintableName(tape.name), line, out);
    }
  }
  fprintf(out, " %-6s \n", "-rcfile");
  fprintf(out, "   %-9s\n", "The rc file full path");
  return 0;
}
