#include "geometry_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "driver_lines.h"
#include "format_files.h"
#include "label_id.h"
#include "label_limits.h"
#include "label_units.h"
#include "media_record.h"

namespace {

constexpr double kMmPerDot = 25.4 / kPrinterResolution;
// A table number holds its value to half a hundredth of a point either way (0.0018 mm).
constexpr double kTableReach = 0.002;
// A dot field holds its distance to half a dot either way.
constexpr double kDotReach = kMmPerDot / 2 + 0.001;
// The print offset counts half the head less the label, so it holds the left margin to about a
// dot either way.
constexpr double kOffsetReach = kMmPerDot + 0.005;
// Beyond this a number is no label's size (label_limits.h), and no candidates are looked for.
constexpr double kLargestMm = kMaxDistanceMm + 1;
// Forward computations tried for one format: far more than files the label tool wrote need,
// few enough that damaged files end quickly (repair and check try every format that lost a
// piece). After the first geometry that gives everything back, a few more look for another
// that gives other files; where they find none, the values are taken as the nearest.
constexpr int kMaxTries = 2000;
constexpr int kMaxProofTries = 1500;

// Values near `estimate`, within `reach` and at least `least`: with no decimals first, then one,
// two and (for a reach as narrow as a table number's) three, each group nearest the estimate
// first, each value once. Wider reaches stop at two decimals, as the companion program takes
// the values: a third would try ten times as many.
std::vector<double> Candidates(double estimate, double reach, double least) {
  std::vector<double> all;
  if (!(std::abs(estimate) < kLargestMm))
    return all;
  const int mostDecimals = reach <= kTableReach ? 3 : 2;
  long long scale = 1;
  for (int decimals = 0; decimals <= mostDecimals; ++decimals, scale *= 10) {
    std::vector<double> group;
    const auto first = static_cast<long long>(std::ceil((estimate - reach) * scale));
    const auto last = static_cast<long long>(std::floor((estimate + reach) * scale));
    for (long long k = first; k <= last; ++k) {
      // As the label tool's option reader gets it from the decimal text.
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
  for (double candidate : Candidates(dots * kMmPerDot, kDotReach, 0)) {
    geometry.*value = candidate;
    if (ComputeMediaDots(geometry).*computed == dots)
      return candidate;
  }
  return std::round(dots * kMmPerDot * 100) / 100;
}

// The record bytes a media command file still holds after its header.
class Record {
 public:
  explicit Record(const std::string& file) {
    const std::string_view header(reinterpret_cast<const char*>(kMediaCommandHeader.data()),
                                  kMediaCommandHeader.size());
    if (file.size() > header.size() && file.compare(0, header.size(), header) == 0)
      bytes_ = file.substr(header.size(), kMediaRecordSize);
  }
  bool Has(std::size_t at, std::size_t n) const { return at + n <= bytes_.size(); }
  int Byte(std::size_t at) const { return static_cast<uint8_t>(bytes_[at]); }
  int U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  int S16(std::size_t at) const { return static_cast<int16_t>(U16(at)); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

namespace o = media_offset;

// A field of the record: where it is and how long.
struct Field {
  std::size_t at;
  std::size_t bytes;
};
constexpr Field kWidthMmField{o::kWidthMm, 1}, kLengthMmField{o::kLengthMm, 2},
    kPrintOffsetField{o::kPrintOffset, 2}, kPrintWidthField{o::kPrintWidth, 2},
    kPrintLengthField{o::kPrintLength, 2}, kSizeTextMmField{o::kSizeTextMm, o::kSizeTextMmBytes},
    kSizeTextInchField{o::kSizeTextInch, o::kSizeTextInchBytes},
    kFeedLengthField{o::kFeedLength, 2}, kTopField{o::kTopMarginDots, 2},
    kMarkOffsetField{o::kMarkOffsetDots, 2}, kMarkLengthField{o::kMarkLengthDots, 2},
    kMediaKindField{o::kMediaKind, 1}, kBottomField{o::kBottomMarginDots, 2}, kStField{o::kSt, 1},
    kSdField{o::kSd, 1};
// The fields that a label's size enters.
constexpr Field kSizeFields[] = {
    kWidthMmField,    kLengthMmField,     kPrintOffsetField, kPrintWidthField, kPrintLengthField,
    kSizeTextMmField, kSizeTextInchField, kFeedLengthField,  kTopField,        kBottomField};

// Where a piece of the files is: a number of one of the three tables' lines (counted among its
// numbers), a record field, or the identifier's width or length field.
enum class Place { kArea, kDimension, kInfo, kRecord, kId };
struct Piece {
  Place place;
  std::size_t at;         // the number's index, the record offset or the identifier's offset
  std::size_t bytes = 0;  // record or identifier characters
};

Piece RecordPiece(Field field) {
  return {Place::kRecord, field.at, field.bytes};
}

std::string_view LineText(std::string_view line) {
  return line.substr(0, line.find('\n'));
}

// The k-th of the `count` numbers that end a line (tab-separated, k < count <= 4); empty when it
// has fewer, or nothing before them.
std::string_view Number(std::string_view line, std::size_t k, std::size_t count) {
  line = LineText(line);
  std::string_view numbers[4];
  std::size_t end = line.size();
  for (std::size_t j = count; j-- > 0;) {
    const std::size_t tab = end == 0 ? std::string_view::npos : line.rfind('\t', end - 1);
    if (tab == std::string_view::npos)
      return {};
    numbers[j] = line.substr(tab + 1, end - tab - 1);
    end = tab;
  }
  return numbers[k];
}

// The numbers of a line as vnlabeladm's reader takes them; none when it holds another count.
std::vector<double> NumbersOf(const std::string* line, LineForm form, std::size_t count) {
  if (line == nullptr)
    return {};
  const std::optional<TaggedLine> tagged = ParseDriverLine(form, 0, LineText(*line));
  if (!tagged || tagged->fault != LineFault::kNone)
    return {};
  std::vector<double> numbers = TableNumbers(*tagged);
  if (numbers.size() != count)
    return {};
  return numbers;
}

// The files of one geometry, or what survives of a format's, as the pieces see them.
struct Files {
  const std::string* info = nullptr;
  const std::string* area = nullptr;
  const std::string* dimension = nullptr;
  std::string_view record;
  std::string id;
};

std::optional<std::string_view> PieceOf(const Files& files, const Piece& piece) {
  const std::string* line = nullptr;
  std::size_t count = 0;
  switch (piece.place) {
    case Place::kArea:
      line = files.area, count = 4;
      break;
    case Place::kDimension:
      line = files.dimension, count = 2;
      break;
    case Place::kInfo:
      line = files.info, count = 2;
      break;
    case Place::kRecord:
      if (piece.at + piece.bytes > files.record.size())
        return std::nullopt;
      return files.record.substr(piece.at, piece.bytes);
    case Place::kId:
      return std::string_view(files.id).substr(piece.at, piece.bytes);
  }
  if (line == nullptr)
    return std::nullopt;
  return Number(*line, piece.at, count);
}

struct Estimate {
  double value = 0;
  double reach = 0;
  double least = 0;
  // What the estimate guesses, to be named among what is not known.
  const char* guess = nullptr;
};

constexpr const char* kSideMarginsEqual = "left and right margins";
constexpr const char* kEndMarginsEqual = "top and bottom margins";

// One value to find: where to look for it, and the pieces of the files that it settles together
// with the values found before it.
struct Step {
  double LabelGeometry::*value;
  const char* name;
  std::function<std::optional<Estimate>(const LabelGeometry&)> estimate;
  std::vector<Piece> pieces;
};

// The smallest whole millimetres from `floor` on whose low bits (mask) are `bits`.
double WholeWithBits(double floor, unsigned bits, unsigned mask) {
  double k = std::max(std::floor(floor), 0.0);
  if (!(k < kLargestMm))
    return 0;
  const double step = static_cast<double>(mask) + 1;
  const auto low = static_cast<double>(static_cast<unsigned long long>(k) & mask);
  k += static_cast<double>(bits) - low;
  return k < std::max(std::floor(floor), 0.0) ? k + step : k;
}

class Finder {
 public:
  Finder(const SurvivingFiles& files, bool proveExact)
      : files_(files), record_(files.mediaCommand), prove_(proveExact) {
    actual_.info = files.paperInfoLine ? &*files.paperInfoLine : nullptr;
    actual_.area = files.imagingAreaLine ? &*files.imagingAreaLine : nullptr;
    actual_.dimension = files.paperDimensionLine ? &*files.paperDimensionLine : nullptr;
    actual_.record = record_.bytes();
    actual_.id = files.id;
    info_ = NumbersOf(actual_.info, LineForm::kPaperInfo, 2);
    area_ = NumbersOf(actual_.area, LineForm::kTable, 4);
    dimension_ = NumbersOf(actual_.dimension, LineForm::kTable, 2);
  }

  FoundGeometry Find() {
    const bool hasRecord = !record_.bytes().empty();
    for (bool sizeAgrees : {true, false}) {
      if (!sizeAgrees && !hasRecord)
        break;
      FoundGeometry found;
      if (Search(sizeAgrees, found)) {
        found.recordSizeAgrees = sizeAgrees && hasRecord;
        found.recordOfAnotherSize = !sizeAgrees;
        return found;
      }
    }
    // Nothing gives every piece back: the nearest values.
    FoundGeometry found;
    sizeAgrees_ = hasRecord;
    found.format = FromRecord(found.unknown);
    for (const Step& step : Steps(&found.unknown)) {
      std::vector<double> near = CandidatesOf(step, found.format.geometry);
      Set(found.format, step, near.empty() ? 0 : near.front());
    }
    return found;
  }

  // What only the record holds, as far as it survives (the gap, which the record keeps only as
  // the pitch less the printed length, only while its size agrees).
  DeclaredFormat FromRecord(std::vector<std::string>& unknown) {
    excluded_.clear();
    DeclaredFormat d;
    d.request.labelName = files_.name;
    d.geometry.resolution = kPrinterResolution;
    d.geometry.headWidth = kPrinterHeadWidthDots;
    const int kind = record_.Has(o::kMediaKind, 1) ? record_.Byte(o::kMediaKind) : -1;
    if (kind == kDieCutLabel || kind == kMediaWithMarks || kind == kContinuousTape) {
      d.request.mediaType = kind;
    } else if (kind < 0 && record_.Has(o::kPrintLength, 2) && record_.U16(o::kPrintLength) == 0) {
      // Only continuous tape prints no length.
      d.request.mediaType = kContinuousTape;
    } else {
      d.request.mediaType = kDieCutLabel;
      unknown.push_back("media type");
      excluded_ = {kPrintLengthField, kSizeTextMmField, kSizeTextInchField,
                   kFeedLengthField,  kMediaKindField,  kStField,
                   kSdField};
    }
    if (d.request.mediaType == kDieCutLabel) {
      if (sizeAgrees_ && record_.Has(kFeedLengthField.at, 2) &&
          record_.Has(kPrintLengthField.at, 2) && record_.Has(kTopField.at, 2) &&
          record_.Has(kBottomField.at, 2)) {
        // The pitch less the printed length with its margins; the dot fields are 16 bits, and
        // so is their difference.
        const int gapDots = (record_.U16(o::kFeedLength) - record_.U16(o::kPrintLength) -
                             record_.U16(o::kTopMarginDots) - record_.U16(o::kBottomMarginDots)) &
                            0xFFFF;
        d.geometry.gap = ValueOfDots(gapDots, &LabelGeometry::gap, &MediaDots::gap);
      } else {
        unknown.push_back("gap");
        excluded_.push_back(kFeedLengthField);
      }
    }
    if (d.request.mediaType == kMediaWithMarks) {
      if (record_.Has(kMarkOffsetField.at, 2) && record_.Has(kMarkLengthField.at, 2)) {
        d.geometry.mark = ValueOfDots(record_.U16(o::kMarkLengthDots), &LabelGeometry::mark,
                                      &MediaDots::markLength);
        d.geometry.markOffset = ValueOfDots(record_.U16(o::kMarkOffsetDots),
                                            &LabelGeometry::markOffset, &MediaDots::markOffset);
      } else {
        unknown.push_back("marks");
      }
    }
    if (d.request.mediaType != kContinuousTape) {
      if (record_.Has(o::kSt, 1))
        d.request.st = static_cast<int8_t>(record_.Byte(o::kSt));
      if (record_.Has(o::kSd, 1))
        d.request.sd = static_cast<int8_t>(record_.Byte(o::kSd));
    }
    const int defaultEnergy = DefaultEnergyRank(static_cast<int>(kPrinterResolution));
    if (record_.Has(o::kEnergyRank, 1)) {
      const int energy = record_.Byte(o::kEnergyRank);
      d.energyGiven = energy != defaultEnergy;
      d.request.energyRank = d.energyGiven ? energy : 0;
    } else {
      unknown.push_back("energy");
    }
    return d;
  }

  bool Counts(const Field& field) const {
    auto overlaps = [&](const Field& other) {
      return field.at < other.at + other.bytes && other.at < field.at + field.bytes;
    };
    if (std::any_of(excluded_.begin(), excluded_.end(), overlaps))
      return false;
    return sizeAgrees_ || std::none_of(std::begin(kSizeFields), std::end(kSizeFields), overlaps);
  }

  // A record field while it counts; a size field only while the record's size agrees.
  std::optional<int> Dots(Field field, bool isSigned = false) const {
    if (!record_.Has(field.at, field.bytes) || !Counts(field))
      return std::nullopt;
    return isSigned ? record_.S16(field.at) : record_.U16(field.at);
  }

  // The k-th number of a line, in millimetres from its points.
  // None for a number beyond any label's size, which says nothing of it.
  static std::optional<double> TableMm(const std::vector<double>& numbers, std::size_t k) {
    if (k >= numbers.size() || !(std::abs(MmOfPoints(numbers[k])) < kLargestMm))
      return std::nullopt;
    return MmOfPoints(numbers[k]);
  }

  // The margins across (k = 0) or along (k = 1) the label together, from the paper information
  // line's printable dots of the whole millimetres.
  std::optional<double> InfoMarginSum(std::size_t k, double size) const {
    if (k >= info_.size() || !std::isfinite(info_[k]))
      return std::nullopt;
    return std::trunc(size) - MmOfDots(info_[k] + 0.5);
  }

  // Inside the whole millimetres that the identifier keeps (the record keeps the same and more),
  // no less than the printable area's edge where the imaging-area line says it.
  Estimate WithinWholeMm(std::optional<double> edge, unsigned bits, unsigned mask) const {
    const double whole = WholeWithBits(edge ? *edge - kTableReach : 1, bits, mask);
    return {whole + 0.5, 0.5, std::max(whole, 0.0)};
  }

  // The six values, each as the surviving lines, else the record, say them: the width and its
  // margins before the length and its, so that the record's fields across the label settle the
  // width before the length's candidates multiply them.
  std::vector<Step> Steps(std::vector<std::string>* unknown) {
    std::vector<Step> steps = {
        {&LabelGeometry::width,
         "width",
         [this](const LabelGeometry&) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(dimension_, 0))
             return Estimate{*mm, kTableReach, 1};
           return WithinWholeMm(TableMm(area_, 2), static_cast<unsigned>(LabelIdWidthMm(files_.id)),
                                0xFF);
         },
         {{Place::kDimension, 0}, RecordPiece(kWidthMmField), {Place::kId, kLabelIdWidthAt, 2}}},
        {&LabelGeometry::leftMargin,
         "left margin",
         [this](const LabelGeometry& g) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(area_, 0))
             return Estimate{*mm, kTableReach, 0};
           if (std::optional<int> offset = Dots(kPrintOffsetField, true)) {
             // printOffset = (head - label less one left margin) / 2, truncated.
             const double label = kPrinterHeadWidthDots - 2.0 * *offset - 0.5;
             return Estimate{(std::trunc(g.width * 10) / 10 - MmOfDots(label)) / 2, kOffsetReach,
                             0};
           }
           if (std::optional<double> sum = InfoMarginSum(0, g.width))
             return Estimate{*sum / 2, kDotReach, 0, kSideMarginsEqual};
           return std::nullopt;
         },
         {{Place::kArea, 0}, RecordPiece(kPrintOffsetField)}},
        {&LabelGeometry::rightMargin,
         "right margin",
         [this](const LabelGeometry& g) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(area_, 2))
             return Estimate{g.width - *mm, kTableReach, 0};
           if (std::optional<int> printed = Dots(kPrintWidthField)) {
             const MediaDots dots = ComputeMediaDots(g);
             return Estimate{MmOfDots(static_cast<double>(dots.width - dots.left - *printed)),
                             kDotReach, 0};
           }
           if (std::optional<double> sum = InfoMarginSum(0, g.width))
             return Estimate{*sum - g.leftMargin, kDotReach, 0};
           return std::nullopt;
         },
         {{Place::kArea, 2}, RecordPiece(kPrintWidthField), {Place::kInfo, 0}}},
        {&LabelGeometry::length,
         "length",
         [this](const LabelGeometry&) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(dimension_, 1))
             return Estimate{*mm, kTableReach, 0};
           return WithinWholeMm(TableMm(area_, 3),
                                static_cast<unsigned>(LabelIdLengthMm(files_.id)), 0xFFF);
         },
         {{Place::kDimension, 1},
          RecordPiece(kLengthMmField),
          RecordPiece(kSizeTextMmField),
          RecordPiece(kSizeTextInchField),
          RecordPiece(kFeedLengthField),
          {Place::kId, kLabelIdLengthAt, 3}}},
        {&LabelGeometry::topMargin,
         "top margin",
         [this](const LabelGeometry& g) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(area_, 1))
             return Estimate{*mm, kTableReach, 0};
           if (std::optional<int> top = Dots(kTopField))
             return Estimate{MmOfDots(*top), kDotReach, 0};
           if (std::optional<double> sum = InfoMarginSum(1, g.length))
             return Estimate{*sum / 2, kDotReach, 0, kEndMarginsEqual};
           return std::nullopt;
         },
         {{Place::kArea, 1}, RecordPiece(kTopField)}},
        {&LabelGeometry::bottomMargin,
         "bottom margin",
         [this](const LabelGeometry& g) -> std::optional<Estimate> {
           if (std::optional<double> mm = TableMm(area_, 3))
             return Estimate{g.length - *mm, kTableReach, 0};
           if (std::optional<int> bottom = Dots(kBottomField))
             return Estimate{MmOfDots(*bottom), kDotReach, 0};
           if (std::optional<double> sum = InfoMarginSum(1, g.length))
             return Estimate{*sum - g.topMargin, kDotReach, 0};
           return std::nullopt;
         },
         {{Place::kArea, 3},
          RecordPiece(kBottomField),
          RecordPiece(kPrintLengthField),
          {Place::kInfo, 1}}},
    };
    // A value nothing gives stays 0; it is named once.
    for (Step& step : steps) {
      auto estimate = step.estimate;
      const char* name = step.name;
      step.estimate = [estimate, name, unknown](const LabelGeometry& g) {
        std::optional<Estimate> e = estimate(g);
        const char* note = !e ? name : e->guess;
        if (note != nullptr && unknown != nullptr &&
            std::find(unknown->begin(), unknown->end(), note) == unknown->end())
          unknown->push_back(note);
        return e ? e : Estimate{};
      };
      step.pieces.erase(
          std::remove_if(step.pieces.begin(), step.pieces.end(),
                         [&](const Piece& p) {
                           return p.place == Place::kRecord && !Counts({p.at, p.bytes});
                         }),
          step.pieces.end());
    }
    return steps;
  }

  static std::vector<double> CandidatesOf(const Step& step, const LabelGeometry& g) {
    const Estimate e = *step.estimate(g);
    return e.reach == 0 ? std::vector<double>{e.value} : Candidates(e.value, e.reach, e.least);
  }

  static void Set(DeclaredFormat& d, const Step& step, double value) {
    d.geometry.*step.value = value;
    d.request.widthMm = static_cast<int32_t>(d.geometry.width);
    d.request.lengthMm = static_cast<int32_t>(d.geometry.length);
  }

  // A number of a table line or of the paper information line as the label tool writes it.
  std::string ExpectedNumber(const DeclaredFormat& d, const Piece& piece) const {
    char text[64];
    if (piece.place == Place::kInfo) {
      const PrintableDots dots = PaperInfoDots(d.request, d.geometry);
      snprintf(text, sizeof text, "%d", piece.at == 0 ? dots.width : dots.length);
    } else {
      const double points = piece.place == Place::kArea
                                ? ImagingAreaPoints(d.geometry)[piece.at]
                                : PaperDimensionPoints(d.geometry)[piece.at];
      snprintf(text, sizeof text, "%.2f", points);
    }
    return text;
  }

  // Whether a geometry gives the pieces as the files have them, where they survive: what each
  // candidate is held to. Only the pieces are computed, not whole files.
  bool Settled(const DeclaredFormat& d, const std::vector<Piece>& pieces) const {
    std::string record;
    for (const Piece& piece : pieces) {
      const std::optional<std::string_view> have = PieceOf(actual_, piece);
      if (!have)
        continue;
      std::string want;
      if (piece.place == Place::kRecord) {
        if (record.empty()) {
          MediaRecord built;
          BuildMediaRecord(built, d.geometry, d.request.mediaType, d.request.energyRank,
                           d.energyGiven, d.request.st, d.request.sd);
          record.assign(built.bytes.begin(), built.bytes.end());
        }
        want = record.substr(piece.at, piece.bytes);
      } else if (piece.place == Place::kId) {
        want = MakeLabelId(files_.name.size(), d.request.widthMm, d.request.lengthMm, LabelTime{})
                   .substr(piece.at, piece.bytes);
      } else {
        want = ExpectedNumber(d, piece);
      }
      if (want != *have)
        return false;
    }
    return true;
  }

  // The whole files of a geometry (their identifier aside, which the pieces have settled).
  Files ExpectedOf(const DeclaredFormat& d, FormatFiles& storage) const {
    storage = ExpectedFiles(d, files_.id);
    Files e;
    e.info = &storage.paperInfoLine;
    e.area = &storage.imagingAreaLine;
    e.dimension = &storage.paperDimensionLine;
    e.record = std::string_view(storage.mediaCommand).substr(kMediaCommandHeader.size());
    return e;
  }

  // Every surviving line whole, and every record byte that counts.
  bool Whole(const Files& expected) const {
    auto same = [](const std::string* have, const std::string* want) {
      return have == nullptr || LineText(*have) == LineText(*want);
    };
    if (!same(actual_.info, expected.info) || !same(actual_.area, expected.area) ||
        !same(actual_.dimension, expected.dimension))
      return false;
    for (std::size_t i = 0; i < actual_.record.size(); ++i) {
      if (counted_[i] && actual_.record[i] != expected.record[i])
        return false;
    }
    return true;
  }

  // Sets the values of the steps from `step` on; true when the search is done.
  bool Descend(DeclaredFormat& d, std::size_t step) {
    FormatFiles storage;
    if (step == steps_.size()) {
      const Files expected = ExpectedOf(d, storage);
      if (!Whole(expected))
        return false;
      if (!first_) {
        first_ = storage;
        firstFormat_ = d;
        tries_ = std::min(tries_, kMaxProofTries);
        return !prove_;
      }
      differs_ = storage.mediaCommand != first_->mediaCommand ||
                 storage.paperInfoLine != first_->paperInfoLine ||
                 storage.imagingAreaLine != first_->imagingAreaLine ||
                 storage.paperDimensionLine != first_->paperDimensionLine;
      return differs_;
    }
    const Step& s = steps_[step];
    for (double candidate : CandidatesOf(s, d.geometry)) {
      if (--tries_ < 0)
        return true;
      Set(d, s, candidate);
      if (Settled(d, s.pieces) && Descend(d, step + 1))
        return true;
    }
    return false;
  }

  bool Search(bool sizeAgrees, FoundGeometry& found) {
    sizeAgrees_ = sizeAgrees;
    first_.reset();
    differs_ = false;
    std::vector<std::string> unknown;
    DeclaredFormat d = FromRecord(unknown);
    for (std::size_t i = 0; i < counted_.size(); ++i)
      counted_[i] = Counts({i, 1});
    steps_ = Steps(&unknown);
    Descend(d, 0);
    if (!first_)
      return false;
    found.format = firstFormat_;
    found.whole = true;
    found.exact = prove_ && !differs_ && tries_ >= 0;
    found.unknown = unknown;
    return true;
  }

  const SurvivingFiles& files_;
  const Record record_;
  const bool prove_;
  Files actual_;
  // The surviving lines' numbers as vnlabeladm reads them (none for a line without its count).
  std::vector<double> info_, area_, dimension_;
  std::vector<Field> excluded_;  // record fields of values the record no longer holds
  std::array<bool, kMediaRecordSize> counted_{};  // Counts() of each record byte, for Whole()
  bool sizeAgrees_ = true;
  std::vector<Step> steps_;
  int tries_ = kMaxTries;
  std::optional<FormatFiles> first_;
  DeclaredFormat firstFormat_;
  bool differs_ = false;
};

}  // namespace

std::optional<FoundGeometry> FindGeometry(const SurvivingFiles& files, bool proveExact) {
  if (!IsLabelId(files.id))
    return std::nullopt;
  return Finder(files, proveExact).Find();
}

bool MarginUnknown(const FoundGeometry& found) {
  return std::any_of(found.unknown.begin(), found.unknown.end(), [](const std::string& what) {
    return what == "left margin" || what == "right margin" || what == "top margin" ||
           what == "bottom margin";
  });
}

std::string UnknownText(const FoundGeometry& found) {
  std::string text;
  for (const std::string& what : found.unknown) {
    const char* taken = what == "media type"                                    ? "a die-cut label"
                        : what == "energy"                                      ? "the default"
                        : what == kSideMarginsEqual || what == kEndMarginsEqual ? "equal"
                                                                                : "0";
    text += (text.empty() ? "" : ", ") + what + " (taken as " + taken + ")";
  }
  return text;
}
