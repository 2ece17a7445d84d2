// Hostile settings: a settings file or a document that a careless hand or a hostile one wrote,
// run through vnlabeladm's settings, apply and export. One row per case on the robustness
// fixture tree: the refusal and its message, or the sound result; a refusal leaves every file
// of the model byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model_tree.h"

namespace {

// A format named with a terminal's escape sequence, "Es" ESC "[2J" (six bytes).
constexpr const char* kEscapeId = "VnL061E01E00001";
const std::string kEscapeEntry = std::string(kEscapeId) + "/Es\x1b[2J\n";

void AddEscapeFormat(const ModelTree& t) {
  WriteFile(t.Inf("vnlm7100dfunc"), ReadFile(t.Inf("vnlm7100dfunc")) + kEscapeEntry);
}

// The fixture's settings file with its MediaSize line set to `value`.
void SelectMedia(const ModelTree& t, const std::string& value) {
  std::string rc;
  for (const std::string& line : SplitLines(ReadFile(t.Inf("vnlm7100drc"))))
    rc += (line.rfind("MediaSize=", 0) == 0 ? "MediaSize=" + value : line) + "\n";
  WriteFile(t.Inf("vnlm7100drc"), rc);
}

struct Case {
  const char* name;
  std::function<void(const ModelTree&)> setup;
  std::vector<std::string> args;  // "DOC" stands for the document's path
  std::string document;           // written to <root>/doc.json
  int status;
  std::string err;  // what standard error holds
  // What the run printed or changed; none: every file is as it was and nothing is printed.
  std::function<void(const ModelTree&, const RunResult&)> check;
};

std::vector<Case> Cases() {
  return {
      {"a format's name with control characters is shown escaped",
       AddEscapeFormat,
       {"settings"},
       "",
       0,
       "",
       [](const ModelTree&, const RunResult& r) {
         EXPECT_EQ(std::string::npos, r.out.find('\x1b')) << r.out;
         EXPECT_NE(std::string::npos, r.out.find("Es\\x1b[2J")) << r.out;
       }},
      {"and as JSON text in --json",
       [](const ModelTree& t) {
         AddEscapeFormat(t);
         SelectMedia(t, kEscapeId);
       },
       {"settings", "--json"},
       "",
       0,
       "",
       [](const ModelTree&, const RunResult& r) {
         EXPECT_NE(std::string::npos, r.out.find(R"("MediaSize":"Es\u001b[2J")")) << r.out;
       }},
      {"and in apply's report of the change",
       AddEscapeFormat,
       {"apply", "DOC"},
       "{\"settings\": {\"MediaSize\": \"Es\\u001b[2J\"}}",
       0,
       "",
       [](const ModelTree& t, const RunResult& r) {
         EXPECT_EQ("MediaSize: 58X1 -> Es\\x1b[2J\n1 setting changed\n", r.out);
         EXPECT_NE(std::string::npos,
                   ReadFile(t.Inf("vnlm7100drc")).find(std::string("\nMediaSize=") + kEscapeId));
       }},
      {"a key with control characters is named escaped",
       nullptr,
       {"apply", "DOC"},
       "{\"settings\": {\"Cop\\u0007ies\": 2}}",
       2,
       "settings: unknown key \"Cop\\u0007ies\"",
       nullptr},
      {"a value of a megabyte is named cut short",
       nullptr,
       {"apply", "DOC"},
       R"({"settings": {"Halftone": ")" + std::string(1 << 20, 'D') + R"("}})",
       2,
       "settings: Halftone: \"" + std::string(79, 'D') + "...: no such value",
       nullptr},
      {"null, a list and an object are no values",
       nullptr,
       {"apply", "DOC"},
       R"({"settings": {"Copies": null}})",
       2,
       "settings: Copies: null: a whole number is wanted (1 ~ 999)",
       nullptr},
      {"settings that are no object",
       nullptr,
       {"apply", "DOC"},
       R"({"settings": [1]})",
       2,
       "settings: not a JSON object",
       nullptr},
      {"a settings file without its header: apply refuses, reading nothing into it",
       [](const ModelTree& t) {
         WriteFile(t.Inf("vnlm7100drc"), "Copies=1\n" + ReadFile(t.Inf("vnlm7100drc")));
       },
       {"apply", "DOC"},
       R"({"settings": {"Copies": 2}})",
       3,
       "vnlm7100drc: invalid printer name at rc-file",
       nullptr},
      {"a missing settings file is not made up",
       [](const ModelTree& t) { std::remove(t.Inf("vnlm7100drc").c_str()); },
       {"settings"},
       "",
       3,
       "vnlm7100drc: No such file or directory",
       nullptr},
      {"a stored MediaSize of 2000 bytes falls back to 58X1 as the settings tool does",
       [](const ModelTree& t) { SelectMedia(t, std::string(2000, 'V')); },
       {"apply", "DOC"},
       R"({"settings": {"Copies": 2}})",
       0,
       "",
       [](const ModelTree& t, const RunResult& r) {
         EXPECT_EQ("Copies: 1 -> 2\n1 setting changed\n", r.out);
         const std::string rc = ReadFile(t.Inf("vnlm7100drc"));
         EXPECT_NE(std::string::npos, rc.find("\nCopies=2\n")) << rc;
         EXPECT_NE(std::string::npos, rc.find("\nMediaSize=58X1\n")) << rc;
       }},
      // A format of that name could never be selected: refused, with nothing changed.
      {"a tape named like a standard size is refused",
       nullptr,
       {"apply", "DOC"},
       R"({"formats": [{"name": "58X1", "width": 58, "length": 30}],
           "settings": {"MediaSize": "58X1"}})",
       2,
       "entry 1 (\"58X1\"): the name is the standard media size 58X1",
       nullptr},
  };
}

TEST(HostileSettings, EachCaseEndsSoundly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ModelTree tree;
    if (c.setup)
      c.setup(tree);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "DOC") {
        arg = tree.root() + "/doc.json";
        WriteFile(arg, c.document);
      }
    }
    const TreeSnapshot before = tree.Snapshot();
    const RunResult r = RunTool(tree, {Tool::kLabelAdm, args});
    EXPECT_EQ(c.status, r.status) << r.out << r.err;
    if (c.err.empty())
      EXPECT_EQ("", r.err);
    else
      EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    if (c.check) {
      c.check(tree, r);
    } else {
      EXPECT_EQ("", r.out);
      EXPECT_EQ(before, tree.Snapshot()) << DescribeDifference(before, tree.Snapshot());
    }
  }
}

}  // namespace
