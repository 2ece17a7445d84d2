#include "format_completeness.h"

#include "format_files.h"
#include "recovered_geometry.h"

namespace {

bool SameLine(const ModelInventory& inventory, const LabelFormat& format, DriverFile file,
              const std::string& expected) {
  const std::optional<TaggedLine> line = OnlyTaggedLine(inventory, format, file);
  return line && LineAt(inventory.files[Index(file)], line->line) == expected;
}

}  // namespace

bool CompleteInDriverFiles(const ModelInventory& inventory, const LabelFormat& format) {
  const std::optional<TaggedLine> info = FirstTaggedLine(inventory, format, DriverFile::kPaperInfo);
  const std::optional<TaggedLine> dimension =
      FirstTaggedLine(inventory, format, DriverFile::kPaperDimension);
  return info && info->name == format.name && dimension &&
         !LinesOf(inventory, format, DriverFile::kImagingArea).empty() &&
         format.media.state == MediaFileState::kGood &&
         MediaFileFitsDimension(*dimension, format.media);
}

bool FilesAsDeclared(const ModelInventory& inventory, const LabelFormat& format,
                     const DeclaredFormat& declared) {
  const std::string id(format.id);
  if (!IdFitsFormat(id, declared) || format.media.state != MediaFileState::kGood)
    return false;
  const FormatFiles expected = ExpectedFiles(declared, id);
  return format.media.bytes == expected.mediaCommand &&
         SameLine(inventory, format, DriverFile::kFunc, expected.labelEntryLine) &&
         SameLine(inventory, format, DriverFile::kPaperInfo, expected.paperInfoLine) &&
         SameLine(inventory, format, DriverFile::kImagingArea, expected.imagingAreaLine) &&
         SameLine(inventory, format, DriverFile::kPaperDimension, expected.paperDimensionLine);
}
