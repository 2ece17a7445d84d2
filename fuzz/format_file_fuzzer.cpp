// The format file of `vnlabeladm apply` on arbitrary text. Whatever it takes must be a label
// format the label tool would add, and what apply then writes for it in the driver files must
// read back as that one complete format, in which check finds nothing wrong.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis.h"
#include "format_file.h"
#include "format_files.h"
#include "fuzz_input.h"
#include "label_checks.h"
#include "label_id.h"
#include "media_record.h"
#include "model_inventory.h"

namespace {

// Zero passes; NaN and the infinities do not.
bool Millimetres(double mm) {
  return std::isfinite(mm) && mm >= 0;
}

int32_t Whole(double mm) {
  return mm >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(mm);
}

// Holds one parsed format to what the rest of the run relies on. The sizes are checked before
// Whole converts them.
void CheckFormat(const DeclaredFormat& format) {
  const LabelRequest& request = format.request;
  const LabelGeometry& g = format.geometry;
  Require(CheckNewLabelName(request.labelName, nullptr), "a name the label tool takes");
  Require(Millimetres(g.width) && g.width >= 1 && Millimetres(g.length) && g.length >= 1,
          "width and length of at least 1 mm");
  for (double mm :
       {g.gap, g.topMargin, g.bottomMargin, g.leftMargin, g.rightMargin, g.mark, g.markOffset})
    Require(Millimetres(mm), "sizes are finite and not negative");
  Require(request.widthMm == Whole(g.width) && request.lengthMm == Whole(g.length),
          "whole millimetres of the sizes");
  Require(request.mediaType >= kContinuousTape && request.mediaType <= kMediaWithMarks,
          "a media type");
  // A rank other than 0 is allowed only when the file gave an energy.
  Require(request.energyRank >= 0 && (format.energyGiven || request.energyRank == 0),
          "an energy rank");
  Require(g.resolution == kPrinterResolution && g.headWidth == kPrinterHeadWidthDots,
          "the printer's resolution and head");
}

// True when the first newline is also the last character. For an empty line both sides of that
// comparison are npos, so it is the identifier at the front that rules it out.
bool OneLine(const std::string& line, const std::string& id) {
  return line.rfind(id, 0) == 0 && line.find('\n') == line.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<DeclaredFormat> formats;
  std::string err;
  const bool read =
      ParseFormatFile(std::string_view(reinterpret_cast<const char*>(data), size), &formats, &err);
  Require(read == err.empty(), "a reason exactly when the file is refused");
  if (!read)
    return 0;

  // What apply writes for every format, under identifiers of its own.
  ModelFiles files;
  std::string& func = files.texts[Index(DriverFile::kFunc)];
  func = "[CustomTape]\n";
  std::set<std::string> names;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const DeclaredFormat& format = formats[i];
    CheckFormat(format);
    Require(names.insert(format.request.labelName).second, "names are unique");
    const LabelTime when{static_cast<long>(i), static_cast<long>(i)};
    const std::string id = MakeLabelId(format.request.labelName.size(), format.request.widthMm,
                                       format.request.lengthMm, when);
    Require(IdFitsFormat(id, format), "an identifier made for the format fits it");
    const FormatFiles written = ExpectedFiles(format, id);
    Require(written.mediaCommand.size() == kMediaCommandHeader.size() + kMediaRecordSize,
            "a whole media command file");
    Require(written.labelEntryLine == id + "/" + format.request.labelName + "\n", "label entry");
    for (const std::string* line :
         {&written.paperInfoLine, &written.imagingAreaLine, &written.paperDimensionLine})
      Require(OneLine(*line, id), "one line of the identifier");
    const LabelPageSize page = ExpectedPageSize(format, id);
    Require(page.id == id && page.name == format.request.labelName, "the page size's format");

    func += written.labelEntryLine;
    files.texts[Index(DriverFile::kPaperInfo)] += written.paperInfoLine;
    files.texts[Index(DriverFile::kImagingArea)] += written.imagingAreaLine;
    files.texts[Index(DriverFile::kPaperDimension)] += written.paperDimensionLine;
    const std::string media = format.request.labelName + ".bin";
    files.customtape.push_back(
        {Kept(files, media), KeptMediaFile(files, written.mediaCommand), true});
  }
  ModelInventory inventory;
  ParseModelInventory("lm7100d", files, inventory);
  Require(inventory.formats.size() == formats.size(), "every format reads back");
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const LabelFormat& format = inventory.formats[i];
    Require(format.name == formats[i].request.labelName, "by its name");
    Require(format.media.state == MediaFileState::kGood, "with its media command file");
    for (DriverFile file : kDriverFiles) {
      Require(LinesOf(inventory, format, file).size() == (file == DriverFile::kSettings ? 0 : 1),
              "with one line in every driver file");
    }
  }
  const Diagnosis diagnosis = Diagnose(inventory, nullptr);
  for (const Problem& problem : diagnosis.problems)
    fprintf(stderr, "%s\n", DescribeProblem(problem).c_str());
  Require(diagnosis.problems.empty(), "check finds what apply writes consistent");
  return 0;
}
