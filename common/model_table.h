// The printer models of the driver, found by model number in a program's invocation name. The
// label tool serves the label printers; the print settings tool serves those and two more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The models a lookup is among.
enum class ModelSet {
  kSettings,  // every model: the print settings tool's
  kLabels,    // the label printers: the label tool's
};

// The directory name of the first model of `set`, in the table's order, whose number the
// invocation name contains; empty when it contains none.
std::string FindModelDir(std::string_view invocationName, ModelSet set);

// Whether the model whose directory name is `modelDir` is a label printer, which has custom label
// formats.
bool IsLabelModel(std::string_view modelDir);

// The directory names of the models of `set`, in the table's order.
std::vector<std::string> ModelDirs(ModelSet set);

// "LM7100D" for a modelDir that holds "lm7100d"; empty when it holds no model directory name.
std::string ModelDisplayName(std::string_view modelDir);
