#include "param_catalog.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "diagnostics.h"
#include "require.h"

namespace {

const char* const tblCmdItem_Language[] = {"us", "canada", "other"};
const char* const tblPrmItem_Language[] = {"LANG_USA", "LANG_CANADA", "LANG_OTHER"};
// The arrays of a parameter run in parallel: one position means the same choice in each. The inner
// value need not equal the position; here position 2, "other", has the value 0.
const std::uint16_t tblInnerVal_Language[] = {1, 2, 0};

// Where the shown text and the command text are the same, one array serves as both.
const char* const tblItem_RK_CutAtEnd[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_RK_CutAtEnd[] = {0, 1};

const char* const tblItem_RK_Trimtape[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_RK_Trimtape[] = {0, 1};

const char* const tblItem_RK_Compress[] = {"OFF", "ON"};
const char* const tblPrmItem_RK_Compress[] = {"Immediately after starting to receive data.",
                                              "After one page of data is received"};
const std::uint16_t tblInnerVal_RK_Compress[] = {0, 1};

const char* const tblItem_RK_Vladst[] = {"OFF", "ON"};
const char* const tblPrmItem_RK_Vladst[] = {"V Line adjust OFF", "V Line adjust ON"};
const std::uint16_t tblInnerVal_RK_Vladst[] = {0, 1};

const char* const tblCmdItem_RK_Halftone[] = {"ERROR", "BINARY", "DITHER"};
const char* const tblPrmItem_RK_Halftone[] = {"Error Diffusion", "Binary", "Dither"};
const std::uint16_t tblInnerVal_RK_Halftone[] = {0, 1, 2};

const char* const tblItem_RK_MirrorPrinting[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_RK_MirrorPrinting[] = {0, 1};

const char* const tblItem_LM_RotatePrinting[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_LM_RotatePrinting[] = {0, 1};

const char* const tblItem_LM_Peeler[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_LM_Peeler[] = {0, 1};

const char* const tblCmdItem_RK_Quality[] = {"SPEED", "QUALITY"};
const char* const tblPrmItem_RK_Quality[] = {"Give priority to print speed",
                                             "Give priority to print quality"};
const std::uint16_t tblInnerVal_RK_Quality[] = {0, 1};

const char* const tblCmdItem_RK_Resolution[] = {"203"};
const char* const tblPrmItem_RK_Resolution[] = {"Normal(203 x 203 dpi)"};
const std::uint16_t tblInnerVal_RK_Resolution[] = {0};

const char* const (&tblCmdItem_RK_MediaSize)[std::size(kStandardMediaSizes)] = kStandardMediaSizes;
const char* const tblPrmItem_RK_MediaSize[] = {
    "76mm x 26mm", "51mm x 26mm", "102mm x 50mm", "102mm x 152mm", "58mm", "76mm", "90mm", "102mm"};
const std::uint16_t tblInnerVal_RK_MediaSize[] = {0, 1, 2, 3, 4, 5, 6, 7};

const char* const tblItem_RK_Collate[] = {"OFF", "ON"};
const std::uint16_t tblInnerVal_RK_Collate[] = {0, 1};

// Takes the count from the array's type, so nItemCount follows when an entry is added.
template <std::size_t N>
constexpr std::int16_t Count(const char* const (&)[N]) {
  return static_cast<std::int16_t>(N);
}

// Has no list values, so SetSelectionParam answers kSetUnknown for such a row. The range starts as
// 0..0, and a checked set accepts only 0 until a range has been stored.
constexpr ParamItem Numeric(std::int16_t id, const char* key, const char* command) {
  return {id, key, command, 0, nullptr, nullptr, nullptr, {}, 0, 0, 0, 0};
}

// The shared N makes arrays of different lengths a compile error. All flags start at 0, so a
// checked selection is refused until a value has been enabled.
template <std::size_t N>
constexpr ParamItem List(std::int16_t id, const char* key, const char* command,
                         const char* const (&prm)[N], const char* const (&cmd)[N],
                         const std::uint16_t (&inner)[N]) {
  return {id, key, command, Count(cmd), prm, cmd, inner, {}, 0, 0, 0, 0};
}

// The place in this list is the row position that the row constants, the masks and kParamTypes
// use, so rows cannot be moved or inserted without changing those too. The first argument is only
// the identifier: Compress stands at 5 with identifier 6, and Vladst at 6 with identifier 5.
constexpr std::array<ParamItem, kParamCount> InitialParams() {
  std::array<ParamItem, kParamCount> rows = {
      Numeric(0, "Copies", "-copy"),
      List(1, "Language", nullptr, tblPrmItem_Language, tblCmdItem_Language, tblInnerVal_Language),
      Numeric(2, "CutLabel", "-cutlabel"),
      List(3, "CutAtEnd", "-cutend", tblItem_RK_CutAtEnd, tblItem_RK_CutAtEnd,
           tblInnerVal_RK_CutAtEnd),
      List(4, "Trimtape", "-trimtape", tblItem_RK_Trimtape, tblItem_RK_Trimtape,
           tblInnerVal_RK_Trimtape),
      List(6, "Compress", "-compress", tblPrmItem_RK_Compress, tblItem_RK_Compress,
           tblInnerVal_RK_Compress),
      List(5, "Vladst", "-vladst", tblPrmItem_RK_Vladst, tblItem_RK_Vladst, tblInnerVal_RK_Vladst),
      Numeric(7, "Brightness", "-brit"),
      Numeric(8, "Contrast", "-cont"),
      List(9, "Halftone", "-half", tblPrmItem_RK_Halftone, tblCmdItem_RK_Halftone,
           tblInnerVal_RK_Halftone),
      List(10, "MirrorPrinting", "-mirro", tblItem_RK_MirrorPrinting, tblItem_RK_MirrorPrinting,
           tblInnerVal_RK_MirrorPrinting),
      List(11, "RotatePrinting", "-rotate", tblItem_LM_RotatePrinting, tblItem_LM_RotatePrinting,
           tblInnerVal_LM_RotatePrinting),
      List(12, "Peeler", "-peeler", tblItem_LM_Peeler, tblItem_LM_Peeler, tblInnerVal_LM_Peeler),
      List(13, "Quality", "-quality", tblPrmItem_RK_Quality, tblCmdItem_RK_Quality,
           tblInnerVal_RK_Quality),
      List(14, "Resolution", "-reso", tblPrmItem_RK_Resolution, tblCmdItem_RK_Resolution,
           tblInnerVal_RK_Resolution),
      Numeric(15, "Feed", "-feed"),
      List(16, "MediaSize", "-media", tblPrmItem_RK_MediaSize, tblCmdItem_RK_MediaSize,
           tblInnerVal_RK_MediaSize),
      List(17, "Collate", "-collate", tblItem_RK_Collate, tblItem_RK_Collate,
           tblInnerVal_RK_Collate),
  };
  // Copies begins with the value 1 although its range is still 0..0; the range is checked only
  // when a value is set.
  rows[0].nValue = 1;
  rows[0].nSelect = -1;
  rows[kRowLanguage].nEnable[0] = 1;
  rows[kRowLanguage].nEnable[1] = 1;
  rows[kRowLanguage].nEnable[2] = 1;
  return rows;
}

constexpr std::array<ParamItem, kParamCount> kInitialParams = InitialParams();

// Parameter type of each row position.
constexpr int kParamTypes[kParamCount] = {1, 2, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 3, 1, 0, 0};

// Finds the command text among a row's list values; -1 when it is none of them.
int FindCmdItem(const ParamItem& row, const char* value) {
  // The result is also used as an index into nEnable, so the search must not pass kMaxItems.
  for (int i = 0; i < row.nItemCount && i < kMaxItems; ++i) {
    if (strcmp(row.ppszCmdItem[i], value) == 0)
      return i;
  }
  return -1;
}

}  // namespace

// g_rcInfo.pParams points into this array, so a change made through either is seen through both.
std::array<ParamItem, kParamCount> tblVnParams = kInitialParams;
RcInfo g_rcInfo = {"", kParamCount, tblVnParams.data(), ""};
TapeList g_tapelist;

void ResetVnFileState() {
  // Assigning copies the rows into the same storage, so pointers to rows stay valid and see the
  // initial values.
  tblVnParams = kInitialParams;
  g_rcInfo = RcInfo{"", kParamCount, tblVnParams.data(), ""};
  g_tapelist = TapeList{};
}

int GetParamType(int index, const RcInfo* pRcInfo) {
  VN_REQUIRE(pRcInfo);
  // A record may claim more rows than kParamTypes has, hence the second upper bound.
  if (index < 0 || index >= pRcInfo->nParamCount || index >= kParamCount)
    return PARAM_TYPE_NONE;
  return kParamTypes[index];
}

std::int32_t ParseDecimal32(const char* text) {
  // strtol gives 0 for a text without digits and stops at its own limits on overflow. The
  // comparisons below matter where long is wider than 32 bits.
  long value = strtol(text, nullptr, 10);
  if (value > INT32_MAX)
    return INT32_MAX;
  if (value < INT32_MIN)
    return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// The caller must pass a valid row position. A value out of range leaves nValue as it was. Without
// the check only the low 16 bits are kept: 70000 becomes 70000 - 65536 = 4464. With it nothing is
// cut off, because the bounds are 16-bit numbers themselves.
int SetNumericalParam(int index, const char* value, RcInfo* pRcInfo, int check) {
  ParamItem& row = pRcInfo->pParams[index];
  std::int32_t v = ParseDecimal32(value);
  int result = kSetOk;
  if (check != 0 && (v < row.nMin || v > row.nMax))
    result = kSetOutOfRange;
  else
    row.nValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  VN_DEBUG("SetNumericalParam: check(%d) index(%d) val(%d) min(%d) max(%d) nResult(%d)\n", check,
           index, v, row.nMin, row.nMax, result);
  return result;
}

// The two failures differ in effect: an unknown text keeps the present selection, while a known
// but disabled one clears it to -1.
int SetSelectionParam(int index, const char* value, RcInfo* pRcInfo, int check) {
  ParamItem& row = pRcInfo->pParams[index];
  if (row.nItemCount <= 0)
    return kSetUnknown;
  int i = FindCmdItem(row, value);
  if (i < 0)
    return kSetUnknown;
  if (check != 0 && row.nEnable[i] != 1) {
    row.nSelect = -1;
    return kSetProhibited;
  }
  row.nSelect = static_cast<std::int16_t>(i);
  return kSetOk;
}

int SetIndicatedCmdParam(int index, const char* value, RcInfo* pRcInfo) {
  return SetSelectionParam(index, value, pRcInfo, 1);
}

int CommandSearch(const char* option) {
  for (int k = 0; k < g_rcInfo.nParamCount && k < kParamCount; ++k) {
    const char* command = g_rcInfo.pParams[k].pszCommand;
    // Language has no option text, and strcmp must not be given a null pointer.
    if (command != nullptr && strcmp(command, option) == 0)
      return k;
  }
  return -1;
}
