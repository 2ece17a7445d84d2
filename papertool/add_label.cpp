#include "add_label.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "companion.h"
#include "diagnostics.h"
#include "driver_paths.h"
#include "label_lookup.h"
#include "line_file.h"

namespace {

// Clock reads before giving up on finding an unused identifier; far more than a clock that
// moves needs, few enough to end quickly when it does not.
constexpr int kMaxClockReads = 100000;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int needed = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
  if (needed > 0)
    vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Millimetres as whole printer dots, truncated.
int Dots(double mm) {
  double dots = mm / 25.4 * 203;
  if (std::isnan(dots))
    return 0;
  if (dots >= std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (dots <= std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(dots);
}

double Points(double mm) {
  return mm / 25.4 * 72;
}

}  // namespace

std::string NewLabelId(const LabelRequest& request, const std::set<std::string>& used,
                       const LabelClock& clock) {
  for (int read = 0; read < kMaxClockReads; ++read) {
    std::string id =
        MakeLabelId(request.labelName.size(), request.widthMm, request.lengthMm, clock());
    if (used.count(id) == 0)
      return id;
    VN_DEBUG("NewLabelId: %s is in use\n", id.c_str());
  }
  errno = EEXIST;
  return {};
}

std::string LabelEntryLine(const std::string& id, const LabelRequest& request) {
  return id + "/" + request.labelName + "\n";
}

PrintableDots PaperInfoDots(const LabelRequest& request, const LabelGeometry& geometry) {
  return {Dots(request.widthMm - (geometry.leftMargin + geometry.rightMargin)),
          Dots(request.lengthMm - (geometry.topMargin + geometry.bottomMargin))};
}

std::string PaperInfoLine(const std::string& id, const LabelRequest& request,
                          const LabelGeometry& geometry) {
  return PaperInfoLine(id, request.labelName, PaperInfoDots(request, geometry));
}

std::string PaperInfoLine(const std::string& id, const std::string& name, PrintableDots dots) {
  return Format("%s/%s:\t%d\t%d\n", id.c_str(), name.c_str(), dots.width, dots.length);
}

std::string ImagingAreaLine(const std::string& id, const LabelGeometry& geometry) {
  return Format("%s:\t%.2f\t%.2f\t%.2f\t%.2f\n", id.c_str(), Points(geometry.leftMargin),
                Points(geometry.topMargin), Points(geometry.width - geometry.rightMargin),
                Points(geometry.length - geometry.bottomMargin));
}

std::string PaperDimensionLine(const std::string& id, const LabelGeometry& geometry) {
  return Format("%s:\t%.2f\t%.2f\n", id.c_str(), Points(geometry.width), Points(geometry.length));
}

int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock) {
  VnPrint("paper_size_tool", "AddLabel");
  const std::string funcPath = FuncFilePath(request.modelDir);
  // Only identifiers with the request's name length, width and length can equal the new one,
  // so only those are kept: a file of 100,000 formats then costs one pass and little memory.
  const std::string prefix =
      MakeLabelId(request.labelName.size(), request.widthMm, request.lengthMm, LabelTime{})
          .substr(0, kLabelIdSizeFieldsEnd);
  std::set<std::string> used;
  if (!CollectLabelIds(funcPath, prefix, used, err))
    return -1;
  const std::string id = NewLabelId(request, used, clock);
  if (id.empty()) {
    FileError(funcPath, err);
    return -1;
  }

  if (!RunCompanion(CompanionPath(request.modelDir), AddCompanionArgs(request, geometry, id), err))
    return -2;
  if (!rewrite_line_file(
          funcPath, InsertAfterLinesWith("[CustomTape]", LabelEntryLine(id, request)), {}, err))
    return -1;
  if (!rewrite_line_file(PaperInfoPath(request.modelDir), KeepEveryLine(),
                         PaperInfoLine(id, request, geometry), err))
    return -1;
  if (!rewrite_line_file(ImagingAreaPath(request.modelDir), KeepEveryLine(),
                         ImagingAreaLine(id, geometry), err))
    return -1;
  if (!rewrite_line_file(PaperDimensionPath(request.modelDir), KeepEveryLine(),
                         PaperDimensionLine(id, geometry), err))
    return -1;
  return 0;
}
