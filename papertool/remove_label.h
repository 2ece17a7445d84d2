// Taking a label format out of the system by its name: the companion program first, then every
// line that carries the format's identifier leaves the driver files, and settings lines that
// select it go back to the fixed media 90X1. The paper information file, which ties the name to
// the identifier, is rewritten last, so that a removal cut short can be finished by running it
// again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "label_request.h"
#include "line_file.h"

inline constexpr const char* kMediaSizeResetLine = "MediaSize=90X1\n";

// The rewrites that take the format out of the driver files, in the order they are made: the
// function-definition file drops the lines with `funcId` (its identifier there); the settings
// file resets the lines with `paperId` (its identifier in the paper information file) to
// kMediaSizeResetLine; the imaging-area, paper-dimension and paper information files drop them.
std::vector<std::pair<std::string, LineRule>> RemovalRewrites(const std::string& modelDir,
                                                              const std::string& funcId,
                                                              const std::string& paperId);

// 0 removed; 1 the name is in neither the function-definition nor the paper information file
// (no driver file touched); -1 a driver file cannot be read or rewritten (errno set, the file
// and reason in *err; the files before it stay rewritten); -2 the companion program failed (no
// driver file touched; *err as RunCompanion leaves it).
int RemoveLabel(LabelRequest request, LabelGeometry geometry, std::string* err);
