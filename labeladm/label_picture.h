// The drawing of a label format as a standalone SVG 1.1 file (no scripts, no style sheets, no
// external references), at true proportions with millimetres as its unit: the print head with
// where printing starts on it, the label and the next one across the gap (or the next length of
// tape), the printable area of each, the four margins with their sizes, and the marks of marked
// media beside the label's right edge. Each area has a fill colour that nothing else in the
// drawing uses, so that a picture rendered from it shows where each one is: the label #fdf1c7,
// its printable area #4a90d9, the next label #f3ecdc with #b9d3ee, the head #4d5d6e, a mark
// #a0282d (none of them a grey that the edges of the black text could take).
#pragma once

#include <string>

#include "label_layout.h"

std::string LabelPicture(const std::string& name, const std::string& id, const LabelLayout& layout);

// The text as XML character data or an attribute value: markup characters escaped, and bytes
// that are not well-formed UTF-8 or not allowed in XML replaced by U+FFFD.
std::string XmlText(const std::string& text);
