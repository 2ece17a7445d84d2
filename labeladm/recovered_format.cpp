#include "recovered_format.h"

#include "format_completeness.h"
#include "geometry_search.h"
#include "media_record.h"
#include "recovered_geometry.h"

namespace {

// The format's first line in `file`, as the file holds it.
std::string LineOf(const ModelInventory& inventory, const LabelFormat& format, DriverFile file) {
  const std::optional<TaggedLine> line = FirstTaggedLine(inventory, format, file);
  return std::string(LineAt(inventory.files[Index(file)], line->line));
}

// The nearest values where no geometry gives the files: sizes and margins as the tables give
// them to two decimals, as repair rebuilds lines.
void TakeNearest(const TableGeometry& nearest, DeclaredFormat& declared) {
  LabelGeometry& geometry = declared.geometry;
  geometry.width = nearest.width;
  geometry.length = nearest.length;
  geometry.leftMargin = nearest.left;
  geometry.topMargin = nearest.top;
  geometry.rightMargin = nearest.right;
  geometry.bottomMargin = nearest.bottom;
  declared.request.widthMm = static_cast<int32_t>(geometry.width);
  declared.request.lengthMm = static_cast<int32_t>(geometry.length);
}

}  // namespace

std::string SensorSettings(const DeclaredFormat& format) {
  std::string text;
  if (format.request.st != 0)
    text += "-st " + std::to_string(format.request.st);
  if (format.request.sd != 0)
    text += std::string(text.empty() ? "" : " ") + "-sd " + std::to_string(format.request.sd);
  return text;
}

std::optional<RecoveredFormat> RecoverFormat(const ModelInventory& inventory,
                                             const LabelFormat& format, std::string* why) {
  // Gather: the format's lines and media command file, which must all be there.
  MediaRecord record;
  if (!CompleteInDriverFiles(inventory, format) ||
      !MediaRecordOfFile(format.media.bytes, &record)) {
    *why = "not complete in the driver files (check says what is missing)";
    return std::nullopt;
  }
  const std::optional<TableGeometry> nearest = ReadTableGeometry(
      std::string(format.id), *FirstTaggedLine(inventory, format, DriverFile::kImagingArea),
      *FirstTaggedLine(inventory, format, DriverFile::kPaperDimension), format.media);
  if (!nearest) {
    *why = "its imaging-area and paper-dimension lines hold no label's geometry";
    return std::nullopt;
  }
  SurvivingFiles files;
  files.id = format.id;
  files.name = format.name;
  files.paperInfoLine = LineOf(inventory, format, DriverFile::kPaperInfo);
  files.imagingAreaLine = LineOf(inventory, format, DriverFile::kImagingArea);
  files.paperDimensionLine = LineOf(inventory, format, DriverFile::kPaperDimension);
  files.mediaCommand = format.media.bytes;

  // Find the values that give them back; else take the nearest.
  const std::optional<FoundGeometry> found = FindGeometry(files, false);
  RecoveredFormat recovered;
  recovered.declared = found->format;
  recovered.exact = found->whole && found->recordSizeAgrees;
  if (!recovered.exact)
    TakeNearest(*nearest, recovered.declared);
  return recovered;
}
