/*
 * Draws a label layout as SVG text. LabelPicture first fixes the horizontal and vertical origins
 * from the layout, then adds shapes and texts to one Svg object, and Document wraps them in a page
 * of the computed size. SVG paints in document order, so the order of the calls decides what
 * covers what: outlines, then label, printable area and mark.
 */
#include "label_picture.h"

#include <algorithm>
#include <cstdio>

#include "format_file.h"
#include "recovered_geometry.h"
#include "utf8_text.h"

namespace {

constexpr double kFont = 3;       // text height
// The same room is kept at the left and the right end of the drawing, so a longer text beside the
// label needs a larger value here.
constexpr double kTextRoom = 26;  // beside the label for the margins' texts
constexpr double kHeadTop = 14;   // the head bar, below the title and its caption
constexpr double kHeadBar = 4;
constexpr double kLabelTop = 24;  // the first label's top edge
constexpr double kMarkWidth = 2.5;
constexpr double kOutline = 0.2;

// A coordinate or size in the drawing.
std::string N(double mm) {
  return MillimetreText(mm, 3);
}

class Svg {
 public:
  // `fill` and `extra` go into the markup unescaped, so they must be fixed strings; text from a
  // format goes through Text or Document, which escape it.
  void Rect(double x, double y, double w, double h, const char* fill, const char* extra = "") {
    body_ += "  <rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" +
             N(h) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
  }
  void Line(double x1, double y1, double x2, double y2) {
    body_ += "  <line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" +
             N(y2) + "\" stroke=\"#333333\" stroke-width=\"0.2\" stroke-dasharray=\"1 1\"/>\n";
  }
  // `anchor`: start, middle or end.
  void Text(double x, double y, const std::string& text, const char* anchor = "start") {
    body_ += "  <text x=\"" + N(x) + "\" y=\"" + N(y) + "\" text-anchor=\"" + anchor + "\">" +
             XmlText(text) + "</text>\n";
  }
  std::string Document(const std::string& title, double width, double height) const {
    // The viewBox repeats the width and height given in mm, which makes one drawing unit one
    // millimetre. The white background comes before the body, or it would cover it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           N(width) + "mm\" height=\"" + N(height) + "mm\" viewBox=\"0 0 " + N(width) + " " +
           N(height) + "\" font-family=\"sans-serif\" font-size=\"" + N(kFont) + "\">\n  <title>" +
           XmlText(title) + "</title>\n" + "  <rect width=\"" + N(width) + "\" height=\"" +
           N(height) + "\" fill=\"#ffffff\"/>\n" + body_ + "</svg>\n";
  }

 private:
  std::string body_;
};

std::string Mm(double mm) {
  return MillimetreText(mm, 3) + " mm";
}

}  // namespace

std::string XmlText(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // NextCodePoint moves `pos` past the character it reads, so start to pos are that character's
    // bytes.
    const long cp = NextCodePoint(text, pos);
    if (cp < 0 || (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE ||
        cp == 0xFFFF) {
      out += "\xEF\xBF\xBD";
      // At least one byte is passed even if the decoder did not move, so the loop ends on
      // malformed text.
      pos = std::max(pos, start + 1);
      continue;
    }
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // The original bytes are copied as they stand, without encoding the code point again.
        out.append(text, start, pos - start);
    }
  }
  return out;
}

std::string LabelPicture(const std::string& name, const std::string& id, const LabelLayout& l) {
  // Whichever of head and label begins further left is placed at kTextRoom. With labelStart -3 the
  // head is at 29 and the label at 26; with labelStart 5 they are at 26 and 31.
  const double headX = kTextRoom + std::max(0.0, -l.labelStart);
  const double x = headX + l.labelStart;  // the label's left edge
  const double width = std::max(headX + l.headWidth, x + l.width) + kTextRoom;
  const double next = kLabelTop + l.pitch;  // the next label's top edge
  // A die-cut label 100 long with a gap of 3 puts the next one at 24 + 103 = 127 and gives a
  // height of 127 + 100 + 6 = 233.
  const double height = next + l.length + kFont * 2;
  const bool tape = l.mediaType == kContinuousTape;
  Svg svg;

  svg.Text(2, 6,
           name + " (" + id + "): " + MillimetreText(l.width, 3) + " x " + Mm(l.length) + ", " +
               MediaTypeName(l.mediaType));
  svg.Text(headX, kHeadTop - 1.5,
           "print head " + MillimetreText(l.headWidth) + " mm (" + std::to_string(l.headDots) +
               " dots), printing from dot " + std::to_string(l.printOffsetDots));
  svg.Rect(headX, kHeadTop, l.headWidth, kHeadBar, "#4d5d6e");
  svg.Line(headX + l.printStart, kHeadTop + kHeadBar, headX + l.printStart, kLabelTop);

  struct Fills {
    double top;
    const char* label;
    const char* printable;
  };
  const Fills labels[] = {{kLabelTop, "#fdf1c7", "#4a90d9"}, {next, "#f3ecdc", "#b9d3ee"}};
  // The outlines lie outside the labels and under them, so that each fill reaches its label's
  // edges.
  for (const Fills& f : labels)
    svg.Rect(x - kOutline, f.top - kOutline, l.width + 2 * kOutline, l.length + 2 * kOutline,
             "#333333");
  // Fills need a loop of their own: without a gap, the next label's outline would otherwise cover
  // the last 0.2 mm of the first label.
  for (const Fills& f : labels) {
    svg.Rect(x, f.top, l.width, l.length, f.label);
    svg.Rect(x + l.left, f.top + l.top, l.printableWidth, l.printableLength, f.printable);
    if (l.mark > 0)
      svg.Rect(x + l.width, f.top + l.markOffset, kMarkWidth, l.mark, "#a0282d");
  }
  // Where tape is cut, or marked media ends a label without a gap.
  if (l.gap <= 0)
    svg.Line(x - 2, next, x + l.width + 2, next);

  // The margins' sizes beside the first label, at the height of each.
  svg.Text(x - 2, kLabelTop + kFont, "top " + Mm(l.top), "end");
  // A text's y is its baseline, so half the font height is added to bring the text near the middle
  // of the edge.
  svg.Text(x - 2, kLabelTop + l.length / 2 + kFont / 2, "left " + Mm(l.left), "end");
  svg.Text(x - 2, kLabelTop + l.length, "bottom " + Mm(l.bottom), "end");
  // The texts at the right start beyond the mark when there is one, so the two do not overlap.
  const double beside = x + l.width + (l.mark > 0 ? kMarkWidth : 0) + 2;
  svg.Text(beside, kLabelTop + l.length / 2 + kFont / 2, "right " + Mm(l.right));
  if (l.mark > 0)
    svg.Text(beside, kLabelTop + l.markOffset + kFont,
             "mark " + Mm(l.mark) + " at " + Mm(l.markOffset));
  if (l.gap > 0)
    svg.Text(beside, kLabelTop + l.length + l.gap / 2 + kFont / 2, "gap " + Mm(l.gap));
  if (tape)
    svg.Text(beside, next + kFont / 2, "next " + Mm(l.length));
  return svg.Document(name, width, height);
}
