#include "new_label_id.h"

#include <cerrno>

#include "diagnostics.h"

namespace {

// Clock reads before giving up on finding an unused identifier; far more than a clock that
// moves needs, few enough to end quickly when it does not.
constexpr int kMaxClockReads = 100000;

}  // namespace

std::string NewLabelId(const LabelRequest& request, const std::set<std::string>& used,
                       const LabelClock& clock) {
  for (int read = 0; read < kMaxClockReads; ++read) {
    std::string id =
        MakeLabelId(request.labelName.size(), request.widthMm, request.lengthMm, clock());
    if (used.count(id) == 0)
      return id;
    VN_DEBUG("NewLabelId: %s is in use\n", id.c_str());
  }
  errno = EEXIST;
  return {};
}
