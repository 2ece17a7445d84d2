#include "companion_args.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool ParseInt(const std::string& text, int& value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseReal(const std::string& text, double& value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

std::string TwoDecimals(double value) {
  char text[512];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::vector<std::string> RemoveCompanionArgs(const LabelRequest& request) {
  return {"-P", request.printerName, "-d", request.labelName, "-show", "1"};
}

std::vector<std::string> AddCompanionArgs(const LabelRequest& request,
                                          const LabelGeometry& geometry, const std::string& id) {
  return {"-P",      request.printerName,
          "-n",      request.labelName,
          "-w",      std::to_string(request.widthMm),
          "-h",      std::to_string(request.lengthMm),
          "-l",      TwoDecimals(geometry.leftMargin),
          "-t",      TwoDecimals(geometry.topMargin),
          "-r",      TwoDecimals(geometry.rightMargin),
          "-b",      TwoDecimals(geometry.bottomMargin),
          "-g",      TwoDecimals(geometry.gap),
          "-S",      std::to_string(request.mediaType),
          "-m",      TwoDecimals(geometry.mark),
          "-o",      TwoDecimals(geometry.markOffset),
          "-specid", id,
          "-show",   "1"};
}

bool ParseCompanionArgs(const std::vector<std::string>& args, CompanionOptions& options,
                        std::string& error) {
  bool haveRemove = false, haveAdd = false, haveWidth = false, haveLength = false, haveId = false;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      error = "option " + option + " needs a value";
      return false;
    }
    const std::string& value = args[i + 1];
    struct Real {
      const char* option;
      double* target;
    };
    const Real reals[] = {{"-l", &options.label.leftMm},  {"-t", &options.label.topMm},
                          {"-r", &options.label.rightMm}, {"-b", &options.label.bottomMm},
                          {"-g", &options.gapMm},         {"-m", &options.markMm},
                          {"-o", &options.markOffsetMm}};
    bool ok = true;
    bool known = true;
    if (option == "-P") {
      options.queue = value;
    } else if (option == "-d" || option == "-n") {
      (option == "-d" ? haveRemove : haveAdd) = true;
      options.label.name = value;
    } else if (option == "-w") {
      ok = haveWidth = ParseInt(value, options.label.widthMm);
    } else if (option == "-h") {
      ok = haveLength = ParseInt(value, options.label.lengthMm);
    } else if (option == "-S") {
      ok = ParseInt(value, options.mediaType);
    } else if (option == "-specid") {
      options.label.id = value;
      haveId = true;
    } else if (option == "-show") {
      int show = 0;
      ok = ParseInt(value, show) && (show == 0 || show == 1);
      options.show = show == 1;
    } else {
      known = false;
      for (const Real& real : reals) {
        if (option == real.option) {
          known = true;
          ok = ParseReal(value, *real.target);
        }
      }
    }
    if (!known) {
      error = "unknown option " + option;
      return false;
    }
    if (!ok) {
      error = "bad value \"" + value + "\" for " + option;
      return false;
    }
  }
  if (options.queue.empty()) {
    error = "no queue given (-P)";
    return false;
  }
  if (haveRemove == haveAdd) {
    error = "give either -d or -n";
    return false;
  }
  options.action = haveAdd ? CompanionAction::kAdd : CompanionAction::kRemove;
  if (haveAdd && !(haveWidth && haveLength && haveId)) {
    error = "-n needs -w, -h and -specid";
    return false;
  }
  return true;
}
