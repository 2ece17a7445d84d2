// Runs `vnlabeladm export` on trees the label tool made and holds it to the round trip: apply of
// the export on the same model changes no file, and on a fresh sample tree it writes the same
// lines and media command files (identifiers aside). Formats that cannot be declared are left
// out and named; ones only the nearest values give are written and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "harness.h"
#include "label_tool_model.h"

namespace {

// Label tool options of formats of every media type, with fractional sizes, margins from 0 to
// 3 mm (in hundredths and in thousandths), marks, energy ranks and a name that is not ASCII.
struct LabelToolFormat {
  const char* name;
  const char* options;  // separated by blanks

  std::vector<std::string> Args() const {
    std::vector<std::string> args = {"-n", name};
    std::istringstream words(options);
    for (std::string word; words >> word;)
      args.push_back(word);
    return args;
  }
};
const LabelToolFormat kFormats[] = {
    {"Shelf labels", "-w 62 -h 100 -g 3 -t 1.5 -b 1.5 -l 1.5 -r 1.5 -S 1"},
    {"Receipt", "-w 58 -h 12"},
    {"\xC3\x89tiquette \xE2\x98\x83",
     "-w 57.15 -h 30.5 -t 0.25 -l 2.05 -r 3 -S 2 -m 3.5 -o 1.25 -e 11"},
    {"Fine", "-w 25.4 -h 20.32 -t 0.005 -b 2.995 -l 0.333 -r 1.777 -S 1 -g 2.5 -e 0"},
    {"Wide", "-w 110 -h 50 -l 3 -r 3 -S 1 -g 2"},
    {"Tape", "-w 101.6 -h 152.4 -t 3 -b 3 -e 20"},
    {"Bare marks", "-w 50 -h 30 -S 2 -m 0 -o 0"},
    {"Long", "-w 12 -h 300.01 -t 2.99 -b 0.01 -l 0.01 -r 2.99 -S 1 -g 0.3"},
};

const char* const kDriverFiles[] = {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea",
                                    "PaperDimension"};

class Model : public LabelToolModel {
 public:
  // Adds every format of kFormats with the label tool.
  void AddAll() const {
    for (const LabelToolFormat& format : kFormats) {
      RunResult r = LabelTool(format.Args());
      ASSERT_EQ(0, r.status) << format.name << r.out << r.err;
      ASSERT_EQ("", r.out) << format.name;
    }
  }

  // The driver files and the media command files with every identifier replaced by its name, so
  // that two trees with the same formats under other identifiers compare equal. The tables'
  // lines as a sorted list: the label tool appends a format's lines as it adds it, apply those of
  // new formats in the order of the format file, which is that of the label entries (newest
  // first); no line's place in a table counts.
  std::map<std::string, std::string> ByName() const {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> names;
    const std::string func = ReadFile(Inf("vnlm7100dfunc"));
    const std::regex entry("(VnL[0-9A-F]{12})/([^\n]*)");
    for (std::sregex_iterator it(func.begin(), func.end(), entry), end; it != end; ++it)
      names[(*it)[1].str()] = "<" + (*it)[2].str() + ">";
    for (const char* file : kDriverFiles) {
      std::string text = ReadFile(Inf(file));
      for (const auto& [id, name] : names) {
        for (std::size_t at; (at = text.find(id)) != std::string::npos;)
          text.replace(at, id.size(), name);
      }
      if (file != std::string("vnlm7100dfunc")) {
        std::vector<std::string> lines = SplitLines(text);
        std::sort(lines.begin(), lines.end());
        text.clear();
        for (const std::string& line : lines)
          text += line + "\n";
      }
      files[file] = text;
    }
    for (const std::string& file : ListDir(Inf("customtape")))
      files["customtape/" + file] = ReadFile(Inf("customtape/" + file));
    return files;
  }
};

class ExportTest : public testing::Test {
 protected:
  // Applies `formats` (a format file's text) to `model`.
  RunResult Apply(const Model& model, const std::string& formats) {
    WriteFile(dir_.File("formats.json"), formats);
    return model.Adm({"apply", dir_.File("formats.json")});
  }

