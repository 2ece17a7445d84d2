/*
 * Builds the whole usage text as one string and prints it in a single write. Only the name length
 * limit and the model's two names vary; the rest is fixed wording. Keeping the building apart from
 * the printing lets the text be had without any output.
 */
#include "usage.h"

#include <cstdio>

#include "model_table.h"

namespace {

constexpr const char* kRule = "===========================";

}  // namespace

std::string UsageText(const std::string& modelDir) {
  const std::string display = ModelDisplayName(modelDir);
  char usageLine[512];
  // Only the byte limit is formatted in, so the line stays well inside the 512 bytes; a longer
  // wording would be cut off, not overrun the buffer.
  snprintf(usageLine, sizeof usageLine,
           " Usage: vnpapertoollpr_xxxx -P LM-xxxx Printer Name [-n add a Label Format Name (<=%d "
           "bytes) -w Media Width(unit:mm) -h Media Height(unit:mm)]/[-d delete Label Format "
           "Name]\n",
           static_cast<int>(kMaxLabelNameBytes));
  std::string text;
  text += kRule;
  text += "\n";
  text +=
      " LPRng Paper Size Tool (v 1.0)\tAdds and removes custom label formats of the printer "
      "model\n";
  text += usageLine;
  text += " For example:\n";
  text +=
      " 1. Add a new Label Format with \"New Label Format\" name and 30mm width and 30mm length "
      "and 3mm label gap:\n";
  // The directory name completes the program name and the display name follows -P: for "lm7100d"
  // the example starts with vnpapertoollpr_lm7100d.
  text += "\t\"vnpapertoollpr_" + modelDir + " -P " + display +
          " -n Papar_Name -w 30 -h 30 -g 3.0 -b 3 -t 3 -r 1.5 -l 1.5 -e 11 -S [0/1/2] [-m 0.0 -o "
          "0.0]\" [enter]\n";
  text += "\tCase of S=0,1 then program not need (-m 0.0  -o 0.0).\n";
  text += "\t-P Printer Name, eg. " + modelDir + "\n";
  text += "\t-n New Label Name\n";
  text += "\t-w label width\n";
  text += "\t-h label length\n";
  text += "\t-g label spacing\n";
  text += "\t-b bottom margin\n";
  text += "\t-t top margin\n";
  text += "\t-r right margin\n";
  text += "\t-l left margin\n";
  text += "\t-e energyRank[optional]\n";
  text += "\t-S 0/1/2(0:Continuous Length Tape/1:Die-Cut Label/2:Media With Marks)\n";
  text += "\t-m mark\n";
  text += "\t-o mark offset\n";
  text += " 2. Remove the Label Format with \"New Label Format\" name:\n";
  // The second newline leaves a blank line before the closing rule.
  text += "\t\"vnpapertoollpr_" + modelDir + " -P " + display + " -d Papar_Name\" [enter]\n\n";
  text += kRule;
  text += "\n";
  return text;
}

void usage(LabelRequest request) {
  // fputs adds no newline of its own and takes the text literally, so a percent sign in a name
  // cannot act as a format.
  fputs(UsageText(request.modelDir).c_str(), stdout);
}
