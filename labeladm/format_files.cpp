/*
 * Works out what a declared format gives in the driver files and compares a format already there
 * with it. ExpectedFiles turns the geometry into a media record and four lines for an identifier
 * the caller supplies; FilesAsDeclared passes the format's own one, after IdFitsFormat has
 * accepted it. The comparison runs on the inventory's copy of the files.
 */
#include "format_files.h"

#include "add_label.h"
#include "companion.h"
#include "companion_options.h"
#include "label_id.h"
#include "media_record.h"

namespace {

bool SameLine(const ModelInventory& inventory, const LabelFormat& format, DriverFile file,
              const std::string& expected) {
  // The stored line is compared whole rather than by its parsed fields, so a difference in spacing
  // counts too.
  const TaggedLine* line = OnlyTaggedLine(inventory, format, file);
  return line != nullptr && inventory.files[Index(file)].lines[line->line] == expected;
}

}  // namespace

FormatFiles ExpectedFiles(const DeclaredFormat& format, const std::string& id) {
  const LabelRequest& request = format.request;
  MediaRecord record;
  BuildMediaRecord(record, format.geometry, request.mediaType, request.energyRank,
                   format.energyGiven, request.st, request.sd);
  FormatFiles files;
  files.mediaCommand = MediaCommandFileBytes(record);
  files.labelEntryLine = LabelEntryLine(id, request);
  files.paperInfoLine = PaperInfoLine(id, request, format.geometry);
  files.imagingAreaLine = ImagingAreaLine(id, format.geometry);
  files.paperDimensionLine = PaperDimensionLine(id, format.geometry);
  return files;
}

bool IdFitsFormat(const std::string& id, const DeclaredFormat& format) {
  // The format cannot tell the time held in an identifier, so an empty LabelTime fills that part
  // and the comparison ends at kLabelIdSizeFieldsEnd.
  const std::string fields = MakeLabelId(format.request.labelName.size(), format.request.widthMm,
                                         format.request.lengthMm, LabelTime{});
  return id.size() == kLabelIdLength &&
         id.compare(0, kLabelIdSizeFieldsEnd, fields, 0, kLabelIdSizeFieldsEnd) == 0;
}

bool ExpectedPageSize(const DeclaredFormat& format, const std::string& id, const std::string& queue,
                      LabelPageSize* size) {
  LabelRequest request = format.request;
  request.printerName = queue;
  CompanionOptions options;
  std::string error;
  // `size` is written only after the arguments parse, so on false the caller's value is unchanged
  // and the error text is dropped.
  if (!ParseCompanionArgs(AddCompanionArgs(request, format.geometry, id), options, error))
    return false;
  *size = options.label;
  return true;
}

bool FilesAsDeclared(const ModelInventory& inventory, const LabelFormat& format,
                     const DeclaredFormat& declared) {
  if (!IdFitsFormat(format.id, declared) || format.media.state != MediaFileState::kGood)
    return false;
  const FormatFiles expected = ExpectedFiles(declared, format.id);
  return format.media.bytes == expected.mediaCommand &&
         SameLine(inventory, format, DriverFile::kFunc, expected.labelEntryLine) &&
         SameLine(inventory, format, DriverFile::kPaperInfo, expected.paperInfoLine) &&
         SameLine(inventory, format, DriverFile::kImagingArea, expected.imagingAreaLine) &&
         SameLine(inventory, format, DriverFile::kPaperDimension, expected.paperDimensionLine);
}
