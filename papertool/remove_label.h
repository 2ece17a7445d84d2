// Taking a label format out of the system by its name: the companion program first, then every
// line that carries the format's identifier leaves the driver files, and settings lines that
// select it go back to the fixed media 90X1. The paper information file, which ties the name to
// the identifier, is rewritten last, so that a removal cut short can be finished by running it
// again.
#pragma once

#include <string>

#include "label_request.h"

inline constexpr const char* kMediaSizeResetLine = "MediaSize=90X1\n";

// 0 removed; 1 the name is in neither the function-definition nor the paper information file
// (no driver file touched); -1 a driver file cannot be read or rewritten (errno set, the file
// and reason in *err; the files before it stay rewritten); -2 the companion program failed (no
// driver file touched; *err as RunCompanion leaves it).
int RemoveLabel(LabelRequest request, LabelGeometry geometry, std::string* err);
