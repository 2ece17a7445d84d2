// `vnlabeladm show NAME [--svg]`: one label format's geometry in words, or with --svg as a
// drawing (label_picture.h): its size and media type, margins, printable area, marks, and where
// the label sits under the print head. The values are those that give its files back
// (recovered_format.h), the nearest where none do. The exit status: 0 shown, 1 no format of that
// name or one not complete in the driver files, 3 a driver file could not be read.
#include <cstdio>

#include "adm_run.h"
#include "label_layout.h"
#include "label_picture.h"
#include "model_inventory.h"
#include "printable_name.h"
#include "recovered_format.h"
#include "recovered_geometry.h"

namespace {

// Label measures use the default of three decimals; the print head rows ask for two.
std::string Mm(double mm, int decimals = 3) {
  return MillimetreText(mm, decimals) + " mm";
}

// "406 x 203"
std::string Times(int width, int length) {
  return std::to_string(width) + " x " + std::to_string(length);
}

std::string Words(const LabelFormat& format, const RecoveredFormat& recovered) {
  const DeclaredFormat& declared = recovered.declared;
  const LabelLayout l = LayoutOf(declared);
  std::string label;
  switch (l.mediaType) {
    case kDieCutLabel:
      label = MillimetreText(l.width, 3) + " x " + Mm(l.length) + " die-cut labels, " + Mm(l.gap) +
              " apart";
      break;
    case kMediaWithMarks:
      label = MillimetreText(l.width, 3) + " x " + Mm(l.length) + " labels on media with marks";
      break;
    default:
      label = "continuous tape " + Mm(l.width) + " wide, " + Mm(l.length) + " per label";
  }
  std::string text = std::string(format.name) + " (" + std::string(format.id) + ")\n";
  auto row = [&](const char* title, const std::string& value) {
    char head[32];
    snprintf(head, sizeof head, "  %-16s", title);
    text += head + value + "\n";
  };
  row("label:", label);
  row("margins:", "top " + MillimetreText(l.top, 3) + ", bottom " + MillimetreText(l.bottom, 3) +
                      ", left " + MillimetreText(l.left, 3) + ", right " + Mm(l.right));
  // The printer prints the record's dots; the driver reads the paper information line's, which
  // count whole millimetres and so may be fewer.
  row("printable area:",
      MillimetreText(l.printableWidth, 3) + " x " + Mm(l.printableLength) + " (" +
          Times(l.printableWidthDots, l.printableLengthDots) + " dots printed, " +
          Times(l.paperInfoDots.width, l.paperInfoDots.length) +
          " in the paper information line), from " + Mm(l.left) +
          " right of the label's left edge and " + Mm(l.top) + " below its top edge");
  if (l.mediaType == kMediaWithMarks)
    row("marks:", Mm(l.mark) + " long, offset " + Mm(l.markOffset));
  const std::string edge = l.labelStart >= 0 ? Mm(l.labelStart, 2) + " after"
                                             : Mm(-l.labelStart, 2) + " before";
  row("print head:", Mm(l.headWidth, 2) + " (" + std::to_string(l.headDots) +
                         " dots); the label's left edge " + edge +
                         " its first dot, printing from dot " + std::to_string(l.printOffsetDots));
  row("energy rank:",
      declared.energyGiven ? std::to_string(declared.request.energyRank) : "the printer's default");
  if (const std::string sensor = SensorSettings(declared); !sensor.empty())
    row("sensor:", sensor);
  if (!recovered.exact)
    row("values:", "the nearest, since none give the format's files back exactly");
  return text;
}

}  // namespace

int RunShow(AdmRun& run) {
  const AdmContext& context = run.context;
  const ModelInventory& inventory = run.inventory;
  const std::string& name = run.Operand(0);
  const bool svg = run.Flag("--svg");
  const std::optional<std::size_t> at = FindFormatByName(inventory, name);
  if (!at) {
    AdmError("model " + context.modelDir + " has no label format \"" + PrintableName(name) + "\"");
    return kAdmFound;
  }
  const LabelFormat& format = inventory.formats[*at];
  std::string why;
  const std::optional<RecoveredFormat> recovered = RecoverFormat(inventory, format, &why);
  if (!recovered) {
    AdmError("label format \"" + PrintableName(name) + "\" (" + std::string(format.id) +
             "): " + why);
    return kAdmFound;
  }
  const std::string text = svg ? LabelPicture(std::string(format.name), std::string(format.id),
                                              LayoutOf(recovered->declared))
                               : Words(format, *recovered);
  fputs(text.c_str(), stdout);
  return kAdmOk;
}
