#include "diagnosis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "format_files.h"
#include "label_tool_lines_test_util.h"

namespace {

const char* const kId = "VnL0C3E064184BC";

// A model whose Shelf labels has the label tool's lines, but for its paper-dimension line.
ModelFiles ShelfModel(const std::string& dimensionLine, const std::string& media) {
  const FormatFiles files = ExpectedFiles(
      LabelToolFormat("Shelf labels", 62, 100, 1.5, 1.5, 1.5, 1.5, kDieCutLabel), kId);
  ModelFiles model;
  model.texts[Index(DriverFile::kFunc)] = "[CustomTape]\n" + files.labelEntryLine;
  model.texts[Index(DriverFile::kSettings)] = "[lm7100d]\nMediaSize=" + std::string(kId) + "\n";
  model.texts[Index(DriverFile::kImagingArea)] = files.imagingAreaLine;
  model.texts[Index(DriverFile::kPaperDimension)] = dimensionLine;
  model.texts[Index(DriverFile::kPaperInfo)] = files.paperInfoLine;
  model.customtape.push_back({Kept(model, "Shelf labels.bin"),
                              KeptMediaFile(model, media.empty() ? files.mediaCommand : media)});
  return model;
}

// The model as repair leaves it, read again.
void Repaired(ModelFiles model, const ModelInventory& inventory, const Diagnosis& diagnosis,
              ModelInventory& after) {
  for (DriverFile file : kDriverFiles) {
    model.texts[Index(file)] =
        ChangedContent(inventory.files[Index(file)], diagnosis.changes.files[Index(file)]);
  }
  auto entry = [&](const std::string& file) {
    return std::find_if(model.customtape.begin(), model.customtape.end(),
                        [&](const MediaCommandFile& media) { return media.name == file; });
  };
  for (const auto& [name, bytes] : diagnosis.changes.mediaWrites) {
    if (auto found = entry(name + ".bin"); found != model.customtape.end())
      model.customtape.erase(found);
    model.customtape.push_back({Kept(model, name + ".bin"), KeptMediaFile(model, bytes)});
  }
  for (const std::string& path : diagnosis.changes.removals) {
    if (auto found = entry(path.substr(path.rfind('/') + 1)); found != model.customtape.end())
      model.customtape.erase(found);
  }
  ParseModelInventory("lm7100d", std::move(model), after);
}

// A media command file is rebuilt only of the size the lines are read as, so that a second
// repair has nothing to do: a paper-dimension line with junk run onto its second number is read
// as that number (283 points, not the 34.02 that ends the line), and the format keeps its
// selection; one of a length beyond any label holds no size to rebuild a file of, and the
// format goes.
TEST(Diagnosis, AMediaCommandFileIsRebuiltOnlyOfTheSizeTheLinesAreReadAs) {
  struct Case {
    const char* dimensionNumbers;
    const char* repair;
  } cases[] = {
      {"175.75\t283.\x1biUw\x01?073A00C184C3:\t164.41\t34.02", "rebuild"},
      {"175.75\t283646", "remove"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimensionNumbers);
    const ModelFiles model = ShelfModel(std::string(kId) + ":\t" + c.dimensionNumbers + "\n", "");
    ModelInventory inventory;
    ParseModelInventory("lm7100d", model, inventory);
    const Diagnosis diagnosis = Diagnose(inventory, nullptr);
    ASSERT_EQ(diagnosis.problems.size(), 1u);
    EXPECT_EQ(diagnosis.problems[0].kind, ProblemKind::kBadMediaFile);
    EXPECT_EQ(diagnosis.problems[0].repair, c.repair);

    ModelInventory after;
    Repaired(model, inventory, diagnosis, after);
    const Diagnosis again = Diagnose(after, nullptr);
    EXPECT_TRUE(again.fixes.empty()) << again.fixes.front();
    EXPECT_EQ(after.formats.size(), c.repair == std::string("rebuild") ? 1u : 0u);
    if (!after.formats.empty()) {
      EXPECT_TRUE(after.formats[0].selected);
    }
  }
}

}  // namespace
