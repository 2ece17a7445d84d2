#include "recovered_format.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "format_completeness.h"
#include "format_files.h"
#include "media_record.h"
#include "recovered_geometry.h"

namespace {

constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kMmPerDot = 25.4 / kPrinterResolution;
// A table number holds its value to half a hundredth of a point either way (0.0018 mm).
constexpr double kTableReach = 0.002;
// Beyond this a table number is no label's size, and no candidates are looked for.
constexpr double kLargestMm = 1e6;
// Forward computations tried for one format before the nearest values are taken: far more than
// files the label tool wrote need, few enough that damaged files end quickly.
constexpr int kMaxTries = 20000;

// Values near `estimate`, within `reach` and at least `least`: with no decimals first, then one,
// two and three, each group nearest the estimate first, each value once.
std::vector<double> Candidates(double estimate, double reach, double least) {
  std::vector<double> all;
  if (!(std::abs(estimate) < kLargestMm))
    return all;
  long long scale = 1;
  for (int decimals = 0; decimals <= 3; ++decimals, scale *= 10) {
    std::vector<double> group;
    const auto first = static_cast<long long>(std::ceil((estimate - reach) * scale));
    const auto last = static_cast<long long>(std::floor((estimate + reach) * scale));
    for (long long k = first; k <= last; ++k) {
      // As the format file's reader gets it from the decimal text.
      const double value = static_cast<double>(k) / static_cast<double>(scale);
      if (value >= least && std::find(all.begin(), all.end(), value) == all.end())
        group.push_back(value);
    }
    std::stable_sort(group.begin(), group.end(), [&](double a, double b) {
      return std::abs(a - estimate) < std::abs(b - estimate);
    });
    all.insert(all.end(), group.begin(), group.end());
  }
  return all;
}

// The distance with the fewest decimals that the record holds as `dots` (through the builder's
// own computation of `computed`); two decimals of the dots where none does.
double ValueOfDots(int dots, double LabelGeometry::*value, int64_t MediaDots::*computed) {
  LabelGeometry geometry;
  geometry.resolution = kPrinterResolution;
  geometry.headWidth = kPrinterHeadWidthDots;
  for (double candidate : Candidates(dots * kMmPerDot, kMmPerDot / 2 + 0.001, 0)) {
    geometry.*value = candidate;
    if (ComputeMediaDots(geometry).*computed == dots)
      return candidate;
  }
  return std::round(dots * kMmPerDot * 100) / 100;
}

// Where a piece of the files is: a number of one of the three tables' lines (counted among its
// numbers), or bytes of the media record.
enum class Place { kArea, kDimension, kInfo, kRecord };
struct Piece {
  Place place;
  std::size_t at;         // the number's index, or the record offset
  std::size_t bytes = 0;  // record bytes
};

// The k-th of the `count` numbers that end a line (tab-separated); empty when it has fewer.
std::string_view Number(std::string_view line, std::size_t k, std::size_t count) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos)
      break;
    start = tab + 1;
  }
  return fields.size() > count ? fields[fields.size() - count + k] : std::string_view();
}

std::string_view PieceOf(const FormatFiles& files, const Piece& piece) {
  switch (piece.place) {
    case Place::kArea:
      return Number(files.imagingAreaLine, piece.at, 4);
    case Place::kDimension:
      return Number(files.paperDimensionLine, piece.at, 2);
    case Place::kInfo:
      return Number(files.paperInfoLine, piece.at, 2);
    case Place::kRecord:
      break;
  }
  const std::size_t at = kMediaCommandHeader.size() + piece.at;
  return at + piece.bytes <= files.mediaCommand.size()
             ? std::string_view(files.mediaCommand).substr(at, piece.bytes)
             : std::string_view();
}

// One value to find: where to look for it, and the pieces of the files that it settles together
// with the values found before it.
struct Step {
  double LabelGeometry::*value;
  std::function<double(const LabelGeometry&)> estimate;
  double least;
  std::vector<Piece> pieces;
};

class Search {
 public:
  Search(const ModelInventory& inventory, const LabelFormat& format, FormatFiles actual,
         std::vector<Step> steps)
      : inventory_(inventory),
        format_(format),
        actual_(std::move(actual)),
        steps_(std::move(steps)) {}

  // Sets the values of the steps from `step` on; true when the files come out whole.
  bool Find(DeclaredFormat& declared, std::size_t step = 0) {
    if (step == steps_.size())
      return --tries_ >= 0 && FilesAsDeclared(inventory_, format_, declared);
    const Step& s = steps_[step];
    for (double candidate : Candidates(s.estimate(declared.geometry), kTableReach, s.least)) {
      declared.geometry.*s.value = candidate;
      declared.request.widthMm = static_cast<int32_t>(declared.geometry.width);
      declared.request.lengthMm = static_cast<int32_t>(declared.geometry.length);
      if (--tries_ < 0)
        return false;
      const FormatFiles expected = ExpectedFiles(declared, format_.id);
      const bool settled = std::all_of(s.pieces.begin(), s.pieces.end(), [&](const Piece& piece) {
        return PieceOf(expected, piece) == PieceOf(actual_, piece);
      });
      if (settled && Find(declared, step + 1))
        return true;
    }
    return false;
  }