  TempDir dir_;
};

TEST_F(ExportTest, ApplyOfTheExportChangesNothingAndGivesAFreshTreeTheSameFiles) {
  Model source;
  source.AddAll();
  const RunResult exported = source.Adm({"export"});
  ASSERT_EQ(0, exported.status) << exported.err;
  EXPECT_EQ("", exported.err);
  // Formats in file order, which has the newest first; values as they were given, but for the
  // mark offset of 1.25 mm, 10 dots, which comes back with one decimal.
  EXPECT_NE(std::string::npos, exported.out.find(R"({
      "name": "Étiquette ☃",
      "width": 57.15,
      "length": 30.5,
      "top": 0.25,
      "left": 2.05,
      "right": 3,
      "type": "marks",
      "mark": 3.5,
      "mark_offset": 1.3,
      "energy": 11
    },)"))
      << exported.out;
  // The formats, then the settings as the settings file holds them.
  EXPECT_EQ(0u, exported.out.rfind("{\n  \"formats\": [\n    {\n      \"name\": \"Long\",", 0))
      << exported.out;
  const std::string end =
      "      \"type\": \"die-cut\"\n    }\n  ],\n  \"settings\": {\n    \"Copies\": 1,\n";
  EXPECT_NE(std::string::npos, exported.out.find(end)) << exported.out;
  const std::string last = "    \"Collate\": \"OFF\"\n  }\n}\n";
  EXPECT_EQ(exported.out.size() - last.size(), exported.out.rfind(last)) << exported.out;

  const FileStates before = source.Snapshot();
  const RunResult same = Apply(source, exported.out);
  ASSERT_EQ(0, same.status) << same.err;
  EXPECT_EQ("0 added, 0 replaced, 0 removed, 8 unchanged\n", same.out);
  EXPECT_TRUE(source.Snapshot() == before) << "apply of the export touched a file";

  Model fresh;
  const RunResult added = Apply(fresh, exported.out);
  ASSERT_EQ(0, added.status) << added.err;
  EXPECT_EQ(source.ByName(), fresh.ByName());
  // The fresh tree exports the same file.
  EXPECT_EQ(exported.out, fresh.Adm({"export"}).out);
}

// A format not complete in the driver files, one whose name is not UTF-8, one with sensor
// settings and a later entry of a name already given are left out and named; the others are
// written, and status 1 says so.
TEST_F(ExportTest, WhatCannotBeDeclaredIsLeftOutAndNamed) {
  Model model;
  ASSERT_EQ(0, model.LabelTool(kFormats[0].Args()).status);
  ASSERT_EQ(
      0,
      model.LabelTool({"-n", "Sensing", "-w", "50", "-h", "30", "-S", "1", "-st", "1", "-sd", "2"})
          .status);
  ASSERT_EQ(0, model.LabelTool({"-n", "Cafe", "-w", "50", "-h", "30"}).status);
  model.RenameByHand("Cafe", "Caf\xE9");
  ASSERT_EQ(0, model.LabelTool(kFormats[1].Args()).status);
  std::string area = ReadFile(model.Inf("ImagingArea"));
  area.erase(area.rfind("VnL"));  // the line of Receipt, added last
  WriteFile(model.Inf("ImagingArea"), area);
  std::string func = ReadFile(model.Inf("vnlm7100dfunc"));
  func += "VnL0C3E06400000/Shelf labels\n";
  WriteFile(model.Inf("vnlm7100dfunc"), func);

  const RunResult r = model.Adm({"export"});
  EXPECT_EQ(1, r.status);
  const std::regex left(
      "vnlabeladm: label format \"Receipt\" \\(VnL[0-9A-F]{12}\\) left out: not complete in the "
      "driver files \\(check says what is missing\\)\n"
      // The name's byte that is no UTF-8 shown escaped.
      "vnlabeladm: label format \"Caf\\\\xe9\" \\(VnL[0-9A-F]{12}\\) left out: its name is not "
      "UTF-8 "
      "text, which a format file holds\n"
      "vnlabeladm: label format \"Sensing\" \\(VnL[0-9A-F]{12}\\) left out: its media command file "
      "holds the sensor settings -st 1 -sd 2, which a format file cannot declare\n"
      "vnlabeladm: label format \"Shelf labels\" \\(VnL0C3E06400000\\) left out: the name is that "
      "of an earlier label entry\n");
  EXPECT_TRUE(std::regex_match(r.err, left)) << r.err;
  EXPECT_EQ(r.out.find("\"name\""), r.out.rfind("\"name\"")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\"name\": \"Shelf labels\"")) << r.out;
}

// Lines edited by hand that no values give: the nearest values are written and the format named;
// apply then replaces it.
TEST_F(ExportTest, FilesNoValuesGiveAreWrittenWithTheNearest) {
  Model model;
  ASSERT_EQ(0, model.LabelTool(kFormats[0].Args()).status);
  std::string info = ReadFile(model.Inf("paperinflm7100dsv1"));
  ASSERT_NE(std::string::npos, info.find("\t471\t775\n"));
  info.replace(info.find("\t471\t775\n"), 9, "\t470\t775\n");
  WriteFile(model.Inf("paperinflm7100dsv1"), info);
  const RunResult r = model.Adm({"export"});
  EXPECT_EQ(0, r.status);
  EXPECT_TRUE(std::regex_match(
      r.err, std::regex("vnlabeladm: label format \"Shelf labels\" \\(VnL[0-9A-F]{12}\\): written "
                        "with the nearest values, since none give its files back exactly; apply "
                        "of the file replaces it\n")))
      << r.err;
  EXPECT_NE(std::string::npos, r.out.find("\"left\": 1.5,")) << r.out;
  EXPECT_EQ("replaced Shelf labels\n0 added, 1 replaced, 0 removed, 0 unchanged\n",
            Apply(model, r.out).out);
  EXPECT_EQ(r.out, model.Adm({"export"}).out);
  EXPECT_EQ("", model.Adm({"export"}).err);
}

TEST_F(ExportTest, OutputFileIsReplacedWhole) {
  Model model;
  const RunResult none = model.Adm({"export"});
  EXPECT_EQ(0, none.status);
  EXPECT_EQ(0u, none.out.rfind("{\n  \"formats\": [],\n  \"settings\": {\n", 0)) << none.out;

  ASSERT_EQ(0, model.LabelTool(kFormats[1].Args()).status);
  const std::string out = dir_.File("formats.json");
  WriteFile(out, std::string(10000, 'x'));
  const RunResult r = model.Adm({"export", "--output", out});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.out);
  EXPECT_EQ(model.Adm({"export"}).out, ReadFile(out));
  EXPECT_EQ(0u, ReadFile(out).rfind("{\n  \"formats\": [\n    {\n      \"name\": \"Receipt\",\n"
                                    "      \"width\": 58,\n      \"length\": 12\n    }\n  ],\n",
                                    0));
  EXPECT_EQ(std::vector<std::string>{"formats.json"}, ListDir(dir_.path()));

  const RunResult nowhere = model.Adm({"export", "--output=" + dir_.File("no/such/dir.json")});
  EXPECT_EQ(1, nowhere.status);
  EXPECT_NE(std::string::npos, nowhere.err.find("no/such/dir.json")) << nowhere.err;
  EXPECT_NE(std::string::npos, nowhere.err.find("No such file or directory")) << nowhere.err;
}

}  // namespace
