// Whether a page size on the queue is the one a label format gives. It must have the four
// entries the companion program writes (keyword the identifier, translation the name in the
// PPD's character set, text and layout as AddLabelPageSize writes them) and no second *PageSize
// entry of its keyword, and each number in them must lie within the tables' rounding of the
// format's own: the driver lines give a margin only to the nearest hundredth of a millimetre
// (recovered_geometry.h), so a page size written from them and one written from the margins the
// label tool was given may differ by 0.01 mm a value, plus the rounding of each to two decimals
// of a point. `check`, `repair` and `apply` all accept a page size by this one rule, so that what
// one of them puts back the others leave alone.
#pragma once

#include <string>

#include "label_page_size.h"
#include "ppd_page_sizes.h"

// Numbers of a page size may differ from the format's by this many hundredths of a point:
// 0.01 mm is 2.83 hundredths, and each side's "%.2f" adds up to half a hundredth, 3.83 in all;
// the numbers are whole hundredths, so 3.
inline constexpr int kPageSizeToleranceHundredths = 3;

// Empty when `present` is the page size `expected` gives, `nameBytes` being the format's name in
// the PPD's character set; otherwise what differs, for a message ("its *ImageableArea entry
// ...").
std::string PageSizeMismatch(const QueuePageSize& present, const LabelPageSize& expected,
                             const std::string& nameBytes);
