// Entering a new label format: it gets a custom label identifier that no entry of the
// function-definition file uses yet, the companion program adds it on the CUPS side, and the
// function-definition file, the paper information file, the imaging-area table and the
// paper-dimension table get its lines.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "label_id.h"
#include "label_request.h"

using LabelClock = std::function<LabelTime()>;

// An identifier for the request that is not in `used`, reading the clock again after each
// clash. Empty (errno EEXIST) when the clock gives nothing new after many reads.
std::string NewLabelId(const LabelRequest& request, const std::set<std::string>& used,
                       const LabelClock& clock);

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
std::string PaperDimensionLine(const std::string& id, const LabelGeometry& geometry);

// 0 added; -1 a driver file cannot be read or rewritten (errno set, the file and reason in
// *err; the files before it keep the new format); -2 the companion program failed (no driver
// file touched; *err as RunCompanion leaves it).
int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock = LabelClockNow);
