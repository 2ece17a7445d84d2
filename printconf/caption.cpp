#include "caption.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "short_copy.h"

namespace {

constexpr int kFirstListedRow = 3;
constexpr int kLastListedRow = 16;

// The tapes' lines, as "   %-9s : %s\n" with each name twice would give them, put together
// without a format to interpret and written in large blocks: a site can have 100,000 tapes.
void PutTapeLines(FILE* out) {
  constexpr std::size_t kColumn = 9;
  constexpr std::size_t kLongestLine = 3 + kTapeTextSize + kColumn + 3 + kTapeTextSize + 1;
  std::vector<char> block(64 * 1024);
  std::size_t used = 0;
  auto put = [&](const char* text, std::size_t count) {
    memcpy(block.data() + used, text, count);
    used += count;
  };
  auto putName = [&](std::string_view name) {
    CopyShort(block.data() + used, name);
    used += name.size();
  };
  // Names are in the list itself: the walk reads no file.
  TapeReader reader(g_tapelist);
  std::string_view name;
  while (reader.Next(&name, nullptr) == 1) {
    if (used + kLongestLine > block.size()) {
      fwrite(block.data(), 1, used, out);
      used = 0;
    }
    put("   ", 3);
    putName(name);
    // The padding to the column: nine blanks, less one for each character of the name.
    put("         ", kColumn);
    used -= std::min(name.size(), kColumn);
    put(" : ", 3);
    putName(name);
    put("\n", 1);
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
      PutTapeLines(out);
  }
  fprintf(out, " %-6s \n", "-rcfile");
  fprintf(out, "   %-9s\n", "The rc file full path");
  return 0;
}
