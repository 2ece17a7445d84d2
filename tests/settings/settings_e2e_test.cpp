// Runs `vnlabeladm settings`, and `apply` and `export` of documents with settings, on scratch
// copies of the sample tree, and holds the settings file to vnprintconf's: for the same options
// it is the same file byte for byte, on a label model and on a model without label formats. A
// refused value leaves every file as it was; a document that changes nothing writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// A scratch tree and the tools of one model on it.
class Tree {
 public:
  explicit Tree(std::string model) : model_(std::move(model)) {}

  RunResult Adm(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"vnlabeladm_" + model_};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(BinDir() + "/vnlabeladm", argv, {root_.Env()});
  }
  RunResult PrintConf(const std::vector<std::string>& pairs) const {
    std::vector<std::string> argv = {"vnprintconf_" + model_, "-P", "lp"};
    argv.insert(argv.end(), pairs.begin(), pairs.end());
    return Run(BinDir() + "/vnprintconf", argv, {root_.Env()});
  }
  // apply of a document's text, with `flags`.
  RunResult Apply(const std::string& document, const std::vector<std::string>& flags = {}) const {
    WriteFile(root_.path() + "/site.json", document);
    std::vector<std::string> args = {"apply", root_.path() + "/site.json"};
    args.insert(args.end(), flags.begin(), flags.end());
    return Adm(args);
  }
  std::string Rc() const { return ReadFile(root_.Inf(model_, "vn" + model_ + "rc")); }
  FileStates Snapshot() const { return FileStatesUnder(root_.path() + "/" + model_); }

 private:
  std::string model_;
  ScratchRoot root_;
};

// One setting as a document declares it and as vnprintconf's option pair sets it.
struct Setting {
  const char* key;
  const char* json;
  const char* option;
  const char* value;
};

// A change of every setting the model allows to change from the sample tree's values.
const Setting kLabelModelSettings[] = {
    {"Copies", "5", "-copy", "5"},
    {"CutLabel", "3", "-cutlabel", "3"},
    {"CutAtEnd", "\"OFF\"", "-cutend", "OFF"},
    {"Trimtape", "\"ON\"", "-trimtape", "ON"},
    {"Compress", "\"ON\"", "-compress", "ON"},
    {"Vladst", "\"ON\"", "-vladst", "ON"},
    {"Brightness", "-2", "-brit", "-2"},
    {"Contrast", "4", "-cont", "4"},
    {"Halftone", "\"DITHER\"", "-half", "DITHER"},
    {"MirrorPrinting", "\"ON\"", "-mirro", "ON"},
    {"RotatePrinting", "\"ON\"", "-rotate", "ON"},
    {"Quality", "\"QUALITY\"", "-quality", "QUALITY"},
    {"Feed", "-7", "-feed", "-7"},
    {"MediaSize", "\"76X1\"", "-media", "76X1"},
    {"Collate", "\"ON\"", "-collate", "ON"},
};
const Setting kPlainModelSettings[] = {
    {"Copies", "99", "-copy", "99"},
    {"Compress", "\"ON\"", "-compress", "ON"},
    {"Vladst", "\"ON\"", "-vladst", "ON"},
    {"Brightness", "5", "-brit", "5"},
    {"Contrast", "-5", "-cont", "-5"},
    {"Halftone", "\"DITHER\"", "-half", "DITHER"},
    {"MirrorPrinting", "\"ON\"", "-mirro", "ON"},
    {"RotatePrinting", "\"ON\"", "-rotate", "ON"},
    {"Feed", "3", "-feed", "3"},
    {"MediaSize", "\"51x26\"", "-media", "51x26"},
    {"Collate", "\"ON\"", "-collate", "ON"},
};

