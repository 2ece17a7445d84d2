// The label tool's command line that vnlabeladm prints for a format a repair removed, read back by
// the label tool's own option reader: the format it gives writes back every line that remains
// and what remains of the media command file, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>

#include "label_id.h"
#include "options.h"
#include "readd_command_test_util.h"

namespace {

TEST(ReaddCommand, AddsBackWhatRemains) {
  unsetenv("SORVANE_ROOT");
  int checked = 0;
  for (double width : {25.4, 50.0, 62.5, 101.6}) {
    for (double margin : {0.0, 0.3, 1.5, 2.05, 3.0}) {
      for (int type : {kContinuousTape, kDieCutLabel, kMediaWithMarks}) {
        const DeclaredFormat format =
            LabelToolFormat("It's", width, 76.2, margin, 1, 3 - margin, margin, type);
        const std::string id =
            MakeLabelId(4, format.request.widthMm, format.request.lengthMm, LabelTime{});
        const FormatFiles files = ExpectedFiles(format, id);
        for (const char* gone : {"media", "short", "area", "dimension", "info", "tables"}) {
          const Remains remains = Without(gone, files);
          const std::string command = ReaddCommand("lm7100d", "lp", id, "It's", remains.Lines());
          std::vector<std::string> words = ShellWords(command);
          CommandLine line;
          ASSERT_TRUE(ReadOptions({words.begin() + 1, words.end()}, line)) << command;
          DeclaredFormat again{line.request, line.geometry, line.marks.energy};
          again.geometry.resolution = kPrinterResolution;
          again.geometry.headWidth = kPrinterHeadWidthDots;
          const FormatFiles rebuilt = ExpectedFiles(again, id);
          const RemainingLines left = remains.Lines();
          if (left.paperInfo) {
            EXPECT_EQ(rebuilt.paperInfoLine, files.paperInfoLine) << command;
          }
          if (left.area) {
            EXPECT_EQ(rebuilt.imagingAreaLine, files.imagingAreaLine) << command;
          }
          if (left.dimension) {
            EXPECT_EQ(rebuilt.paperDimensionLine, files.paperDimensionLine) << command;
          }
          if (left.media != nullptr) {
            EXPECT_EQ(rebuilt.mediaCommand.substr(0, remains.media.bytes.size()),
                      remains.media.bytes)
                << command;
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 360);
}

}  // namespace
