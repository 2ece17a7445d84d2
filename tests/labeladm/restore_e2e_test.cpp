// Repair restores what a format's files still pin: a lost imaging-area or paper-dimension line
// from the other lines, the identifier and the media command file, and a media command file cut
// short or of another size from the lines; it removes a format only when its size is not known,
// and the command it prints to add it again, run in a shell, gives back what was left.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "adm_tree.h"

namespace {

// A user's first try: 62.5 mm wide, every margin 1.5.
const std::vector<std::string> kShelf = {"-w", "62.5", "-h", "100", "-g", "3",   "-t", "1.5",
                                         "-b", "1.5",  "-l", "1.5", "-r", "1.5", "-S", "1"};

// A tree with Tape 58 and a format Shelf of the given geometry, Shelf selected.
struct ShelfTree {
  std::unique_ptr<ModelTree> tree = std::make_unique<ModelTree>();
  std::string id;  // Shelf's
};

ShelfTree MakeShelfTree(const std::vector<std::string>& geometry) {
  ShelfTree made;
  std::vector<std::string> add = {"-P", "lp", "-n", "Shelf"};
  add.insert(add.end(), geometry.begin(), geometry.end());
  const ToolCall calls[] = {
      kRemoveBin,
      {Tool::kPaperTool,
       {"-P", "lp", "-n", "Tape 58", "-w", "58", "-h", "20", "-l", "3", "-r", "3"}},
      {Tool::kPaperTool, add},
      {Tool::kPrintConf, {"-P", "lp", "-media", "Shelf"}}};
  for (const ToolCall& call : calls) {
    RunResult r = RunTool(*made.tree, call);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
  const std::string func = made.tree->Inf("vnlm7100dfunc");
  made.id = Lines(func)[LineWith(func, "/Shelf\n") - 1].substr(0, 15);
  EXPECT_EQ(Adm(*made.tree, {"check"}).status, 0);
  return made;
}

// Check names each problem with what repair does to it ("restore", "rebuild", "remove"), in its
// JSON and its text; repair then leaves a consistent tree, and a second repair has nothing to do.
RunResult CheckAndRepair(const ModelTree& tree, const std::string& action,
                         const std::string& said) {
  RunResult check = Adm(tree, {"check", "--json"});
  EXPECT_EQ(check.status, 1) << check.out;
  const nlohmann::json report = nlohmann::json::parse(check.out);
  EXPECT_FALSE(report["problems"].empty());
  for (const auto& problem : report["problems"])
    EXPECT_EQ(problem.value("repair", ""), action) << report.dump(2);
  RunResult text = Adm(tree, {"check"});
  EXPECT_NE(text.out.find("; repair " + said), std::string::npos) << text.out;
  RunResult repair = Adm(tree, {"repair"});
  EXPECT_EQ(repair.status, 0) << repair.out << repair.err;
  EXPECT_EQ(Adm(tree, {"check"}).status, 0) << repair.out;
  EXPECT_EQ(Adm(tree, {"repair"}).out, "model lm7100d: nothing to repair\n");
  return repair;
}

std::string Selection(const ModelTree& tree) {
  const std::string rc = tree.Inf("vnlm7100drc");
  return Lines(rc)[LineWith(rc, "MediaSize=") - 1];
}

// A lost size-table line comes back as the label tool wrote it, over formats of varied
// geometry, and the settings file still selects the format.
TEST(Restore, ALostSizeTableLineComesBackByteForByte) {
  const std::vector<std::vector<std::string>> geometries = {
      kShelf,
      {"-w", "50", "-h", "30", "-S", "1"},             // zero margins
      {"-w", "58", "-h", "20", "-l", "3", "-r", "3"},  // continuous tape
      {"-w", "101.6", "-h", "152.4", "-S", "2", "-m", "3.5", "-o",  "2", "-t",  "2",
       "-b", "2",     "-l", "1",     "-r", "4", "-e", "11",  "-st", "1", "-sd", "2"},
      {"-w", "110", "-h", "50", "-l", "3", "-r", "3", "-S", "1"},  // wider than the head
      {"-w", "12.7", "-h", "25.4", "-t", "0.5", "-b", "0.5", "-l", "0.5", "-r", "0.5", "-g", "2",
       "-S", "1"},
      {"-w", "50", "-h", "4099.5", "-g", "3", "-S", "1"},  // a pitch past 32767 dots
  };
  for (const auto& geometry : geometries) {
    const ShelfTree base = MakeShelfTree(geometry);
    for (const char* file : {"ImagingArea", "PaperDimension"}) {
      std::string args;
      for (const std::string& word : geometry)
        args += " " + word;
      SCOPED_TRACE(std::string(file) + " line lost of" + args);
      ModelTree tree(*base.tree);
      EraseLine(tree.Inf(file), LineWith(tree.Inf(file), base.id));
      const RunResult repair = CheckAndRepair(tree, "restore", "restores it");
      EXPECT_EQ(repair.out.rfind(
                    std::string("restored the ") +
                        (file == std::string("ImagingArea") ? "imaging-area" : "paper-dimension") +
                        " line of \"Shelf\" (" + base.id + ")",
                    0),
                0u)
          << repair.out;
      EXPECT_EQ(tree.Snapshot(), base.tree->Snapshot())
          << repair.out << DescribeDifference(base.tree->Snapshot(), tree.Snapshot());
    }
  }
}

// A media command file cut short, or one of another size, is rebuilt from the lines and from
// those of its fields that survive and agree; the lines and the selection stay.
TEST(Restore, AMediaCommandFileCutShortOrOfAnotherSizeIsRebuilt) {
  const ShelfTree base = MakeShelfTree(kShelf);
  const std::string original = ReadFile(base.tree->Inf("customtape/Shelf.bin"));
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;  // in the fix line
  } cases[] = {
      {"cut short", original.substr(0, 60),
       "; not known: media type (taken as a die-cut label), gap (taken as 0)"},
      {"of another size", ReadFile(base.tree->Inf("customtape/Tape 58.bin")),
       "; the file was of another size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTree tree(*base.tree);
    WriteFile(tree.Inf("customtape/Shelf.bin"), c.bytes);
    const RunResult repair = CheckAndRepair(tree, "rebuild", "rebuilds it");
    EXPECT_NE(repair.out.find("rebuilt the media command file of \"Shelf\" (" + base.id +
                              ") from its lines"),
              std::string::npos)
        << repair.out;
    EXPECT_NE(repair.out.find(c.said), std::string::npos) << repair.out;
    const std::string rebuilt = ReadFile(tree.Inf("customtape/Shelf.bin"));
    ASSERT_EQ(rebuilt.size(), 132u);
    // What the lines pin: width and length in whole millimetres, the print offset and width.
    EXPECT_EQ(rebuilt.substr(7, 8), original.substr(7, 8));
    if (c.bytes.size() == 60) {
      EXPECT_EQ(rebuilt.substr(0, 60), c.bytes);
    }
    TreeSnapshot before = base.tree->Snapshot();
    TreeSnapshot after = tree.Snapshot();
    before.erase("lm7100d/inf/customtape/Shelf.bin");
    after.erase("lm7100d/inf/customtape/Shelf.bin");
    EXPECT_EQ(after, before) << DescribeDifference(before, after);
  }
}

// Where the size is not known the format goes, its selection with it (check and repair say
// where), and the command repair prints, run in a shell on a copy of the repaired tree, adds a
// format that gives back every line and media command file byte that was left.
TEST(Restore, AFormatOfUnknownSizeGoesAndItsCommandGivesBackWhatWasLeft) {
  const ShelfTree base = MakeShelfTree(kShelf);
  struct Case {
    const char* name;
    std::vector<const char*> lost;
    std::size_t mediaLeft;  // bytes of the media command file left
  } cases[] = {
      {"both size tables' lines lost", {"ImagingArea", "PaperDimension"}, 132},
      {"paper-dimension line lost, media command file of no record", {"PaperDimension"}, 6},
  };
  const std::string info = base.tree->Inf("paperinflm7100dsv1");
  const std::string infoLine = Lines(info)[LineWith(info, base.id) - 1];
  const std::string original = ReadFile(base.tree->Inf("customtape/Shelf.bin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTree tree(*base.tree);
    std::map<std::string, std::string> kept;  // the lines left, after the identifier
    for (const char* file : {"ImagingArea", "PaperDimension"}) {
      const std::string line = Lines(tree.Inf(file))[LineWith(tree.Inf(file), base.id) - 1];
      kept[file] = line.substr(15);
    }
    for (const char* file : c.lost) {
      EraseLine(tree.Inf(file), LineWith(tree.Inf(file), base.id));
      kept.erase(file);
    }
    WriteFile(tree.Inf("customtape/Shelf.bin"), original.substr(0, c.mediaLeft));
    const RunResult repair =
        CheckAndRepair(tree, "remove",
                       "removes the label format, and the settings file's selection of it becomes "
                       "MediaSize=90X1");
    EXPECT_EQ(Selection(tree), "MediaSize=90X1\n");
    const std::string head = "removed incomplete label format \"Shelf\" (" + base.id +
                             "); the settings file's selection of it becomes MediaSize=90X1;"
                             " add it again with\n  ";
    const std::size_t at = repair.out.find(head);
    ASSERT_NE(at, std::string::npos) << repair.out;
    std::string command = repair.out.substr(at + head.size());
    command.erase(command.find('\n'));

    ModelTree again(tree);
    const std::string root = "SORVANE_ROOT=" + tree.root() + " ";
    ASSERT_EQ(command.rfind(root, 0), 0u) << command;
    const std::string path = std::string("PATH=") + BinDir() + ":" + std::getenv("PATH");
    RunResult added =
        ::Run("/bin/sh",
              {"sh", "-c", command.replace(0, root.size(), "SORVANE_ROOT=" + again.root() + " ")},
              {path});
    ASSERT_EQ(added.status, 0) << command << "\n" << added.out << added.err;
    const std::string newId =
        Lines(again.Inf("vnlm7100dfunc"))[LineWith(again.Inf("vnlm7100dfunc"), "/Shelf\n") - 1]
            .substr(0, 15);
    const std::string readded = again.Inf("paperinflm7100dsv1");
    EXPECT_EQ(Lines(readded)[LineWith(readded, newId) - 1].substr(15), infoLine.substr(15))
        << command;
    for (const auto& [file, rest] : kept) {
      const std::string path = again.Inf(file);
      EXPECT_EQ(Lines(path)[LineWith(path, newId) - 1].substr(15), rest) << file << ": " << command;
    }
    EXPECT_EQ(ReadFile(again.Inf("customtape/Shelf.bin")).substr(0, c.mediaLeft),
              original.substr(0, c.mediaLeft))
        << command;
  }
}

}  // namespace
