// The print settings tool's catalogue of 18 print parameters, the settings record that carries
// it through a run, the global list of custom label formats (tapes, tape_list.h), the
// operations that look parameters up and change them, and the error codes that become exit
// statuses (error_report.h in the settings tool gives their messages).
// A parameter is addressed by its row position 0..17; only the print-path queries look rows
// up by nParamId (rows 5 and 6 have swapped identifiers).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "media_sizes.h"
#include "tape_list.h"

inline constexpr int kParamCount = 18;
inline constexpr int kMaxItems = 40;
inline constexpr std::size_t kModelSize = 32;
inline constexpr std::size_t kCustomMediaSize = 512;

enum ParamType {
  PARAM_TYPE_SELECT = 0,
  PARAM_TYPE_NUMERIC = 1,
  PARAM_TYPE_FIXED = 2,
  PARAM_TYPE_NONE = 3,
};

// Row sets over row positions (bit n stands for row n), which decide how the command line and
// the settings file treat a row. Language (row 1) is in none: nothing sets it.
// The numeric rows, set with the range check and stored as decimal numbers: Copies (0),
// CutLabel (2), Brightness (7), Contrast (8), Feed (15).
inline constexpr std::uint32_t NUMERIC_PARAM_MASK = 0x8185;
// The list rows the command line sets and the settings file's writer writes: rows 3 to 6,
// 9 to 14, 16 and 17.
inline constexpr std::uint32_t SELECT_PARAM_MASK = 0x37e78;
// The list rows the settings file's reader reads: the written ones but Resolution (14), whose
// one value is always in force.
inline constexpr std::uint32_t RC_SELECT_PARAM_MASK = 0x33e78;

inline bool RowInMask(int index, std::uint32_t mask) {
  return index >= 0 && index < kParamCount && ((mask >> index) & 1u) != 0;
}

// Row positions the drivers name directly.
inline constexpr int kRowLanguage = 1;
inline constexpr int kRowResolution = 14;
inline constexpr int kRowMediaSize = 16;
// The media size that replaces a custom media that no longer exists (media_sizes.h says why it
// is not the one a removal writes).
inline constexpr int kMediaFallbackSelect = StandardMediaSizeIndex(kUnknownFormatMediaSize);

struct ParamItem {
  std::int16_t nParamId;
  const char* pszRcKey;
  const char* pszCommand;  // none for Language
  std::int16_t nItemCount;
  const char* const* ppszPrmItem;
  const char* const* ppszCmdItem;
  const std::uint16_t* pInnerVal;
  std::int16_t nEnable[kMaxItems];
  std::int16_t nMax;
  std::int16_t nMin;
  std::int16_t nValue;
  std::int16_t nSelect;
};

struct RcInfo {
  char szModel[kModelSize];
  std::int32_t nParamCount;
  ParamItem* pParams;
  char szCustomMedia[kCustomMediaSize];
};

extern std::array<ParamItem, kParamCount> tblVnParams;
extern RcInfo g_rcInfo;
extern TapeList g_tapelist;

// Puts the catalogue, g_rcInfo and g_tapelist back into their initial state (a run never needs
// this; tests and fuzzers that run many inputs in one process do).
void ResetVnFileState();

int GetParamType(int index, const RcInfo* pRcInfo);

// Reads a decimal text the way strtol does. A number beyond 32 bits is clamped to the signed
// 32-bit range, as strtol with a 32-bit long would, so that a huge text can never wrap around
// into an allowed range.
std::int32_t ParseDecimal32(const char* text);

// Result codes of the set operations.
inline constexpr int kSetOk = 0;
inline constexpr int kSetUnknown = -1;
inline constexpr int kSetProhibited = -2;
inline constexpr int kSetOutOfRange = -3;

int SetNumericalParam(int index, const char* value, RcInfo* pRcInfo, int check);
int SetIndicatedCmdParam(int index, const char* value, RcInfo* pRcInfo);
int SetSelectionParam(int index, const char* value, RcInfo* pRcInfo, int check);
int CommandSearch(const char* option);

// Error codes, which the settings tool reports with VnError and exits with.
inline constexpr int kErrOpenFile = 1;
inline constexpr int kErrInvalidOption = 2;
inline constexpr int kErrRcHeader = 5;
inline constexpr int kErrProhibited = 11;
inline constexpr int kErrOutOfRange = 12;
