// Runs `vnlabeladm show` on formats the label tool added: the geometry in words, a standalone SVG
// with the name escaped, and status 1 for a name the model lacks or a format it has only in part.
#include <gtest/gtest.h>

#include <regex>

#include "harness.h"
#include "label_tool_model.h"

namespace {

TEST(Show, TheGeometryInWords) {
  LabelToolModel model;
  ASSERT_EQ(0, model
                   .LabelTool({"-n", "Shelf labels", "-w",  "62", "-h", "100", "-g",
                               "3",  "-t",           "1.5", "-b", "2",  "-l",  "1.5",
                               "-r", "1.25",         "-S",  "1",  "-e", "11"})
                   .status);
  ASSERT_EQ(0, model
                   .LabelTool({"-n", "Wide", "-w", "110", "-h", "50", "-l", "3", "-r", "3", "-S",
                               "2", "-m", "3.5", "-o", "1.25", "-st", "1"})
                   .status);
  ASSERT_EQ(0, model.LabelTool({"-n", "Receipt", "-w", "58", "-h", "12.7"}).status);
  ASSERT_EQ(0, model.LabelTool({"-n", "Two by one", "-w", "50.8", "-h", "25.4"}).status);
  struct Case {
    const char* name;
    const char* words;  // after the line with the name and identifier
  } cases[] = {
      {"Shelf labels",
       "  label:          62 x 100 mm die-cut labels, 3 mm apart\n"
       "  margins:        top 1.5, bottom 2, left 1.5, right 1.25 mm\n"
       "  printable area: 59.25 x 96.5 mm (474 x 771 dots printed, 473 x 771 in the paper "
       "information line), "
       "from 1.5 mm right of the label's left edge and 1.5 mm below its top edge\n"
       "  print head:     104.1 mm (832 dots); the label's left edge 21.02 mm after its first dot, "
       "printing from dot 180\n"
       "  energy rank:    11\n"},
      // Wider than the head; the sensor settings that a format file has no key for.
      {"Wide",
       "  label:          110 x 50 mm labels on media with marks\n"
       "  margins:        top 0, bottom 0, left 3, right 3 mm\n"
       "  printable area: 104 x 50 mm (831 x 400 dots printed, 831 x 399 in the paper information "
       "line), "
       "from 3 mm right of the label's left edge and 0 mm below its top edge\n"
       "  marks:          3.5 mm long, offset 1.3 mm\n"
       "  print head:     104.1 mm (832 dots); the label's left edge 3 mm before its first dot, "
       "printing from dot 0\n"
       "  energy rank:    the printer's default\n"
       "  sensor:         -st 1\n"},
      {"Receipt",
       "  label:          continuous tape 58 mm wide, 12.7 mm per label\n"
       "  margins:        top 0, bottom 0, left 0, right 0 mm\n"
       "  printable area: 58 x 12.7 mm (464 x 102 dots printed, 463 x 95 in the paper information "
       "line), "
       "from 0 mm right of the label's left edge and 0 mm below its top edge\n"
       "  print head:     104.1 mm (832 dots); the label's left edge 23.02 mm after its first dot, "
       "printing from dot 184\n"
       "  energy rank:    the printer's default\n"},
      // The driver's tables count whole millimetres, 50 x 25: fewer dots than are printed.
      {"Two by one",
       "  label:          continuous tape 50.8 mm wide, 25.4 mm per label\n"
       "  margins:        top 0, bottom 0, left 0, right 0 mm\n"
       "  printable area: 50.8 x 25.4 mm (406 x 203 dots printed, 399 x 199 in the paper "
       "information line), from 0 mm right of the label's left edge and 0 mm below its top edge\n"
       "  print head:     104.1 mm (832 dots); the label's left edge 26.65 mm after its first dot, "
       "printing from dot 213\n"
       "  energy rank:    the printer's default\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = model.Adm({"show", c.name});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(std::regex_match(r.out.substr(0, r.out.find('\n') + 1),
                                 std::regex(std::string(c.name) + " \\(VnL[0-9A-F]{12}\\)\n")))
        << r.out;
    EXPECT_EQ(c.words, r.out.substr(r.out.find('\n') + 1));
  }
}

TEST(Show, AStandaloneDrawingWithTheNameEscaped) {
  LabelToolModel model;
  const std::string name = "A&B <\"x\"> 'y' Caf\xC3\xA9 \xE9";
  const std::string added = "A&B <\"x\"> 'y' Caf\xC3\xA9 e";
  ASSERT_EQ(0, model.LabelTool({"-n", added, "-w", "50", "-h", "30", "-S", "1", "-g", "2"}).status);
  model.RenameByHand(added, name);
  const RunResult r = model.Adm({"show", name, "--svg"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" ",
                            0))
      << r.out;
  EXPECT_EQ(r.out.size() - 7, r.out.find("</svg>\n"));
  EXPECT_NE(std::string::npos,
            r.out.find("<title>A&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos; Caf\xC3\xA9 "
                       "\xEF\xBF\xBD</title>"))
      << r.out;
  for (const char* outside : {"<script", "href", "<style", "@import", "url(", "<!DOCTYPE"})
    EXPECT_EQ(std::string::npos, r.out.find(outside)) << outside;
}

TEST(Show, ANameTheModelLacksOrHasInPart) {
  LabelToolModel model;
  ASSERT_EQ(0, model.LabelTool({"-n", "Receipt", "-w", "58", "-h", "12"}).status);
  const RunResult none = model.Adm({"show", "Shelf", "--svg"});
  EXPECT_EQ(1, none.status);
  EXPECT_EQ("", none.out);
  EXPECT_EQ("vnlabeladm: model lm7100d has no label format \"Shelf\"\n", none.err);
  // With this file gone the format is still found by name and identifier but is incomplete, so
  // show must refuse it and print nothing to standard output.
  std::remove(model.Inf("customtape/Receipt.bin").c_str());
  const RunResult part = model.Adm({"show", "Receipt"});
  EXPECT_EQ(1, part.status);
  EXPECT_EQ("", part.out);
  EXPECT_TRUE(std::regex_match(
      part.err, std::regex("vnlabeladm: label format \"Receipt\" \\(VnL[0-9A-F]{12}\\): not "
                           "complete in the driver files \\(check says what is missing\\)\n")))
      << part.err;
}

}  // namespace
