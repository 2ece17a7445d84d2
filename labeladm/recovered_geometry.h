// What the driver lines of a label format give back of the geometry it was added with, and
// only when they give it exactly. The tables hold rounded values (points with two decimals,
// truncated dots), so each value is known as an interval; a value counts only when every
// geometry inside the intervals gives the same result:
// - the page size the companion program wrote for the format, which got the width and length
//   in whole millimetres and the margins with two decimals;
// - the paper information line the label tool wrote, from whole millimetres and margins.
#pragma once

#include <optional>
#include <string>

#include "label_page_size.h"
#include "model_inventory.h"

// From the identifier, the imaging-area line and the paper-dimension line.
std::optional<LabelPageSize> RecoverPageSize(const std::string& id, const std::string& name,
                                             const TaggedLine& area, const TaggedLine& dimension);

// From the identifier, the imaging-area line, the paper-dimension line and the media command
// file (whole millimetres): the paper information line, newline included.
std::optional<std::string> RecoverPaperInfoLine(const std::string& id, const std::string& name,
                                                const TaggedLine& area, const TaggedLine& dimension,
                                                const MediaFile& media);

// Whether a good media command file holds the whole millimetres of the paper-dimension line.
// The label tool writes both from one size, the line in points with two decimals, the file
// truncated to whole millimetres; a file of another size is one that a replacement of the
// format wrote before it was cut short. True where the line leaves the size in doubt.
bool MediaFileFitsDimension(const TaggedLine& dimension, const MediaFile& media);
