// Adding and removing one custom label format in the text of a queue's PPD file. A format is a
// page size whose option keyword is its custom label identifier and whose translation string
// is its name; it has a *PageSize, a *PageRegion, an *ImageableArea and a *PaperDimension
// entry, each after the last existing entry of its kind, and, when the PPD has a *VnMargin
// option, the constraint lines that keep the margin below half the label. The name is the key:
// a PPD holds at most one custom label format of a name.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "label_request.h"

struct LabelPageSize {
  std::string id;    // custom label identifier, the page size's option keyword
  std::string name;  // the label format's name, UTF-8
  int widthMm = 0;   // whole millimetres
  int lengthMm = 0;
  double leftMm = 0, topMm = 0, rightMm = 0, bottomMm = 0;
};

// The page size a label format gets: keyword the identifier, translation the name, the whole
// millimetres of width and length, and the margins as they are given.
LabelPageSize LabelPageSizeOf(const std::string& id, const LabelRequest& request,
                              const LabelGeometry& geometry);

enum class EditStatus {
  kChanged,   // `ppd` holds the new text
  kNotFound,  // removal: no custom label format of that name; `ppd` is the text unchanged
  kRefused,   // `error` says why; nothing to send
};

struct EditResult {
  EditStatus status = EditStatus::kRefused;
  std::string ppd;
  std::string error;
  std::vector<std::string> removedIds;  // identifiers of the formats taken out
};

// Takes out every line of the custom label formats named `name`: their four size entries and
// the constraint lines that name them. A default that selected one falls back to the first
// remaining choice, and is taken out when no choice remains.
EditResult RemoveLabelPageSize(std::string_view ppd, std::string_view name);

// Takes out the custom label formats with these identifiers, as RemoveLabelPageSize does.
EditResult RemoveLabelPageSizesById(std::string_view ppd, const std::vector<std::string>& ids);

// The format's *PageSize, *PageRegion, *ImageableArea and *PaperDimension entries, without
// line ends, as AddLabelPageSize writes them; `translation` is the encoded name.
std::array<std::string, 4> LabelPageSizeEntries(const LabelPageSize& size,
                                                const std::string& translation);

// Adds the format, replacing a custom label format of the same name.
EditResult AddLabelPageSize(std::string_view ppd, const LabelPageSize& size);

// One format's part in a run that changes many: the custom label formats named `name` and
// those with the identifiers `ids` go, then `add` (named `name`), when given, comes in.
struct LabelPageSizeChange {
  std::string name;
  std::vector<std::string> ids;
  std::optional<LabelPageSize> add;
};

// Makes the changes with one reading of the PPD text and one writing of the new one: every
// format they take out goes first, then the new formats come in, in order, each after the last
// entry of its kind that stays and after those added before it. The same as RemoveLabelPageSize,
// RemoveLabelPageSizesById and AddLabelPageSize made change by change, each of which reads and
// writes the whole text, except in two cases that PPDs written by the tools do not hold: when a
// later change takes out the last entries of a kind and other lines stand before them, the new
// entries come before those lines rather than after them; and an identifier is in use only in
// an entry that stays. A refusal is that of the first change the single edits would refuse,
// whose index is then in `refused`.
EditResult ChangeLabelPageSizes(std::string_view ppd,
                                const std::vector<LabelPageSizeChange>& changes,
                                std::size_t* refused);

// "%.2f" of millimetres in PostScript points.
std::string Points(double mm);
