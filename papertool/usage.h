// The usage text of the custom label format tool, with the model's directory and display names
// in its examples (both empty when the model is not known).
#pragma once

#include <string>

#include "label_request.h"

std::string UsageText(const std::string& modelDir);

// Prints the usage text on standard output.
void usage(LabelRequest request);
