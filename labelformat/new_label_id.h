// The custom label identifier a new label format gets: its name length, width and length, and
// the moment it is added, read again from the clock until the identifier is one not yet in use.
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
