// Careless command lines of vnlabeladm: a model that is none of the label models, options and
// operands that are not the command's, a format file with a bad entry. One row per case on the
// robustness fixture tree: the exit status, what standard error says, nothing on standard output,
// every file byte for byte, and no queue reached where the command line is refused (the queue's
// server does not exist, so a run that reached for it would end with status 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_tree.h"

namespace {

constexpr const char* kModels =
    "the label models are lm7100d, lm7120dn, lm7300d, lm7320dn and lm7350dnwb";

// A format file's entry of that name, 50 x 30 mm unless `keys` gives the width.
std::string Entry(const std::string& name, const std::string& keys = R"("width": 50)") {
  return R"({"name": ")" + name + R"(", "length": 30, )" + keys + "}";
}

TEST(HostileCommandLine, IsRefusedBeforeAnythingIsTouched) {
  const struct {
    std::vector<std::string> args;  // "FILE" stands for a format file holding `document`
    std::string document;
    std::string err;  // standard error begins so
  } cases[] = {
      {{"--model", "lm9999", "repair"},
       "",
       std::string("vnlabeladm: \"lm9999\" is no label printer model; ") + kModels + "\n"},
      {{"--model", "lm5010", "--queue", "lp", "check"},
       "",
       std::string("vnlabeladm: lm5010 has no custom label formats; its print settings are all "
                   "there is to see, apply and export; ") +
           kModels + "\n"},
      {{"--queue", "lp", "repair", "--prune"},
       "",
       "vnlabeladm: the repair command has no option --prune\nUsage: "},
      {{"list", "--output", "x"}, "", "vnlabeladm: the list command has no option --output\n"},
      {{"--queue", "lp", "remove"}, "", "vnlabeladm: usage: vnlabeladm remove NAME [--local]\n"},
      {{"remove", "Bin", "--", "--local"},
       "",
       "vnlabeladm: usage: vnlabeladm remove NAME [--local]\n"},
      {{"export", "--output"}, "", "vnlabeladm: --output needs a value\n"},
      // The fifth entry, counted as a reader counts, and its name.
      {{"--queue", "lp", "apply", "FILE", "--prune"},
       "[" + Entry("A") + ", " + Entry("B") + ", " + Entry("C") + ", " + Entry("D") + ", " +
           Entry("E", R"("width": 300)") + "]",
       "vnlabeladm: FILE: entry 5 (\"E\"): width must be less than 256 mm\n"},
      // Media with marks keep no gap: a declared one is refused, not dropped.
      {{"--queue", "lp", "apply", "FILE"},
       "[" + Entry("A") + ", " +
           Entry("Marked",
                 R"("width": 50, "gap": 2, "type": "marks", "mark": 3, "mark_offset": 0)") +
           "]",
       "vnlabeladm: FILE: entry 2 (\"Marked\"): gap must be left out for media with marks, "
       "which keep no gap\n"},
  };
  for (const auto& c : cases) {
    ModelTree tree;
    const std::string file = tree.root() + "/formats.json";
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
      args.push_back(arg == "FILE" ? file : arg);
    std::string expected = c.err;
    if (const std::size_t at = expected.find("FILE"); at != std::string::npos)
      expected.replace(at, 4, file);
    if (!c.document.empty())
      WriteFile(file, c.document);
    SCOPED_TRACE(args.front() + " ... " + args.back());
    const TreeSnapshot before = tree.Snapshot();
    const RunResult r = RunTool(tree, {Tool::kLabelAdm, args}, {"CUPS_SERVER=127.0.0.1:9"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.substr(0, expected.size()), expected);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tree.Snapshot(), before) << DescribeDifference(before, tree.Snapshot());
  }
}

}  // namespace
