// Entering a new label format: it gets a custom label identifier that no entry of the
// function-definition file uses yet, the companion program adds it on the CUPS side, and the
// function-definition file, the paper information file, the imaging-area table and the
// paper-dimension table get its lines. The lines are ready under their temporary names before
// the companion runs, so that a file that cannot take them stops the run with nothing changed.
#pragma once

#include <string>

#include "label_request.h"
#include "line_file.h"
#include "new_label_id.h"

struct PreparedAddition {
  std::string id;
  LineFileEdits edits;
  // Whether the function-definition file has a "[CustomTape]" line for the label entry to
  // follow; without one the format is added but the print settings tool cannot select it.
  bool selectable = false;
};

// The new identifier and the four files' new content, written and made durable beside them.
// False when a driver file cannot be read or its new content written (errno set, the file and
// reason in *err); nothing has changed then.
bool PrepareAddition(const LabelRequest& request, const LabelGeometry& geometry,
                     const LabelClock& clock, PreparedAddition* addition, std::string* err);

// Has the companion add the prepared format, then puts the four files in place. 0 added; -1 a
// driver file cannot be replaced (errno set, the file and reason in *err; the files before it
// keep the new format); -2 the companion program failed (no driver file touched; *err as
// RunCompanion leaves it).
int FinishAddition(const LabelRequest& request, const LabelGeometry& geometry,
                   PreparedAddition& addition, std::string* err);

// PrepareAddition, then FinishAddition: 0, -1 or -2 as there (-1 too when the preparation fails).
int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock = LabelClockNow);
