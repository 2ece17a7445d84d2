// The recovery of a label format's geometry from its size table lines and media command file, on
// any numbers the tables may hold. The input's lines: the identifier, the name, the numbers of
// the imaging-area line, those of the paper-dimension line; the rest is the media command file,
// whose first byte says what it is: '0' missing, '1' as it stands (bad unless it is a good one),
// anything else a good one with the record from the bytes after it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "label_id.h"
#include "media_record.h"
#include "recovered_geometry.h"

namespace {

std::string_view NextLine(std::string_view& text) {
  std::size_t newline = text.find('\n');
  std::string_view line = text.substr(0, newline);
  text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  return line;
}

// The numbers as the tables' reader takes them from a line's text.
TaggedLine TableLine(std::string_view numbers) {
  TaggedLine line;
  line.numberText = numbers;
  return line;
}

// A media command file of the input, its bytes kept in `held`.
MediaFile Media(std::string_view bytes, std::string& held) {
  MediaFile media;
  if (bytes.empty() || bytes[0] == '0')
    return media;
  const std::string header(kMediaCommandHeader.begin(), kMediaCommandHeader.end());
  if (bytes[0] == '1') {
    held = std::string(bytes.substr(1));
    media.state = held.size() == header.size() + kMediaRecordSize &&
                          held.compare(0, header.size(), header) == 0
                      ? MediaFileState::kGood
                      : MediaFileState::kBad;
    media.bytes = held;
    return media;
  }
  std::string record(bytes.substr(1, kMediaRecordSize));
  record.resize(kMediaRecordSize, '\0');
  held = header + record;
  media.bytes = held;
  media.state = MediaFileState::kGood;
  return media;
}

unsigned Field(const std::string& id, std::size_t at, std::size_t digits) {
  return static_cast<unsigned>(ParseHex(std::string_view(id).substr(at, digits)));
}

// "%.2f" gives the value back: a size as the companion program reads it.
bool TwoDecimals(double mm) {
  char text[64];
  snprintf(text, sizeof text, "%.2f", mm);
  return std::strtod(text, nullptr) == mm;
}

// The low bits of whole millimetres that a good media command file records (mask 0xFF for the
// width, 0xFFFF for the length).
unsigned Recorded(const MediaFile& media, std::size_t offset, int bytes) {
  const std::size_t at = kMediaCommandHeader.size() + offset;
  unsigned value = static_cast<unsigned char>(media.bytes[at]);
  if (bytes == 2)
    value |= static_cast<unsigned>(static_cast<unsigned char>(media.bytes[at + 1])) << 8;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string id(NextLine(text));
  std::string name(NextLine(text));
  name.resize(strnlen(name.c_str(), name.size()));  // a name ends at a NUL, as LineText cuts it
  const TaggedLine area = TableLine(NextLine(text));
  const TaggedLine dimension = TableLine(NextLine(text));
  std::string mediaBytes;
  const MediaFile media = Media(text, mediaBytes);

  const std::optional<TableGeometry> table = ReadTableGeometry(id, area, dimension, media);
  if (table) {
    Require(IsLabelId(id), "an identifier");
    Require(table->widthMm >= 1 && table->lengthMm >= 1, "a width and length");
    for (double mm :
         {table->width, table->length, table->left, table->top, table->right, table->bottom})
      Require(std::isfinite(mm) && mm >= 0 && TwoDecimals(mm), "sizes of two decimals");
    if (table->exact) {
      const bool good = media.state == MediaFileState::kGood;
      const unsigned width = static_cast<unsigned>(table->widthMm);
      const unsigned length = static_cast<unsigned>(table->lengthMm);
      Require(((width & 0xFF) == Field(id, 5, 2) ||
               (good && (width & 0xFF) == Recorded(media, media_offset::kWidthMm, 1))) &&
                  ((length & 0xFFF) == Field(id, 7, 3) ||
                   (good && (length & 0xFFFF) == Recorded(media, media_offset::kLengthMm, 2))),
              "exact whole millimetres are those the identifier or the media file records");
    }
  }

  const std::optional<RecoveredPageSize> page = RecoverPageSize(id, name, area, dimension, media);
  Require(page.has_value() == table.has_value(), "a page size from every geometry");
  if (page) {
    Require(page->size.id == id && page->size.name == name, "the format's page size");
    Require(page->size.widthMm == table->widthMm && page->size.lengthMm == table->lengthMm &&
                page->size.leftMm == table->left && page->size.rightMm == table->right &&
                page->size.topMm == table->top && page->size.bottomMm == table->bottom,
            "the page size of the geometry");
  }

  MediaFileFitsDimension(dimension, media);
  const std::optional<RecoveredLine> line = RecoverPaperInfoLine(id, name, area, dimension, media);
  Require(line.has_value() == table.has_value(), "a paper information line from every geometry");
  if (line) {
    const std::string start = id + "/" + name + ":\t";
    Require(line->text.rfind(start, 0) == 0, "the line begins with its identifier and name");
    const std::string numbers = line->text.substr(start.size());
    int across = 0;
    int down = 0;
    int end = 0;
    Require(sscanf(numbers.c_str(), "%d\t%d\n%n", &across, &down, &end) == 2 &&
                static_cast<std::size_t>(end) == numbers.size() && numbers.back() == '\n',
            "two whole numbers of dots");
  }
  return 0;
}
