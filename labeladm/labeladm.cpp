#include "labeladm.h"

#include <cstdio>
#include <cstdlib>

#include "adm_context.h"
#include "adm_options.h"
#include "apply_command.h"
#include "export_command.h"
#include "list_command.h"
#include "model_table.h"
#include "repair_commands.h"
#include "settings_command.h"
#include "show_command.h"

void AdmError(const std::string& message) {
  fflush(stdout);
  fprintf(stderr, "%s: %s\n", kAdmProgram, message.c_str());
}

int RunLabelAdm(const std::string& invocationName, const std::vector<std::string>& args) {
  AdmCommandLine line;
  std::string error;
  if (!ParseAdmCommandLine(invocationName, args, line, error)) {
    AdmError(error);
    fputs(AdmUsage(kAdmProgram).c_str(), stderr);
    return kAdmUsage;
  }
  if (line.help) {
    fputs(AdmUsage(kAdmProgram).c_str(), stdout);
    return kAdmOk;
  }
  // Every driver path starts at the install root, which SORVANE_ROOT names.
  if (!line.root.empty())
    setenv("SORVANE_ROOT", line.root.c_str(), 1);

  AdmContext context{line.modelDir, line.queue};
  if (line.command == "settings")
    return RunSettings(context, HasFlag(line, "--json"));
  if (!IsLabelModel(line.modelDir) && line.command != "apply" && line.command != "export") {
    AdmError(NoLabelFormats(line.modelDir));
    return kAdmUsage;
  }
  if (line.command == "list")
    return RunList(context, HasFlag(line, "--json"));
  if (line.command == "check")
    return RunCheck(context, HasFlag(line, "--json"));
  if (line.command == "repair")
    return RunRepair(context, HasFlag(line, "--dry-run"));
  if (line.command == "remove")
    return RunRemove(context, line.operands.front(), HasFlag(line, "--local"));
  if (line.command == "apply") {
    return RunApply(context, ApplyOptions{line.operands.front(), HasFlag(line, "--prune"),
                                          HasFlag(line, "--check"), HasFlag(line, "--json")});
  }
  if (line.command == "export")
    return RunExport(context, ValueOf(line, "--output"));
  if (line.command == "show")
    return RunShow(context, line.operands.front(), HasFlag(line, "--svg"));
  AdmError("the " + line.command + " command is not available");
  return kAdmUsage;
}
