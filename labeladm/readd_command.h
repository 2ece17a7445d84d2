// The label tool's command line that adds a label format again after a repair had to remove it,
// quoted for the shell so that it can be pasted: the values geometry_search finds in what is left
// of the format, so that the command gives back every remaining line and what remains of the
// media command file byte for byte. A note after the command says where a value is the nearest
// one rather than the only one, and what nothing remaining gives (left out, as 0).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geometry_search.h"
#include "model_inventory.h"

// What is left of a format: each line as its file holds it, null for one that is gone or not the
// format's; the media command file, whatever is left of it.
struct RemainingLines {
  std::optional<std::string_view> paperInfo;
  std::optional<std::string_view> area;
  std::optional<std::string_view> dimension;
  const MediaFile* media = nullptr;
};

// "vnpapertoollpr_<model> -P <queue> -n <name> ...": `queue` empty writes QUEUE in its place;
// SORVANE_ROOT, when set, goes in front of it.
std::string ReaddCommand(const std::string& modelDir, const std::string& queue,
                         const std::string& id, const std::string& name,
                         const RemainingLines& remaining);

// The same command from the geometry that FindGeometry, proving it exact, found of what remains
// (none: the geometry is not known).
std::string ReaddCommandOf(const std::string& modelDir, const std::string& queue,
                           const std::string& name, const std::optional<FoundGeometry>& found);

// The word as one shell word: as it is when it holds only characters the shell leaves alone,
// else in single quotes.
std::string ShellWord(const std::string& word);
