// A label format's lines in the driver files, written and read. The label tool adds four: the
// label entry "<id>/<name>" of the function-definition file, the paper information line
// "<id>/<name>:\t<dots>\t<dots>", and the lines "<id>:\t<points>..." of the imaging-area and
// paper-dimension tables. vnlabeladm's strict reading of a driver line says what is wrong with a
// line that does not have its form; the label entry in it is read as label_entry.h says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "label_request.h"

// The function-definition file's section line that the label entries follow.
inline constexpr const char* kCustomTapeSection = "[CustomTape]";

// The printable width and length in dots that the paper information line carries: the whole
// millimetres of width and length less the margins.
struct PrintableDots {
  int width = 0;
  int length = 0;
};
PrintableDots PaperInfoDots(const LabelRequest& request, const LabelGeometry& geometry);

// The lines the format adds to the driver files.
std::string LabelEntryLine(const std::string& id, const LabelRequest& request);
std::string PaperInfoLine(const std::string& id, const LabelRequest& request,
                          const LabelGeometry& geometry);
// The paper information line of a name with these dots.
std::string PaperInfoLine(const std::string& id, const std::string& name, PrintableDots dots);
std::string ImagingAreaLine(const std::string& id, const LabelGeometry& geometry);
// The numbers of those two lines, in points before their rounding to two decimals: the left
// and top margins and where the printable area ends across and down; the width and length.
std::array<double, 4> ImagingAreaPoints(const LabelGeometry& geometry);
std::array<double, 2> PaperDimensionPoints(const LabelGeometry& geometry);
std::string PaperDimensionLine(const std::string& id, const LabelGeometry& geometry);

// The strict reading: the form of the line a file holds.
enum class LineForm : std::uint8_t {
  kLabelEntry,  // function-definition file
  kPaperInfo,   // paper information file
  kTable,       // imaging-area and paper-dimension tables
};

// Why a line that carries an identifier does not have the form of its file.
enum class LineFault : std::uint8_t {
  kNone,
  kNoIdentifier,  // "VnL" not followed by twelve hexadecimal digits
  kNoSeparator,   // no '/' (or for a table ':') right after the identifier
  kNameLength,    // the identifier's name-length field does not delimit the name
};

// A line that carries an identifier: at its first "VnL". The views are into the text the line
// was read from, which must outlive it; `name` is set for the two forms that carry the name.
struct TaggedLine {
  std::string_view id;
  std::string_view name;
  std::string_view numberText;  // the text after the ':' of a table or paper information line
  std::uint32_t line = 0;       // index into the file's lines; the line number is one more
  LineForm form = LineForm::kTable;
  LineFault fault = LineFault::kNone;
};

// The line at `index` whose text (up to its newline or a NUL byte) is `text`; none when it holds
// no "VnL".
std::optional<TaggedLine> ParseDriverLine(LineForm form, std::size_t index, std::string_view text);

// Why the line is malformed, in words; empty when it is well formed.
std::string LineProblem(const TaggedLine& line);

// The blank- or tab-separated numbers of the line's `numberText`, up to the first that is none.
std::vector<double> TableNumbers(const TaggedLine& line);
