#include "recovered_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "format_files.h"
#include "label_tool_lines_test_util.h"
#include "media_record.h"
#include "scratch_files.h"

namespace {

// A model tree of formats written as the label tool writes them, read back as an inventory.
class FormatTree {
 public:
  FormatTree() : root_(dir_.path()) {}

  // Adds the format's files under a fresh identifier; returns the identifier.
  std::string Add(const DeclaredFormat& format, int8_t st = 0, int8_t sd = 0) {
    const std::string id = MakeLabelId(format.request.labelName.size(), format.request.widthMm,
                                       format.request.lengthMm,
                                       LabelTime{count_ / 65536, count_ % 65536});
    ++count_;
    DeclaredFormat withSensor = format;
    withSensor.request.st = st;
    withSensor.request.sd = sd;
    const FormatFiles files = ExpectedFiles(withSensor, id);
    func_ += files.labelEntryLine;
    info_ += files.paperInfoLine;
    area_ += files.imagingAreaLine;
    dimension_ += files.paperDimensionLine;
    PutFile(Inf("customtape/" + format.request.labelName + ".bin"), files.mediaCommand);
    return id;
  }

  // Writes the driver files and reads the model.
  const ModelInventory& Read() {
    PutFile(Inf("vnlm7100dfunc"), "[CustomTape]\n" + func_);
    PutFile(Inf("paperinflm7100dsv1"), info_);
    PutFile(Inf("ImagingArea"), area_);
    PutFile(Inf("PaperDimension"), dimension_);
    PutFile(Inf("vnlm7100drc"), "");
    std::string error;
    EXPECT_TRUE(ReadModelInventory("lm7100d", inventory_, &error)) << error;
    return inventory_;
  }

  std::string Inf(const std::string& name) const { return dir_ / ("lm7100d/inf/" + name); }
  std::string& area() { return area_; }
  std::string& info() { return info_; }

