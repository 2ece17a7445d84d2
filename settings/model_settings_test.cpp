#include "model_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "param_catalog.h"
#include "rc_file.h"
#include "setting_rules.h"
#include "vnfiletool_test_util.h"

namespace {

const char kFunc[] =
    "[SelectionItem]\n"
    "Copies = {\"1~999\"}\n"
    "CutAtEnd = {OFF,ON}\n"
    "Halftone = {ERROR,DITHER}\n"
    "MediaSize = {76x26,58X1,90X1}\n"
    "[CustomTape]\n"
    "VnL0506401A0001/Shelf\n"
    "VnL045A020B0002/Wide\n";

std::string Rc(const std::string& media, const std::string& copies = "1") {
  return "[lm7100d]\nCopies=" + copies +
         "\nCutLabel=1\nCutAtEnd=ON\nTrimtape=OFF\nCompress=OFF\nVladst=OFF\nBrightness=0\n"
         "Contrast=0\nHalftone=ERROR\nMirrorPrinting=OFF\nRotatePrinting=OFF\nPeeler=OFF\n"
         "Quality=SPEED\nResolution=203\nFeed=0\nMediaSize=" +
         media + "\nCollate=OFF\n";
}

SettingValue Number(int n) {
  return {true, n, ""};
}

SettingValue Text(const std::string& text) {
  return {false, 0, text};
}

class ModelSettingsTest : public VnFileTest {
 protected:
  void Load(const std::string& rc) {
    std::string err;
    ASSERT_TRUE(LoadModelSettings("lm7100d", kFunc, rc, &err)) << err;
  }
  std::string Written() {
    std::string text;
    EXPECT_TRUE(RcFileText(&text));
    return text;
  }
};

TEST_F(ModelSettingsTest, MediaSizeShowsTheSelectedFormatByNameAndFallsBackWhenItIsGone) {
  const int media = SettableRowByKey("MediaSize");
  Load(Rc("VnL045A020B0002"));
  EXPECT_EQ(Text("Wide"), CurrentSetting(media));
  Load(Rc("VnL000000000000"));
  EXPECT_EQ(Text("58X1"), CurrentSetting(media));
  Load(Rc("90X1"));
  EXPECT_EQ(Text("90X1"), CurrentSetting(media));
  EXPECT_EQ(Number(1), CurrentSetting(SettableRowByKey("Copies")));
}

TEST_F(ModelSettingsTest, DeclaredValuesAreHeldToTheModelsRules) {
  struct Case {
    const char* key;
    SettingValue value;
    bool taken;
    const char* reason;
  } cases[] = {
      {"Copies", Number(999), true, ""},
      {"Copies", Number(1000), false, "out of setting range (1 ~ 999)"},
      {"Copies", Number(70000), false, "out of setting range (1 ~ 999)"},
      {"Copies", Text("2"), false, "a whole number is wanted (1 ~ 999)"},
      {"CutAtEnd", Text("OFF"), true, ""},
      {"CutAtEnd", Text("off"), false, "no such value (allowed: OFF, ON)"},
      {"CutAtEnd", Number(1), false, "a text is wanted (allowed: OFF, ON)"},
      {"Halftone", Text("BINARY"), false, "prohibited item (allowed: ERROR, DITHER)"},
      {"MediaSize", Text("Shelf"), true, ""},
      {"MediaSize", Text("102X1"), false,
       "prohibited item (allowed: 76x26, 58X1, 90X1, Shelf, Wide)"},
      {"MediaSize", Text("Nowhere"), false,
       "no such value (allowed: 76x26, 58X1, 90X1, Shelf, Wide)"},
      // The settings file's own values declare it again, whatever the rules say of them.
      {"Feed", Number(0), true, ""},
      {"Trimtape", Text("OFF"), true, ""},
  };
  for (const Case& c : cases) {
    Load(Rc("90X1"));
    std::string err;
    const int row = SettableRowByKey(c.key);
    ASSERT_GE(row, 0) << c.key;
    EXPECT_EQ(c.taken, SetDeclaredSetting(row, c.value, &err))
        << c.key << " " << SettingText(c.value);
    EXPECT_EQ(c.reason, err) << c.key << " " << SettingText(c.value);
    if (c.taken) {
      EXPECT_EQ(c.value, CurrentSetting(row)) << c.key;
    }
  }
}

TEST_F(ModelSettingsTest, AFormatByNameIsWrittenByItsIdentifierAndAStandardSizeDeselectsIt) {
  const int media = SettableRowByKey("MediaSize");
  std::string err;
  Load(Rc("90X1", "3"));
  ASSERT_TRUE(SetDeclaredSetting(media, Text("Shelf"), &err)) << err;
  EXPECT_EQ(Rc("VnL0506401A0001", "3"), Written());
  ASSERT_TRUE(SetDeclaredSetting(media, Text("58X1"), &err)) << err;
  EXPECT_EQ(Rc("58X1", "3"), Written());
}

TEST_F(ModelSettingsTest, SettableKeysAreTheSeventeenWrittenRowsAndABadHeaderIsRefused) {
  std::string keys;
  for (int row : SettableRows())
    keys += std::string(tblVnParams[static_cast<std::size_t>(row)].pszRcKey) + " ";
  EXPECT_EQ(
      "Copies CutLabel CutAtEnd Trimtape Compress Vladst Brightness Contrast Halftone "
      "MirrorPrinting RotatePrinting Peeler Quality Resolution Feed MediaSize Collate ",
      keys);
  EXPECT_EQ(-1, SettableRowByKey("Language"));
  EXPECT_EQ(-1, SettableRowByKey("copies"));
  std::string err;
  EXPECT_FALSE(LoadModelSettings("lm7100d", kFunc, "Copies=1\n", &err));
  EXPECT_NE(std::string::npos, err.find("header")) << err;
}

TEST_F(ModelSettingsTest, MediaSizeOfLineReadsTheLineAsTheSettingsReaderDoes) {
  struct Case {
    const char* line;
    bool sets;
    const char* value;
  } cases[] = {
      {"MediaSize=58X1\n", true, "58X1"},
      {" Media Size = VnL0506401A0001 \r\n", true, "VnL0506401A0001"},
      {"MediaSize=a=b", true, "a=b"},
      {"#MediaSize=58X1\n", false, ""},
      {"mediasize=58X1\n", false, ""},
      {"MediaSizeX=58X1\n", false, ""},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(c.sets, MediaSizeOfLine(c.line, &value)) << c.line;
    if (c.sets) {
      EXPECT_EQ(c.value, value) << c.line;
    }
  }
}

}  // namespace
