// How a label format leaves the driver files: the lines whose identifier is its identifier go
// (a label entry, a paper information or table line; another format's line whose name holds the
// identifier stays), and settings lines whose value is its identifier go back to a fixed media
// size. The paper information file, which ties the name to the identifier, is rewritten last, so
// that a removal cut short can be finished by running it again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "line_file.h"
#include "media_sizes.h"

// The settings line a selection of a removed format becomes (media_sizes.h says why it is not the
// size the print settings tool falls back to).
inline const std::string kMediaSizeResetLine = std::string("MediaSize=") + kRemovedFormatMediaSize +
                                               "\n";

// The rewrites that take the format out of the driver files, in the order they are made: the
// function-definition file drops the lines of `funcId` (its identifier there); the settings
// file replaces the selections of `paperId` (its identifier in the paper information file) by
// `selection`, the reset line unless a format that replaces this one takes the selection over;
// the imaging-area, paper-dimension and paper information files drop the lines of `paperId`.
std::vector<std::pair<std::string, LineRule>> RemovalRewrites(
    const std::string& modelDir, const std::string& funcId, const std::string& paperId,
    const std::string& selection = kMediaSizeResetLine);
