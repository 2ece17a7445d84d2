#include "caption.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "printable_name.h"

namespace {

constexpr int kFirstListedRow = 3;
constexpr int kLastListedRow = 16;
constexpr std::size_t kItemWidth = 9;

// The label formats' lines under -media, "   <name> : <name>" with the first name padded to
// kItemWidth as "%-9s : %s" pads it, each name escaped where it needs it. At 100,000 label
// formats fprintf's reading of its format, and then an fwrite a line, were most of the
// listing's instructions: the lines are put together by hand and written a block at a time.
void PutTapeLines(const TapeList& list, FILE* out) {
  std::vector<char> block(64 * 1024);
  std::size_t used = 0;
  std::string escaped;
  for (const TapeEntry& tape : list.tapes) {
    std::string_view name = tape.name;
    if (!ShownAsItIs(name)) {
      escaped = PrintableName(name);
      name = escaped;
    }
    const std::size_t pad = name.size() < kItemWidth ? kItemWidth - name.size() : 0;
    const std::size_t length = 3 + name.size() + pad + 3 + name.size() + 1;
    if (used + length > block.size()) {
      fwrite(block.data(), 1, used, out);
      used = 0;
      if (length > block.size())
        block.resize(length);
    }
    char* at = block.data() + used;
    at = std::copy_n("   ", 3, at);
    at = std::copy(name.begin(), name.end(), at);
    at = std::fill_n(at, pad, ' ');
    at = std::copy_n(" : ", 3, at);
    at = std::copy(name.begin(), name.end(), at);
    *at++ = '\n';
    used += length;
  }
  fwrite(block.data(), 1, used, out);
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
    if (k == kRowMediaSize)
      PutTapeLines(g_tapelist, out);
  }
  fprintf(out, " %-6s \n", "-rcfile");
  fprintf(out, "   %-9s\n", "The rc file full path");
  return 0;
}
