// The printer's media record of a label format: 126 bytes in printer dots, built from the
// geometry in millimetres, and the media command file that carries it (a 6-byte command header
// and the record, 132 bytes, one file per label format in the model's inf/customtape).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "label_request.h"

inline constexpr std::size_t kMediaRecordSize = 126;
inline constexpr std::array<uint8_t, 6> kMediaCommandHeader = {0x1B, 0x69, 0x55, 0x77, 0x01, 0x3F};

// Byte offsets within the record; multi-byte fields are 16-bit little-endian.
namespace media_offset {
inline constexpr std::size_t kEnergyRank = 0;
inline constexpr std::size_t kWidthMm = 1;
inline constexpr std::size_t kLengthMm = 2;
inline constexpr std::size_t kPrintOffset = 5;
inline constexpr std::size_t kPrintWidth = 7;
inline constexpr std::size_t kPrintLength = 9;
inline constexpr std::size_t kSizeTextMm = 76;
inline constexpr std::size_t kSizeTextMmBytes = 16;
inline constexpr std::size_t kSizeTextInch = 92;
inline constexpr std::size_t kSizeTextInchBytes = 18;
inline constexpr std::size_t kFeedLength = 110;
inline constexpr std::size_t kTopMarginDots = 114;
inline constexpr std::size_t kMarkOffsetDots = 116;
inline constexpr std::size_t kMarkLengthDots = 118;
inline constexpr std::size_t kMediaKind = 120;
inline constexpr std::size_t kBottomMarginDots = 121;
inline constexpr std::size_t kSt = 123;
inline constexpr std::size_t kSd = 124;
}  // namespace media_offset

struct MediaRecord {
  std::array<uint8_t, kMediaRecordSize> bytes{};
};

// value / 10^digits, rounded half away from zero.
int32_t RoundDecimal(int32_t value, unsigned digits);

// The record's values in dots, computed whole; the record keeps the low 16 bits of each.
struct MediaDots {
  int64_t width = 0;
  int64_t length = 0;
  int64_t left = 0;
  int64_t right = 0;
  int64_t top = 0;
  int64_t bottom = 0;
  int64_t gap = 0;
  int64_t markOffset = 0;
  int64_t markLength = 0;
  int64_t printOffset = 0;
  int64_t printWidth = 0;
  int64_t printLength = 0;  // before continuous tape sets it to 0
};
MediaDots ComputeMediaDots(const LabelGeometry& geometry);

// The energy rank a record gets when none is given, at a resolution in dots per inch.
int DefaultEnergyRank(int resolution);

// Fills a cleared record from the geometry. Always 0.
int BuildMediaRecord(MediaRecord& record, const LabelGeometry& geometry, int32_t mediaType,
                     int32_t energyRank, bool energyGiven, int8_t st, int8_t sd);

// The content of a media command file: the header, then the record.
std::string MediaCommandFileBytes(const MediaRecord& record);

// The record a media command file holds. False when the bytes are not a media command file (the
// header and a whole record, nothing more).
bool MediaRecordOfFile(std::string_view file, MediaRecord* record);

// The fields of a record as BuildMediaRecord stored them. A dot value is read as the record's
// unsigned 16 bits, the print offset as signed (a label a dot wider than the head starts it
// before the first dot); the sensor settings are signed bytes.
struct MediaFields {
  int energyRank = 0;
  int widthMm = 0;   // low 8 bits
  int lengthMm = 0;  // low 16 bits
  int printOffset = 0;
  int printWidth = 0;
  int printLength = 0;
  int feedLength = 0;
  int topDots = 0;
  int bottomDots = 0;
  int markOffsetDots = 0;
  int markLengthDots = 0;
  int mediaKind = 0;  // 1 die-cut, 2 marks, 0 any other media type
  int st = 0;
  int sd = 0;
};
MediaFields DecodeMediaRecord(const MediaRecord& record);

// A media command file as it was read: missing, bad (not the header and a whole record), or good.
enum class MediaFileState { kMissing, kBad, kGood };

struct MediaFile {
  MediaFileState state = MediaFileState::kMissing;
  std::string_view bytes;  // the whole file when it could be read, held by whoever read it
};
