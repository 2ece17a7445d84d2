#include "model_inventory.h"

#include <gtest/gtest.h>

#include "scratch_files.h"

namespace {

// A model tree with the given driver files; files not given are empty.
class Tree {
 public:
  Tree() : root_(dir_.path()) {}
  void Put(const std::string& name, const std::string& content) {
    PutFile(dir_ / ("lm7100d/inf/" + name), content);
  }
  // Fills in only what is missing, so it comes after the test's own Put calls and leaves their
  // content alone.
  void Defaults() {
    for (const char* name :
         {"vnlm7100dfunc", "vnlm7100drc", "ImagingArea", "PaperDimension", "paperinflm7100dsv1"}) {
      if (!FileExists(dir_ / (std::string("lm7100d/inf/") + name)))
        Put(name, "");
    }
  }
  const std::string& path() const { return dir_.path(); }

 private:
  // Declared before root_, which is built from its path and has to be destroyed first.
  TempDir dir_;
  ScopedInstallRoot root_;
};

// Six leading bytes padded with NULs to 132, which is enough for the reader to call the file
// kGood.
std::string Media() {
  std::string bytes = "\x1BiUw\x01?";
  bytes.resize(132, '\0');
  return bytes;
}

TEST(ModelInventory, FormatsAndTheirLines) {
  Tree tree;
  tree.Put("vnlm7100dfunc", "[CustomTape]\nVnL0C3E06455097/Shelf labels\n#VnL053E06455098/Other\n");
  tree.Put("paperinflm7100dsv1", "90X1/90mm:\t695\t0\nVnL0C3E06455097/Shelf labels:\t471\t775\n");
  tree.Put("ImagingArea", "VnL0C3E06455097:\t4.25\t4.25\t171.50\t279.21\n");
  tree.Put("PaperDimension",
           "VnL0C3E06455097:\t175.75\t283.46\nVnL0C3E06455097:\t175.75\t283.46\n");
  tree.Put("vnlm7100drc", "[lm7100d]\nMediaSize = VnL0C3E06455097\n");
  tree.Put("customtape/Shelf labels.bin", Media());
  tree.Put("customtape/Gone.bin", "x");
  tree.Put("ImagingArea.$$$", "");
  tree.Defaults();

  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  ASSERT_EQ(inv.formats.size(), 2u);
  const LabelFormat& shelf = inv.formats[0];
  EXPECT_EQ(shelf.id, "VnL0C3E06455097");
  EXPECT_EQ(shelf.name, "Shelf labels");
  EXPECT_EQ(shelf.funcLine, 1u);
  EXPECT_TRUE(shelf.selected);
  EXPECT_EQ(shelf.media.state, MediaFileState::kGood);
  EXPECT_EQ(LinesOf(inv, shelf, DriverFile::kPaperInfo).size(), 1u);
  EXPECT_EQ(LinesOf(inv, shelf, DriverFile::kPaperDimension).size(), 2u);
  const TaggedLine info = TaggedLineAt(inv, DriverFile::kPaperInfo, 0);
  EXPECT_EQ(info.line, 1u);
  EXPECT_EQ(TableNumbers(info), (std::vector<double>{471, 775}));
  // An entry on a comment line counts, as the settings tool reads it.
  EXPECT_EQ(inv.formats[1].name, "Other");
  EXPECT_EQ(inv.formats[1].media.state, MediaFileState::kMissing);
  EXPECT_EQ(inv.customSections, 1);
  ASSERT_EQ(inv.mediaFiles.size(), 2u);
  EXPECT_EQ(inv.mediaFiles[0].name, "Gone");
  EXPECT_EQ(inv.mediaFiles[0].file.state, MediaFileState::kBad);
  EXPECT_EQ(inv.mediaFiles[1].name, "Shelf labels");
  EXPECT_EQ(&shelf.media, &inv.mediaFiles[1].file);
  EXPECT_EQ(inv.tempFiles, std::vector<std::string>{tree.path() + "/lm7100d/inf/ImagingArea.$$$"});
}

// A repeated identifier: each entry is a format of its own with its own entry line, and the
// lines of the other files are the first one's, as the driver reads them.
TEST(ModelInventory, RepeatedIdentifierLinesAreTheFirstEntrys) {
  Tree tree;
  tree.Put("vnlm7100dfunc", "[CustomTape]\nVnL053E06455097/Shelf\nVnL053E06455097/Other\n");
  tree.Put("PaperDimension", "90X1:\t255.12\t0.00\nVnL053E06455097:\t175.75\t283.46\n");
  tree.Defaults();
  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  ASSERT_EQ(inv.formats.size(), 2u);
  for (std::size_t f = 0; f < 2; ++f) {
    const TaggedIndexes entry = LinesOf(inv, inv.formats[f], DriverFile::kFunc);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(inv.tagged[Index(DriverFile::kFunc)][entry.front()].line, f + 1);
  }
  EXPECT_EQ(LinesOf(inv, inv.formats[0], DriverFile::kPaperDimension).size(), 1u);
  EXPECT_TRUE(LinesOf(inv, inv.formats[1], DriverFile::kPaperDimension).empty());
  // A line of the table that no reader takes for anything is none of these.
  EXPECT_TRUE(inv.unreadLines.empty());
}

// A table's line goes to the first entry of its identifier even where a later one repeating it
// stands beside the format of the line before.
TEST(ModelInventory, LineBesideARepeatedIdentifierIsTheFirstEntrys) {
  Tree tree;
  tree.Put("vnlm7100dfunc",
           "[CustomTape]\nVnL053E06455097/Shelf\nVnL053E06455097/Again\nVnL053E06455098/Other\n");
  tree.Put("PaperDimension",
           "VnL053E06455098:\t175.75\t283.46\nVnL053E06455097:\t175.75\t283.46\n");
  tree.Defaults();
  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  ASSERT_EQ(inv.formats.size(), 3u);
  const TaggedIndexes shelf = LinesOf(inv, inv.formats[0], DriverFile::kPaperDimension);
  ASSERT_EQ(shelf.size(), 1u);
  EXPECT_EQ(inv.tagged[Index(DriverFile::kPaperDimension)][shelf.front()].line, 1u);
  EXPECT_TRUE(LinesOf(inv, inv.formats[1], DriverFile::kPaperDimension).empty());
  EXPECT_EQ(LinesOf(inv, inv.formats[2], DriverFile::kPaperDimension).size(), 1u);
}

// Lines of the tables that no reader understands, with LF and CR LF ends; a comment, a blank
// line and standard sizes are understood.
TEST(ModelInventory, UnreadTableLinesAreNamed) {
  Tree tree;
  tree.Put("PaperDimension", "# sizes\r\n\r\n90X1:\t255.12\t0.00\r\ngarbage line here\r\n");
  tree.Put("ImagingArea", "90X1:\t4.25\t0.00\t250.87\t0.00\n90X1 4.25\n58X1:\n");
  tree.Defaults();
  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  std::vector<std::pair<DriverFile, std::size_t>> unread;
  for (const UnreadLine& line : inv.unreadLines)
    unread.emplace_back(line.file, line.line);
  EXPECT_EQ(unread,
            (std::vector<std::pair<DriverFile, std::size_t>>{{DriverFile::kImagingArea, 1},
                                                             {DriverFile::kImagingArea, 2},
                                                             {DriverFile::kPaperDimension, 3}}));
}

TEST(ModelInventory, ASectionIsWhereTheLabelToolFindsIt) {
  // The label tool reads a line up to its first NUL byte, and adds entries only after what it
  // finds there.
  Tree tree;
  tree.Put("vnlm7100dfunc", std::string("JQ\0[CustomTape]\n[CustomTape]\0JQ\n", 32));
  tree.Defaults();
  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  EXPECT_EQ(inv.customSections, 1);
}

TEST(ModelInventory, MalformedLinesAreNeverTakenForFormats) {
  Tree tree;
  tree.Put("vnlm7100dfunc",
           "VnL0C3E0645509/Shelf labels\n"     // 14 digits
           "VnL0c3e06455097/Shelf labels\n"    // lower case
           "VnL0D3E06455097/Shelf labels\n"    // length field says 13
           "VnL0B3E06455097/Shelf labels\n"    // says 11: the name runs on
           "VnL0C3E06455097:Shelf labels\n");  // wrong separator
  tree.Put("paperinflm7100dsv1", "VnL053E06455097/Shelf:471\t775\nVnL053E06455097/Shel:\t1\t1\n");
  tree.Put("ImagingArea", "VnL0C3E06455097\t4.25\n");
  tree.Defaults();
  ModelInventory inv;
  std::string error;
  ASSERT_TRUE(ReadModelInventory("lm7100d", inv, &error)) << error;
  EXPECT_TRUE(inv.formats.empty());
  ASSERT_EQ(inv.tagged[Index(DriverFile::kFunc)].size(), 5u);
  for (const TaggedLine& t : TaggedLines(inv, DriverFile::kFunc))
    EXPECT_NE(t.fault, LineFault::kNone) << t.line;
  EXPECT_TRUE(inv.tagged[Index(DriverFile::kPaperInfo)][0].fault == LineFault::kNone);
  EXPECT_FALSE(inv.tagged[Index(DriverFile::kPaperInfo)][1].fault == LineFault::kNone);
  EXPECT_FALSE(inv.tagged[Index(DriverFile::kImagingArea)][0].fault == LineFault::kNone);
}

TEST(ModelInventory, UnreadableFileIsNamed) {
  Tree tree;
  tree.Put("vnlm7100dfunc", "");
  ModelInventory inv;
  std::string error;
  EXPECT_FALSE(ReadModelInventory("lm7100d", inv, &error));
  EXPECT_NE(error.find("vnlm7100drc"), std::string::npos) << error;
}

}  // namespace
