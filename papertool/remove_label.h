// Taking a label format out of the system by its name: the rewrites of removal_rewrites.h with
// the identifiers the name has, made ready, then the companion program, then the rewrites put in
// place.
#pragma once

#include <string>

#include "label_request.h"

// 0 removed; 1 the name is in neither the function-definition nor the paper information file
// (no driver file touched); -1 a driver file cannot be read or rewritten (errno set, the file
// and reason in *err; nothing changed when found before the companion ran); -2 the companion
// program failed (no driver file touched; *err as RunCompanion leaves it).
int RemoveLabel(LabelRequest request, LabelGeometry geometry, std::string* err);
