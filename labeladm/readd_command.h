// The label tool's command line that adds a label format again after a repair had to remove it,
// with as much of its geometry as its remaining lines and media command file give, quoted for
// the shell so that it can be pasted:
// - width and length from the paper-dimension line (two decimals), else the whole millimetres
//   of the media command file, else those of the identifier;
// - the margins from the imaging-area and paper-dimension lines (two decimals), else from the
//   media command file's dots, to the nearest dot;
// - gap, media type, mark, mark offset, energy and the sensor settings from the media command
//   file only.
// What nothing gives is left out and named in a comment after the command.
#pragma once

#include <string>

#include "model_inventory.h"

// What is left of a format; null for a line or file that is gone or does not belong to it.
struct RemainingLines {
  const TaggedLine* area = nullptr;
  const TaggedLine* dimension = nullptr;
  const MediaFile* media = nullptr;  // a good one of the format's size
};

// "vnpapertoollpr_<model> -P <queue> -n <name> ...": `queue` empty writes QUEUE in its place;
// SORVANE_ROOT, when set, goes in front of it.
std::string ReaddCommand(const std::string& modelDir, const std::string& queue,
                         const std::string& id, const std::string& name,
                         const RemainingLines& remaining);

// The word as one shell word: as it is when it holds only characters the shell leaves alone,
// else in single quotes.
std::string ShellWord(const std::string& word);
