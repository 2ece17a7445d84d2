// Hostile trees for repair's restoring: what stands in the place of a media command file, a model
// without the customtape directory, table numbers beyond any label. One row per case, on the
// robustness fixture tree (its one format "Bin" has no media command file): the repair ends, a
// second one has nothing to do, and the files are as the row says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "model_tree.h"

namespace {

constexpr const char* kBinId = "VnL03380191A0F0";

RunResult Adm(const ModelTree& tree, const std::vector<std::string>& args) {
  return RunTool(tree, {Tool::kLabelAdm, args});
}

// The file with its line of `id` replaced by `line` (or taken out, when `line` is empty).
void ReplaceLine(const std::string& path, const std::string& id, const std::string& line) {
  std::string out;
  for (const std::string& old : SplitLines(ReadFile(path)))
    out += old.rfind(id, 0) == 0 ? (line.empty() ? "" : line + "\n") : old + "\n";
  WriteFile(path, out);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return st.st_mode;
}

struct Case {
  const char* name;
  std::function<void(const ModelTree&)> setup;
  const char* fix;  // the start of repair's first line
  // What else must hold after the repair.
  std::function<void(const ModelTree& before, const ModelTree& after)> check;
};

// Every driver file as it was: only the media command file changed.
void DriverFilesAsTheyWere(const ModelTree& before, const ModelTree& after) {
  for (const char* name :
       {"vnlm7100dfunc", "vnlm7100drc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
    EXPECT_EQ(ReadFile(after.Inf(name)), ReadFile(before.Inf(name))) << name;
}

std::vector<Case> Cases() {
  return {
      {"a model without a customtape directory gets one, as the inf directory is, for the "
       "rebuilt file",
       nullptr, "rebuilt the media command file of \"Bin\"",
       [](const ModelTree& before, const ModelTree& after) {
         DriverFilesAsTheyWere(before, after);
         EXPECT_EQ(ModeOf(after.Inf("customtape")), ModeOf(after.Inf(".")));
         EXPECT_EQ(ReadFile(after.Inf("customtape/Bin.bin")).size(), 132u);
       }},
      {"a media command file that is a link out of the tree is replaced, its target untouched",
       [](const ModelTree& t) {
         mkdir(t.Inf("customtape").c_str(), 0755);
         WriteFile(t.root() + "/target", "not the tree's");
         ASSERT_EQ(0, symlink((t.root() + "/target").c_str(), t.Inf("customtape/Bin.bin").c_str()));
       },
       "rebuilt the media command file of \"Bin\"",
       [](const ModelTree& before, const ModelTree& after) {
         DriverFilesAsTheyWere(before, after);
         EXPECT_EQ(ReadFile(after.root() + "/target"), "not the tree's");
         EXPECT_TRUE(S_ISREG(ModeOf(after.Inf("customtape/Bin.bin"))));
       }},
      {"a paper-dimension line of numbers beyond any label, the imaging-area line lost: the "
       "format goes, with a command of the identifier's size",
       [](const ModelTree& t) {
         ReplaceLine(t.Inf("ImagingArea"), kBinId, "");
         ReplaceLine(t.Inf("PaperDimension"), kBinId, std::string(kBinId) + ":\t1e300\tnan");
       },
       "removed incomplete label format \"Bin\" (VnL03380191A0F0); add it again with\n"
       "  SORVANE_ROOT=",
       [](const ModelTree&, const ModelTree& after) {
         EXPECT_EQ(ReadFile(after.Inf("vnlm7100dfunc")).find(kBinId), std::string::npos);
       }},
      {"an imaging-area line of numbers that are none, the paper-dimension line lost: the format "
       "goes",
       [](const ModelTree& t) {
         ReplaceLine(t.Inf("PaperDimension"), kBinId, "");
         ReplaceLine(t.Inf("ImagingArea"), kBinId,
                     std::string(kBinId) + ":\tnan\t-inf\tinf\t1e308");
       },
       "removed incomplete label format \"Bin\"",
       [](const ModelTree&, const ModelTree& after) {
         EXPECT_EQ(ReadFile(after.Inf("PaperDimension")).find(kBinId), std::string::npos);
       }},
  };
}

TEST(HostileRepair, EachTreeIsRepairedOnceAndForAll) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ModelTree tree;
    if (c.setup)
      c.setup(tree);
    if (HasFatalFailure())
      return;
    const ModelTree before(tree);
    RunResult repair = Adm(tree, {"repair"});
    EXPECT_EQ(repair.status, 0) << repair.out << repair.err;
    EXPECT_EQ(repair.out.rfind(c.fix, 0), 0u) << repair.out;
    EXPECT_EQ(Adm(tree, {"check"}).status, 0) << repair.out;
    EXPECT_EQ(Adm(tree, {"repair"}).out, "model lm7100d: nothing to repair\n");
    c.check(before, tree);
  }
}

}  // namespace
