/*
 * Computes what the driver files should hold for a declared format, ready to be compared with what
 * they do hold. ExpectedFiles uses the identifier as given without checking it; IdFitsFormat is
 * the separate test for that.
 */
#include "format_files.h"

#include "companion_args.h"
#include "driver_lines.h"
#include "label_id.h"
#include "media_record.h"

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
  // The default time merely fills the rest of the identifier, which the comparison below leaves
  // out.
  const std::string fields = MakeLabelId(format.request.labelName.size(), format.request.widthMm,
                                         format.request.lengthMm, LabelTime{});
  // The length test is needed because a truncated identifier can still agree in the leading
  // fields.
  return id.size() == kLabelIdLength &&
         id.compare(0, kLabelIdSizeFieldsEnd, fields, 0, kLabelIdSizeFieldsEnd) == 0;
}

LabelPageSize ExpectedPageSize(const DeclaredFormat& format, const std::string& id) {
  return LabelPageSizeOf(id, format.request, CompanionGeometry(format.geometry));
}