template <std::size_t N>
void HoldToPrintConf(const std::string& model, const Setting (&settings)[N]) {
  std::string all;
  std::vector<std::string> pairs;
  for (const Setting& s : settings) {
    SCOPED_TRACE(model + " " + s.key);
    Tree adm(model);
    Tree printconf(model);
    RunResult applied =
        adm.Apply(std::string("{\"settings\": {\"") + s.key + "\": " + s.json + "}}");
    ASSERT_EQ(0, applied.status) << applied.err;
    ASSERT_EQ(0, printconf.PrintConf({s.option, s.value}).status);
    EXPECT_EQ(printconf.Rc(), adm.Rc());
    EXPECT_NE(Tree(model).Rc(), adm.Rc()) << "nothing changed";
    all += std::string(all.empty() ? "" : ", ") + "\"" + s.key + "\": " + s.json;
    pairs.insert(pairs.end(), {s.option, s.value});
  }
  Tree adm(model);
  Tree printconf(model);
  ASSERT_EQ(0, adm.Apply("{\"settings\": {" + all + "}}").status);
  ASSERT_EQ(0, printconf.PrintConf(pairs).status);
  EXPECT_EQ(printconf.Rc(), adm.Rc());
}

TEST(SettingsApply, WritesTheSettingsFileAsVnprintconfDoesForEveryKeyOnBothKindsOfModel) {
  HoldToPrintConf("lm7100d", kLabelModelSettings);
  HoldToPrintConf("lm5010", kPlainModelSettings);
}

// A format selected by its name: the settings file holds its identifier, as vnprintconf stores it.
TEST(SettingsApply, SelectsAFormatByNameAsVnprintconfDoes) {
  Tree tree("lm7100d");
  ASSERT_EQ(0,
            tree.Apply(R"({"formats": [{"name": "Shelf", "width": 62, "length": 100}]})").status);
  ASSERT_EQ(0, tree.PrintConf({"-media", "Shelf", "-copy", "4"}).status);
  const std::string printconf = tree.Rc();
  ASSERT_EQ(0, tree.PrintConf({"-media", "58X1", "-copy", "1"}).status);
  RunResult applied = tree.Apply(R"({"settings": {"MediaSize": "Shelf", "Copies": 4}})");
  ASSERT_EQ(0, applied.status) << applied.err;
  EXPECT_EQ(printconf, tree.Rc());
}