 private:
  const ModelInventory& inventory_;
  const LabelFormat& format_;
  const FormatFiles actual_;
  const std::vector<Step> steps_;
  int tries_ = kMaxTries;
};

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
  MediaRecord record;
  if (!CompleteInDriverFiles(inventory, format) ||
      !MediaRecordOfFile(format.media.bytes, &record)) {
    *why = "not complete in the driver files (check says what is missing)";
    return std::nullopt;
  }
  const MediaFields fields = DecodeMediaRecord(record);
  const TaggedLine& area = *FirstTaggedLine(inventory, format, DriverFile::kImagingArea);
  const TaggedLine& dimension = *FirstTaggedLine(inventory, format, DriverFile::kPaperDimension);
  const std::optional<TableGeometry> nearest =
      ReadTableGeometry(format.id, area, dimension, format.media);
  if (!nearest) {
    *why = "its imaging-area and paper-dimension lines hold no label's geometry";
    return std::nullopt;
  }

  RecoveredFormat recovered;
  DeclaredFormat& declared = recovered.declared;
  LabelRequest& request = declared.request;
  LabelGeometry& geometry = declared.geometry;
  request.labelName = format.name;
  geometry.resolution = kPrinterResolution;
  geometry.headWidth = kPrinterHeadWidthDots;
  const int defaultEnergy = DefaultEnergyRank(static_cast<int>(kPrinterResolution));
  declared.energyGiven = fields.energyRank != defaultEnergy;
  request.energyRank = declared.energyGiven ? fields.energyRank : 0;
  request.st = static_cast<int8_t>(fields.st);
  request.sd = static_cast<int8_t>(fields.sd);
  if (fields.mediaKind == kDieCutLabel) {
    request.mediaType = kDieCutLabel;
    // The record holds the pitch (feed) and the printed length with its margins; the dot
    // fields are 16 bits, and so is their difference.
    const int gapDots =
        (fields.feedLength - fields.printLength - fields.topDots - fields.bottomDots) & 0xFFFF;
    geometry.gap = ValueOfDots(gapDots, &LabelGeometry::gap, &MediaDots::gap);
  } else if (fields.mediaKind == kMediaWithMarks) {
    request.mediaType = kMediaWithMarks;
    geometry.mark =
        ValueOfDots(fields.markLengthDots, &LabelGeometry::mark, &MediaDots::markLength);
    geometry.markOffset =
        ValueOfDots(fields.markOffsetDots, &LabelGeometry::markOffset, &MediaDots::markOffset);
  }

  // Four numbers and two, which ReadTableGeometry found there.
  const std::vector<double> a = TableNumbers(area);
  const std::vector<double> d = TableNumbers(dimension);
  namespace o = media_offset;
  std::vector<Step> steps = {
      {&LabelGeometry::width,
       [&](const LabelGeometry&) { return d[0] * kMmPerPoint; },
       1,
       {{Place::kDimension, 0}, {Place::kRecord, o::kWidthMm, 1}}},
      {&LabelGeometry::length,
       [&](const LabelGeometry&) { return d[1] * kMmPerPoint; },
       0,
       {{Place::kDimension, 1},
        {Place::kRecord, o::kLengthMm, 2},
        {Place::kRecord, o::kSizeTextMm, o::kSizeTextMmBytes},
        {Place::kRecord, o::kSizeTextInch, o::kSizeTextInchBytes}}},
      {&LabelGeometry::leftMargin,
       [&](const LabelGeometry&) { return a[0] * kMmPerPoint; },
       0,
       {{Place::kArea, 0}, {Place::kRecord, o::kPrintOffset, 2}}},
      {&LabelGeometry::rightMargin,
       [&](const LabelGeometry& g) { return g.width - a[2] * kMmPerPoint; },
       0,
       {{Place::kArea, 2}, {Place::kRecord, o::kPrintWidth, 2}, {Place::kInfo, 0}}},
      {&LabelGeometry::topMargin,
       [&](const LabelGeometry&) { return a[1] * kMmPerPoint; },
       0,
       {{Place::kArea, 1}, {Place::kRecord, o::kTopMarginDots, 2}}},
      {&LabelGeometry::bottomMargin,
       [&](const LabelGeometry& g) { return g.length - a[3] * kMmPerPoint; },
       0,
       {{Place::kArea, 3},
        {Place::kRecord, o::kBottomMarginDots, 2},
        {Place::kRecord, o::kPrintLength, 2},
        {Place::kInfo, 1}}},
  };
  auto text = [&](DriverFile file) {
    const TaggedLine* line = FirstTaggedLine(inventory, format, file);
    return std::string(inventory.files[Index(file)].lines[line->line]);
  };
  FormatFiles actual{format.media.bytes, text(DriverFile::kFunc), text(DriverFile::kPaperInfo),
                     text(DriverFile::kImagingArea), text(DriverFile::kPaperDimension)};
  Search search(inventory, format, std::move(actual), std::move(steps));
  recovered.exact = search.Find(declared);
  if (!recovered.exact) {
    geometry.width = nearest->width;
    geometry.length = nearest->length;
    geometry.leftMargin = nearest->left;
    geometry.topMargin = nearest->top;
    geometry.rightMargin = nearest->right;
    geometry.bottomMargin = nearest->bottom;
    request.widthMm = static_cast<int32_t>(geometry.width);
    request.lengthMm = static_cast<int32_t>(geometry.length);
  }
  return recovered;
}
