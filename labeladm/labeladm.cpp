#include "labeladm.h"

#include <cstdio>
#include <cstdlib>

#include "adm_context.h"
#include "adm_options.h"
#include "adm_run.h"

namespace {

// The name the tool was run as, e.g. "vnlabeladm_lm7100d", for the usage text.
std::string ProgramName(const std::string& invocationName) {
  const std::size_t slash = invocationName.rfind('/');
  const std::string name = slash == std::string::npos ? invocationName
                                                      : invocationName.substr(slash + 1);
  return name.empty() ? kAdmProgram : name;
}

}  // namespace

void AdmError(const std::string& message) {
  // Output is flushed first so that results already printed come before the message when both
  // streams share a terminal or file.
  fflush(stdout);
  fprintf(stderr, "%s: %s\n", kAdmProgram, message.c_str());
}

int RunLabelAdm(const std::string& invocationName, const std::vector<std::string>& args) {
  AdmCommandLine line;
  std::string error;
  const std::string program = ProgramName(invocationName);
  if (!ParseAdmCommandLine(args, &line, &error)) {
    AdmError(error);
    fputs(AdmUsage(program).c_str(), stderr);
    return kAdmUsage;
  }
  if (line.help) {
    fputs(AdmUsage(program).c_str(), stdout);
    return kAdmOk;
  }
  // A model that is none of the command's is a message of its own: the usage would not help.
  if (!PickAdmModel(invocationName, &line, &error)) {
    AdmError(error);
    return kAdmUsage;
  }
  // Every driver path starts at the install root, which SORVANE_ROOT names.
  if (!line.root.empty())
    setenv("SORVANE_ROOT", line.root.c_str(), 1);
  return RunAdmCommand(*line.entry, line);
}
