// The label tool's command line that vnlabeladm prints for a format a repair removed, read back by
// the label tool's own option reader: the format it gives writes back what the remaining lines
// hold.
#include <gtest/gtest.h>

#include <cstdlib>

#include "label_id.h"
#include "options.h"
#include "readd_command_test_util.h"

namespace {

// The command, run, writes back what the remaining lines hold: without the media command file
// the two size tables' lines, without the imaging-area line the media command file and the
// paper-dimension line.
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
        for (const char* gone : {"media", "area"}) {
          const Remains remains = Without(gone, files);
          const std::string command = ReaddCommand("lm7100d", "lp", id, "It's", remains.Lines());
          std::vector<std::string> words = ShellWords(command);
          CommandLine line;
          ASSERT_TRUE(ReadOptions({words.begin() + 1, words.end()}, line)) << command;
          DeclaredFormat again{line.request, line.geometry, line.marks.energy};
          again.geometry.resolution = kPrinterResolution;
          again.geometry.headWidth = kPrinterHeadWidthDots;
          const FormatFiles rebuilt = ExpectedFiles(again, id);
          EXPECT_EQ(rebuilt.paperDimensionLine, files.paperDimensionLine) << command;
          if (std::string(gone) == "media") {
            EXPECT_EQ(rebuilt.imagingAreaLine, files.imagingAreaLine) << command;
          } else {
            EXPECT_EQ(rebuilt.mediaCommand, files.mediaCommand) << command;
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 120);
}

}  // namespace
