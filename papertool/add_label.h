// Entering a new label format: it gets a custom label identifier that no entry of the
// function-definition file uses yet, the companion program adds it on the CUPS side, and the
// function-definition file, the paper information file, the imaging-area table and the
// paper-dimension table get its lines.
#pragma once

#include <string>

#include "label_request.h"
#include "new_label_id.h"

// 0 added; -1 a driver file cannot be read or rewritten (errno set, the file and reason in
// *err; the files before it keep the new format); -2 the companion program failed (no driver
// file touched; *err as RunCompanion leaves it).
int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock = LabelClockNow);