TEST(SettingsApply, ARefusedDocumentNamesKeyValueAndReasonAndChangesNoFile) {
  const std::string shelf = R"({"name": "Shelf", "width": 62, "length": 100})";
  struct Case {
    const char* model;
    std::string document;
    std::string message;  // what standard error holds
  } cases[] = {
      {"lm7100d", R"({"settings": {"Copies": 1000}})",
       "settings: Copies: 1000: out of setting range (1 ~ 999)"},
      {"lm7100d", R"({"settings": {"Copies": 4294967297}})",
       "settings: Copies: 4294967297: out of setting range (1 ~ 999)"},
      {"lm7100d", R"({"settings": {"Peeler": "ON"}})",
       "settings: Peeler: \"ON\": prohibited item (allowed: OFF)"},
      {"lm7100d", R"({"settings": {"CutAtEnd": "on"}})",
       "settings: CutAtEnd: \"on\": no such value (allowed: OFF, ON)"},
      {"lm7100d", R"({"settings": {"Copies": "2"}})",
       "settings: Copies: \"2\": a whole number is wanted (1 ~ 999)"},
      {"lm7100d", R"({"settings": {"Halftone": 1}})",
       "settings: Halftone: 1: a text is wanted (allowed: ERROR, BINARY, DITHER)"},
      {"lm7100d", R"({"settings": {"Copies": 2.5}})",
       "settings: Copies: 2.5: a whole number is wanted (1 ~ 999)"},
      // YAML reads an unquoted ON as a boolean: the reason says what the key takes.
      {"lm7100d", R"({"settings": {"CutAtEnd": true}})",
       "settings: CutAtEnd: true: a text is wanted (allowed: OFF, ON)"},
      {"lm7100d", R"({"settings": {"Language": "us"}})", "settings: unknown key \"Language\""},
      {"lm7100d", R"({"settings": {"Copies": 2, "Copies": 3}})", "\"Copies\" is given twice"},
      {"lm7100d", R"({"setting": {}})", "unknown key \"setting\" (keys: formats, settings)"},
      // A format of the document is no reason to take a bad value: nothing is added either.
      {"lm7100d", R"({"formats": [)" + shelf + R"(], "settings": {"MediaSize": "Nowhere"}})",
       "settings: MediaSize: \"Nowhere\": no such value (allowed: 76x26, 51x26, 102x50, 102x152, "
       "58X1, 76X1, 90X1, 102X1, Shelf)"},
      {"lm7100d", R"({"formats": [)" + shelf + R"(], "settings": {"Copies": 0}})",
       "settings: Copies: 0: out of setting range (1 ~ 999)"},
      {"lm5010", R"({"settings": {"MediaSize": "76X1"}})",
       "settings: MediaSize: \"76X1\": prohibited item (allowed: 51x26, 58X1)"},
      {"lm5010", R"({"formats": [], "settings": {"Copies": 2}})",
       "lm5010 has no custom label formats"},
      {"lm5010", "[" + shelf + "]", "lm5010 has no custom label formats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    Tree tree(c.model);
    const FileStates before = tree.Snapshot();
    for (const char* flag : {"--json", "--check"}) {
      RunResult r = tree.Apply(c.document, {flag});
      EXPECT_EQ(2, r.status);
      EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
      EXPECT_EQ("", r.out);
    }
    EXPECT_TRUE(before == tree.Snapshot()) << "a file changed";
  }
}

TEST(SettingsApply, CheckAndJsonReportOldAndNewAndASecondRunWritesNothing) {
  Tree tree("lm7100d");
  const std::string document = R"({"settings": {"Copies": 2, "Halftone": "DITHER", "Feed": 0}})";
  const FileStates before = tree.Snapshot();
  RunResult check = tree.Apply(document, {"--check"});
  EXPECT_EQ(0, check.status) << check.err;
  EXPECT_EQ(
      "Copies: 1 -> 2\nHalftone: ERROR -> DITHER\n2 settings changed (check: nothing changed)\n",
      check.out);
  EXPECT_TRUE(before == tree.Snapshot());

  RunResult json = tree.Apply(document, {"--json"});
  EXPECT_EQ(0, json.status) << json.err;
  EXPECT_NE(std::string::npos, json.out.find(R"("changed":true,)"
                                             R"("check":false,)"))
      << json.out;
  EXPECT_NE(std::string::npos, json.out.find(R"("settings":{"Copies":{"new":2,"old":1},)"
                                             R"("Halftone":{"new":"DITHER","old":"ERROR"}})"))
      << json.out;

  const FileStates applied = tree.Snapshot();
  RunResult again = tree.Apply(document, {"--json"});
  EXPECT_EQ(0, again.status);
  EXPECT_NE(std::string::npos, again.out.find(R"("changed":false,)")) << again.out;
  EXPECT_NE(std::string::npos, again.out.find(R"("settings":{})")) << again.out;
  EXPECT_EQ("0 settings changed\n", tree.Apply(document).out);
  EXPECT_EQ("0 settings changed\n", tree.Apply("{}").out);
  EXPECT_TRUE(applied == tree.Snapshot()) << "an unchanged document rewrote a file";
}

TEST(SettingsApply, MediaSizeSelectsAFormatOfTheSameDocumentByItsNewIdentifier) {
  Tree tree("lm7100d");
  auto document = [](int length) {
    return R"({"formats": [{"name": "Shelf", "width": 62, "length": )" + std::to_string(length) +
           R"(}], "settings": {"MediaSize": "Shelf"}})";
  };
  auto selected = [&tree] {
    std::smatch match;
    const std::string rc = tree.Rc();
    return std::regex_search(rc, match, std::regex("\nMediaSize=(VnL[0-9A-F]{12})\n"))
               ? match[1].str()
               : std::string();
  };
  RunResult added = tree.Apply(document(100));
  ASSERT_EQ(0, added.status) << added.err;
  EXPECT_EQ(
      "added Shelf\nMediaSize: 102x50 -> Shelf\n1 added, 0 replaced, 0 removed, 0 unchanged, "
      "1 setting changed\n",
      added.out);
  const std::string first = selected();
  ASSERT_EQ(0u, first.rfind("VnL053E064", 0)) << tree.Rc();

  // A replaced format keeps its selection under its new identifier: no setting changes.
  RunResult replaced = tree.Apply(document(120));
  ASSERT_EQ(0, replaced.status) << replaced.err;
  EXPECT_EQ("replaced Shelf\n0 added, 1 replaced, 0 removed, 0 unchanged\n", replaced.out);
  EXPECT_EQ(0u, selected().rfind("VnL053E078", 0)) << tree.Rc();
  EXPECT_NE(std::string::npos, tree.Adm({"settings", "--json"}).out.find(R"("MediaSize":"Shelf")"));
}

TEST(SettingsExport, ApplyOfTheExportChangesNothingAndGivesAFreshTreeTheSameSettings) {
  for (const char* model : {"lm7100d", "lm5010"}) {
    SCOPED_TRACE(model);
    Tree source(model);
    const bool labels = model == std::string("lm7100d");
    const std::string formats =
        labels ? R"("formats": [{"name": "Shelf", "width": 62, "length": 100}], )" : "";
    ASSERT_EQ(
        0, source
               .Apply("{" + formats + R"("settings": {"Copies": 3, "Vladst": "ON", "MediaSize": )" +
                      (labels ? "\"Shelf\"" : "\"51x26\"") + "}}")
               .status);
    RunResult exported = source.Adm({"export"});
    ASSERT_EQ(0, exported.status) << exported.err;
    EXPECT_EQ(labels, exported.out.find("\"formats\"") != std::string::npos) << exported.out;
    // Every settable key, as `settings --json` gives them.
    RunResult current = source.Adm({"settings", "--json"});
    ASSERT_EQ(0, current.status);
    EXPECT_EQ(17u, std::count(current.out.begin(), current.out.end(), ':')) << current.out;

    const FileStates before = source.Snapshot();
    RunResult same = source.Apply(exported.out);
    EXPECT_EQ(0, same.status) << same.err;
    EXPECT_TRUE(before == source.Snapshot()) << "apply of the export changed a file";

    Tree fresh(model);
    ASSERT_EQ(0, fresh.Apply(exported.out).status);
    const std::regex id("VnL[0-9A-F]{12}");
    EXPECT_EQ(std::regex_replace(source.Rc(), id, "<id>"),
              std::regex_replace(fresh.Rc(), id, "<id>"));
    EXPECT_EQ(current.out, fresh.Adm({"settings", "--json"}).out);
  }
}

TEST(SettingsCommand, ShowsEachKeyWithItsOptionValueAndWhatTheModelAllows) {
  Tree tree("lm7100d");
  ASSERT_EQ(0, tree.Apply(R"({"formats": [{"name": "Étiquette", "width": 50, "length": 30}],
                              "settings": {"MediaSize": "Étiquette"}})")
                   .status);
  RunResult r = tree.Adm({"settings"});
  ASSERT_EQ(0, r.status) << r.err;
  std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(18u, lines.size()) << r.out;
  EXPECT_EQ("KEY             OPTION     VALUE      ALLOWED", lines[0]);
  EXPECT_EQ("Copies          -copy      1          1 ~ 999", lines[1]);
  EXPECT_EQ("CutAtEnd        -cutend    ON         OFF *ON", lines[3]);
  EXPECT_EQ("Peeler          -peeler    OFF        *OFF", lines[12]);
  // Aligned by what a terminal shows: the name's "É" is two bytes and one column.
  EXPECT_EQ(
      "MediaSize       -media     Étiquette  76x26 51x26 102x50 102x152 58X1 76X1 90X1 "
      "102X1 *Étiquette",
      lines[16]);

  Tree plain("lm5010");
  RunResult list = plain.Adm({"list"});
  EXPECT_EQ(2, list.status);
  EXPECT_NE(std::string::npos, list.err.find("lm5010 has no custom label formats")) << list.err;
  RunResult settings = plain.Adm({"settings", "--json"});
  EXPECT_EQ(0, settings.status);
  EXPECT_EQ(0u, settings.out.rfind(R"({"Copies":1,"CutLabel":1,"CutAtEnd":"OFF",)", 0))
      << settings.out;
}

}  // namespace
