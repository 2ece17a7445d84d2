// How vnlabeladm reads a model's files when they are not as the tools leave them: line ends of
// another system, things in customtape/ that are no media command files, a customtape/ that
// points elsewhere, and table lines that no reader understands. Each row makes one such tree
// from a model holding the format "Shelf" and runs one command on it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "model_tree.h"

namespace fs = std::filesystem;

namespace {

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// The document that "DOC" in a row's command stands for: one new format, "Tag".
constexpr const char* kTagDocument = R"([{"name": "Tag", "width": 40, "length": 30}])";

struct Case {
  const char* what;
  std::function<void(const ModelTree&)> spoil;
  std::vector<std::string> command;  // vnlabeladm's arguments, "DOC" for kTagDocument's path
  int status;
  std::vector<std::string> inOut;  // each in standard output
  std::vector<std::string> inErr;  // each in standard error
  bool filesKept;                  // every file of the model as it was before the command
};

class InventoryHostile : public ::testing::TestWithParam<Case> {};

TEST_P(InventoryHostile, ReadsWhatItCanAndSaysWhatItCannot) {
  const Case& c = GetParam();
  ModelTree tree;
  const RunResult added = RunTool(
      tree, {Tool::kPaperTool, {"-P", "lp", "-n", "Shelf", "-w", "62", "-h", "29", "-S", "1"}});
  ASSERT_EQ(added.status, 0) << added.err;
  // The fixture's other format has no media command file: the label tool takes it out, so that
  // every problem a row finds is of its own making.
  const RunResult removed = RunTool(tree, kRemoveBin);
  ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
  c.spoil(tree);
  std::vector<std::string> command = c.command;
  for (std::string& arg : command) {
    if (arg == "DOC") {
      arg = tree.root() + "/formats.json";
      WriteFile(arg, kTagDocument);
    }
  }
  const TreeSnapshot before = tree.Snapshot();

  const RunResult run = RunTool(tree, {Tool::kLabelAdm, command});
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  for (const std::string& text : c.inOut)
    EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in\n" << run.out;
  for (const std::string& text : c.inErr)
    EXPECT_NE(run.err.find(text), std::string::npos) << text << " not in\n" << run.err;
  if (c.filesKept) {
    EXPECT_EQ(tree.Snapshot(), before) << DescribeDifference(before, tree.Snapshot());
  }
}

void ToCrLf(const ModelTree& tree, const std::string& file) {
  WriteFile(tree.Inf(file), WithCrLf(ReadFile(tree.Inf(file))));
}

void MakeDirectory(const ModelTree& tree) {
  fs::create_directory(tree.Inf("customtape/Box.bin"));
}

void MakeFifo(const ModelTree& tree) {
  ASSERT_EQ(mkfifo(tree.Inf("customtape/Pipe.bin").c_str(), 0666), 0);
}

void AppendGarbage(const ModelTree& tree) {
  WriteFile(tree.Inf("PaperDimension"),
            ReadFile(tree.Inf("PaperDimension")) + "garbage line here\n");
}

const Case kCases[] = {
    {"crlf-function-definition-file-lists-its-formats",
     [](const ModelTree& t) { ToCrLf(t, "vnlm7100dfunc"); },
     {"list"},
     0,
     {"Shelf"},
     {},
     true},
    {"crlf-driver-files-are-consistent",
     [](const ModelTree& t) {
       for (const char* file :
            {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension", "vnlm7100drc"})
         ToCrLf(t, file);
     },
     {"check"},
     0,
     {"consistent, 1 label format"},
     {},
     true},
    {"directory-named-bin-is-reported",
     MakeDirectory,
     {"check"},
     1,
     {"customtape/Box.bin: not a regular file", "1 problem, which \"repair\" leaves alone\n"},
     {},
     true},
    {"directory-named-bin-does-not-stop-list", MakeDirectory, {"list"}, 0, {"Shelf"}, {}, true},
    {"directory-named-bin-does-not-stop-apply",
     MakeDirectory,
     {"apply", "DOC"},
     0,
     {"added Tag\n"},
     {},
     false},
    {"directory-named-bin-survives-repair", MakeDirectory, {"repair"}, 0, {}, {}, true},
    {"fifo-is-reported-without-waiting",
     MakeFifo,
     {"check"},
     1,
     {"customtape/Pipe.bin: not a regular file"},
     {},
     true},
    {"fifo-does-not-stop-export", MakeFifo, {"export"}, 0, {"\"Shelf\""}, {}, true},
    {"linked-customtape-is-refused-by-list",
     LinkCustomTape,
     {"list"},
     3,
     {},
     {"customtape: a symbolic link, which is refused"},
     true},
    {"linked-customtape-is-refused-by-repair",
     LinkCustomTape,
     {"repair"},
     3,
     {},
     {"customtape: a symbolic link, which is refused"},
     true},
    {"linked-customtape-is-refused-by-apply",
     LinkCustomTape,
     {"apply", "DOC"},
     3,
     {},
     {"customtape: a symbolic link, which is refused"},
     true},
    {"garbage-table-line-is-a-warning",
     AppendGarbage,
     {"check"},
     0,
     {"/inf/PaperDimension:3: warning: a line that no reader of the paper-dimension table "
      "understands\n",
      "consistent, 1 label format"},
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, InventoryHostile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (ch == '-')
                               ch = '_';
                           }
                           return name;
                         });

}  // namespace