 private:
  TempDir dir_;
  ScopedInstallRoot root_;
  long count_ = 0;
  std::string func_, info_, area_, dimension_;
  ModelInventory inventory_;
};

DeclaredFormat Format(const std::string& name, double width, double length, double left, double top,
                      double right, double bottom, int32_t type, double gap, double mark,
                      double markOffset, int energy) {
  DeclaredFormat format = LabelToolFormat(name, width, length, left, top, right, bottom, type);
  format.geometry.gap = gap;
  format.geometry.mark = mark;
  format.geometry.markOffset = markOffset;
  format.energyGiven = energy >= 0;
  format.request.energyRank = energy >= 0 ? energy : 0;
  return format;
}

// Whether the recovered format's files are the ones written, byte for byte.
bool SameFiles(const DeclaredFormat& given, const DeclaredFormat& recovered,
               const std::string& id) {
  const FormatFiles a = ExpectedFiles(given, id);
  const FormatFiles b = ExpectedFiles(recovered, id);
  return a.mediaCommand == b.mediaCommand && a.labelEntryLine == b.labelEntryLine &&
         a.paperInfoLine == b.paperInfoLine && a.imagingAreaLine == b.imagingAreaLine &&
         a.paperDimensionLine == b.paperDimensionLine;
}

// Whether the recovered format has the values given: the sizes and margins as given, the gap and
// the marks to the dot (the record holds them in dots only; the value with the fewest decimals
// comes back, 1.3 for 1.25).
bool SameValues(const DeclaredFormat& a, const DeclaredFormat& b) {
  const LabelGeometry& g = a.geometry;
  const LabelGeometry& h = b.geometry;
  const MediaDots x = ComputeMediaDots(g);
  const MediaDots y = ComputeMediaDots(h);
  return g.width == h.width && g.length == h.length && g.leftMargin == h.leftMargin &&
         g.topMargin == h.topMargin && g.rightMargin == h.rightMargin &&
         g.bottomMargin == h.bottomMargin && x.gap == y.gap && x.markLength == y.markLength &&
         x.markOffset == y.markOffset && a.request.mediaType == b.request.mediaType &&
         a.energyGiven == b.energyGiven && a.request.energyRank == b.request.energyRank &&
         a.request.widthMm == b.request.widthMm && a.request.lengthMm == b.request.lengthMm &&
         a.request.labelName == b.request.labelName;
}

std::string Describe(const DeclaredFormat& f) {
  std::ostringstream out;
  const LabelGeometry& g = f.geometry;
  out << f.request.labelName << ": " << g.width << " x " << g.length << " margins " << g.leftMargin
      << " " << g.topMargin << " " << g.rightMargin << " " << g.bottomMargin << " type "
      << f.request.mediaType << " gap " << g.gap << " mark " << g.mark << " " << g.markOffset
      << " energy " << (f.energyGiven ? f.request.energyRank : -1);
  return out.str();
}

const double kWidths[] = {12, 25.4, 38.1, 50.8, 57.15, 62.5, 89.99, 104};
const double kLengths[] = {12, 20.32, 30.5, 76.2, 100, 152.4, 300.01};
const double kGaps[] = {3, 2.5, 0, 0.3, 1.25};
const double kMarks[][2] = {{3.5, 2}, {4, 0}, {0.5, 1.25}};
const int kEnergies[] = {-1, 0, 11, 255};

// Margins 0 to 3 mm on every side, in steps of `stride` / `divisor` mm (as their decimal text
// reads), each pattern paired with the sizes; every media type, gap, mark and energy rank in turn.
std::vector<DeclaredFormat> Grid(const std::vector<std::pair<double, double>>& sizes, int stride,
                                 int divisor) {
  const int steps = 3 * divisor / stride;
  auto margin = [&](int m) { return (m % (steps + 1)) * stride / static_cast<double>(divisor); };
  std::vector<DeclaredFormat> grid;
  for (auto [width, length] : sizes) {
    for (int m = 0; m <= steps; ++m) {
      const int n = static_cast<int>(grid.size());
      const int type = n % 3;
      grid.push_back(Format("Grid \xC3\xA9tiquette " + std::to_string(n), width, length, margin(m),
                            margin(m * 37 + 11), margin(m * 101 + 53), margin(m * 173 + 97), type,
                            type == kDieCutLabel ? kGaps[n % 5] : 0,
                            type == kMediaWithMarks ? kMarks[n % 3][0] : 0,
                            type == kMediaWithMarks ? kMarks[n % 3][1] : 0, kEnergies[n % 4]));
    }
  }
  return grid;
}

struct Tally {
  long formats = 0, exact = 0, asGiven = 0, nearest = 0;
};

// Writes the formats as the label tool does, recovers each and holds it to the files.
Tally Recover(const std::vector<DeclaredFormat>& grid, const char* title, const char* file) {
  FormatTree tree;
  std::vector<std::string> ids;
  for (const DeclaredFormat& format : grid)
    ids.push_back(tree.Add(format));
  const ModelInventory& inventory = tree.Read();
  Tally tally;
  EXPECT_EQ(inventory.formats.size(), grid.size());
  for (std::size_t k = 0; k < inventory.formats.size(); ++k) {
    std::string why;
    std::optional<RecoveredFormat> recovered = RecoverFormat(inventory, inventory.formats[k], &why);
    if (!recovered) {
      ADD_FAILURE() << Describe(grid[k]) << ": " << why;
      break;
    }
    ++tally.formats;
    if (!recovered->exact || !SameFiles(grid[k], recovered->declared, ids[k])) {
      ++tally.nearest;
      continue;
    }
    ++tally.exact;
    tally.asGiven += SameValues(grid[k], recovered->declared);
  }
  std::ostringstream text;
  text << title << ": " << tally.formats << " formats; " << tally.exact << " exact ("
       << tally.asGiven << " with the values given), " << tally.nearest << " nearest\n";
  std::cout << "[ figures  ] " << text.str();
  std::filesystem::create_directories(GEOMETRY_FIGURES_DIR);
  std::ofstream(std::string(GEOMETRY_FIGURES_DIR) + "/" + file) << text.str();
  return tally;
}

std::vector<std::pair<double, double>> EverySize() {
  std::vector<std::pair<double, double>> sizes;
  for (double width : kWidths) {
    for (double length : kLengths)
      sizes.emplace_back(width, length);
  }
  return sizes;
}

// What the label tool wrote for values in hundredths comes back as those values.
TEST(RecoverFormat, GivesBackTheValuesInHundredths) {
  const std::vector<DeclaredFormat> grid = Grid(EverySize(), 3, 100);
  const Tally tally = Recover(grid, "export, grid of hundredths", "RecoveredFormat.txt");
  EXPECT_EQ(tally.formats, static_cast<long>(grid.size()));
  EXPECT_EQ(tally.asGiven, tally.formats);
}

// Values in thousandths, finer than the tables hold: values that give the same files.
TEST(RecoverFormat, GivesBackTheFilesOfValuesInThousandths) {
  const std::vector<DeclaredFormat> grid =
      Grid({{25.4, 29.0}, {62.0, 100.0}, {101.6, 152.4}}, 3, 1000);
  const Tally tally =
      Recover(grid, "export, grid of thousandths", "RecoveredFormatThousandths.txt");
  EXPECT_EQ(tally.formats, static_cast<long>(grid.size()));
  EXPECT_EQ(tally.exact, tally.formats);
}

// The sensor settings are the record's; a format without all its lines has no geometry.
TEST(RecoverFormat, SensorSettingsAndIncompleteFormats) {
  FormatTree tree;
  const DeclaredFormat sensing =
      Format("Sensing", 62, 100, 1.5, 1.5, 1.5, 1.5, kDieCutLabel, 3, 0, 0, -1);
  tree.Add(sensing, 1, -2);
  tree.Add(Format("Sensing tape", 62, 100, 0, 0, 0, 0, kContinuousTape, 0, 0, 0, -1), 1, 2);
  tree.Add(Format("No area", 62, 100, 0, 0, 0, 0, kContinuousTape, 0, 0, 0, -1));
  tree.area().erase(tree.area().rfind("VnL"));
  const ModelInventory& inventory = tree.Read();
  ASSERT_EQ(inventory.formats.size(), 3u);
  std::string why;
  std::optional<RecoveredFormat> recovered = RecoverFormat(inventory, inventory.formats[0], &why);
  ASSERT_TRUE(recovered) << why;
  EXPECT_TRUE(recovered->exact);
  EXPECT_TRUE(SameValues(sensing, recovered->declared));
  EXPECT_EQ(SensorSettings(recovered->declared), "-st 1 -sd -2");
  // Continuous tape leaves the sensor settings out of its record.
  recovered = RecoverFormat(inventory, inventory.formats[1], &why);
  ASSERT_TRUE(recovered) << why;
  EXPECT_EQ(SensorSettings(recovered->declared), "");
  EXPECT_FALSE(RecoverFormat(inventory, inventory.formats[2], &why));
  EXPECT_EQ(why, "not complete in the driver files (check says what is missing)");
}

// Files no geometry gives (a paper information line edited by hand): the nearest values, which
// the tables give to two decimals.
TEST(RecoverFormat, NearestWhereNoValuesGiveTheFiles) {
  FormatTree tree;
  const DeclaredFormat given =
      Format("Edited", 62, 100, 1.5, 1.5, 1.5, 1.5, kDieCutLabel, 3, 0, 0, 11);
  tree.Add(given);
  std::string& info = tree.info();
  ASSERT_NE(info.find("\t471\t775\n"), std::string::npos) << info;
  info.replace(info.find("\t471\t775\n"), 9, "\t470\t775\n");
  const ModelInventory& inventory = tree.Read();
  std::string why;
  std::optional<RecoveredFormat> recovered = RecoverFormat(inventory, inventory.formats[0], &why);
  ASSERT_TRUE(recovered) << why;
  EXPECT_FALSE(recovered->exact);
  EXPECT_TRUE(SameValues(given, recovered->declared)) << Describe(recovered->declared);
}

}  // namespace
