#include "label_lookup.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "scratch_files.h"

namespace {

using namespace std::string_literals;

TEST(LookupLabel, MatchesTheWholeNameOfTheFirstEntry) {
  TempDir dir;
  const std::string path = dir / "vnlm7100dfunc";
  PutFile(path,
          "[CustomTape]\n"
          "VnL040A01A3F100/abcd\n"
          "VnL050000000000/Label\n"
          "VnL050000000001/Label\n"
          "x VnL02000000000X:wo VnL03000000000Y/two\n"
          "VnL64000000000Z/" +
              std::string(100, 'n') +
              "\n"
              "VnL0G000000000Z/bad\n"
              "VnL09000000000Z/short\n"
              "VnL030000000002/n\0l\n"s
              "VnL0C6401A3F1B2:Shelf labels:\t215\t191");
  struct Case {
    std::string name;
    int found;
    const char* id;
  } cases[] = {
      {"abcd", 1, "VnL040A01A3F100"},
      {"abc", 0, ""},
      {"abcde", 0, ""},
      {"label", 0, ""},
      {"Label", 1, "VnL050000000000"},  // the first of two entries
      {"wo", 1, "VnL02000000000X"},     // the separator is not looked at
      {"two", 0, ""},                   // only the first "VnL" of a line counts
      {std::string(100, 'n'), 0, ""},   // length field 0x64 is over 99
      {"bad", 0, ""},
      {"short", 0, ""},  // 9 bytes asked, fewer left in the line
      {"n\0l"s, 0, ""},
      {"Shelf labels", 1, "VnL0C6401A3F1B2"},  // last line, no newline
  };
  for (const Case& c : cases) {
    std::string id = "unchanged";
    std::string err;
    EXPECT_TRUE(Lookup_Label(path, c.name, &id, &err)) << c.name;
    EXPECT_EQ("", err);
    EXPECT_EQ(c.found == 1 ? c.id : "", id) << c.name;
  }
}

TEST(LookupLabel, MissingOrEmptyFileHasNoEntry) {
  TempDir dir;
  std::string id = "unchanged";
  std::string err;
  EXPECT_TRUE(Lookup_Label(dir / "missing", "Shelf", &id, &err));
  EXPECT_EQ("", id);
  PutFile(dir / "empty", "");
  EXPECT_TRUE(Lookup_Label(dir / "empty", "Shelf", &id, &err));
  EXPECT_EQ("", id);
  EXPECT_EQ("", err);
  // A driver file that cannot be read is not taken for one without the entry; the caller says
  // so, not the lookup.
  errno = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Lookup_Label(dir.path(), "Shelf", &id, &err));
  EXPECT_EQ(EISDIR, errno);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(dir.path() + ": Is a directory", err);
}

TEST(LookupLabel, FindsAnEntryAnywhereInALongLine) {
  TempDir dir;
  const std::string path = dir / "vnlm7100dfunc";
  // Identifiers from byte 2100, and across byte 2047, of their lines.
  PutFile(path, "[CustomTape]\n# " + std::string(2098, 'b') + "VnL051E01E3F1B2/Shelf\n" +
                    std::string(2040, 'c') + "VnL041E01E3F1B3/Tray\n");
  std::string id;
  std::string err;
  EXPECT_TRUE(Lookup_Label(path, "Shelf", &id, &err));
  EXPECT_EQ("VnL051E01E3F1B2", id);
  EXPECT_TRUE(Lookup_Label(path, "Tray", &id, &err));
  EXPECT_EQ("VnL041E01E3F1B3", id);
  std::set<std::string> ids;
  EXPECT_TRUE(CollectLabelIds(path, "VnL", ids, &err));
  EXPECT_EQ((std::set<std::string>{"VnL051E01E3F1B2", "VnL041E01E3F1B3"}), ids);
}

TEST(CollectLabelIds, TakesEveryIdentifierOfTheFile) {
  TempDir dir;
  PutFile(dir / "f", "VnL0C6401A3F1B2/a VnL0C6401A3F1B3\n#VnL010000000000/x\nVnL0short\n");
  std::set<std::string> ids;
  std::string err;
  EXPECT_TRUE(CollectLabelIds(dir / "f", "VnL", ids, &err));
  EXPECT_EQ((std::set<std::string>{"VnL0C6401A3F1B2", "VnL0C6401A3F1B3", "VnL010000000000"}), ids);
  std::set<std::string> none;
  EXPECT_TRUE(CollectLabelIds(dir / "missing", "VnL", none, &err));
  EXPECT_TRUE(none.empty());
}

TEST(CollectLabelIds, KeepsOnlyIdentifiersWithThePrefix) {
  TempDir dir;
  PutFile(dir / "f", "VnL0C6401A3F1B2/a\nVnL0C6501A3F1B2/a\nx VnL0C6401A4F1B2 VnL0C64\n");
  std::set<std::string> ids;
  std::string err;
  EXPECT_TRUE(CollectLabelIds(dir / "f", "VnL0C6401A", ids, &err));
  EXPECT_EQ((std::set<std::string>{"VnL0C6401A3F1B2", "VnL0C6401A4F1B2"}), ids);
}

}  // namespace
