#include "companion_args.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Takes the text only if all of it is a decimal number that fits an int; on failure `value` keeps
// what it had.
bool ParseInt(const std::string& text, int& value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // A long can be wider than an int, so 99999999999 may parse without an error and has to be
  // stopped by the range test.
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
  // strtod reads "nan" and "inf" as numbers; isfinite refuses them, as they are no use as a
  // length.
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

std::string TwoDecimals(double value) {
  // The largest double has 309 digits before the point; with sign, point, decimals and terminator
  // that is 314 bytes.
  char text[512];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::vector<std::string> CompanionArgs(const CompanionCall& call) {
  const LabelRequest& request = call.request;
  const LabelGeometry& geometry = call.geometry;
  const std::string show = call.show ? "1" : "0";
  if (call.action == CompanionAction::kRemove)
    return {"-P", request.printerName, "-d", request.labelName, "-show", show};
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
          "-specid", call.id,
          "-show",   show};
}

bool ParseCompanionArgs(const std::vector<std::string>& args, CompanionCall& call,
                        std::string* err) {
  LabelRequest& request = call.request;
  LabelGeometry& geometry = call.geometry;
  bool haveRemove = false, haveAdd = false, haveWidth = false, haveLength = false, haveId = false;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      *err = "option " + option + " needs a value";
      return false;
    }
    const std::string& value = args[i + 1];
    struct Real {
      const char* option;
      double* target;
    };
    const Real reals[] = {{"-l", &geometry.leftMargin},  {"-t", &geometry.topMargin},
                          {"-r", &geometry.rightMargin}, {"-b", &geometry.bottomMargin},
                          {"-g", &geometry.gap},         {"-m", &geometry.mark},
                          {"-o", &geometry.markOffset}};
    bool ok = true;
    bool known = true;
    if (option == "-P") {
      request.printerName = value;
    } else if (option == "-d" || option == "-n") {
      (option == "-d" ? haveRemove : haveAdd) = true;
      request.labelName = value;
    } else if (option == "-w") {
      ok = haveWidth = ParseInt(value, request.widthMm);
    } else if (option == "-h") {
      ok = haveLength = ParseInt(value, request.lengthMm);
    } else if (option == "-S") {
      ok = ParseInt(value, request.mediaType);
    } else if (option == "-specid") {
      call.id = value;
      haveId = true;
    } else if (option == "-show") {
      int show = 0;
      ok = ParseInt(value, show) && (show == 0 || show == 1);
      call.show = show == 1;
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
      *err = "unknown option " + option;
      return false;
    }
    if (!ok) {
      *err = "bad value \"" + value + "\" for " + option;
      return false;
    }
  }
  if (request.printerName.empty()) {
    *err = "no queue given (-P)";
    return false;
  }
  if (haveRemove == haveAdd) {
    *err = "give either -d or -n";
    return false;
  }
  call.action = haveAdd ? CompanionAction::kAdd : CompanionAction::kRemove;
  if (haveAdd && !(haveWidth && haveLength && haveId)) {
    *err = "-n needs -w, -h and -specid";
    return false;
  }
  return true;
}

// Width and length are copied unrounded, since the command line carries the request's whole
// millimetres instead.
LabelGeometry CompanionGeometry(const LabelGeometry& geometry) {
  LabelGeometry received = geometry;
  for (double* value :
       {&received.leftMargin, &received.topMargin, &received.rightMargin, &received.bottomMargin,
        &received.gap, &received.mark, &received.markOffset})
    ParseReal(TwoDecimals(*value), *value);
  return received;
}
