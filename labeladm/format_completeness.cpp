#include "format_completeness.h"

#include "recovered_geometry.h"

bool CompleteInDriverFiles(const ModelInventory& inventory, const LabelFormat& format) {
  const TaggedLine* info = OnlyTaggedLine(inventory, format, DriverFile::kPaperInfo);
  const TaggedLine* dimension = OnlyTaggedLine(inventory, format, DriverFile::kPaperDimension);
  return info != nullptr && info->name == format.name && dimension != nullptr &&
         OnlyTaggedLine(inventory, format, DriverFile::kImagingArea) != nullptr &&
         format.media.state == MediaFileState::kGood &&
         MediaFileFitsDimension(*dimension, format.media);
}
