// The table of vnlabeladm's commands. Each function lives in the file named after its command.
#include "adm_command.h"

int RunList(AdmRun& run);
int RunCheck(AdmRun& run);
int RunRepair(AdmRun& run);
int RunRemove(AdmRun& run);
int RunApply(AdmRun& run);
int RunExport(AdmRun& run);
int RunShow(AdmRun& run);
int RunSettings(AdmRun& run);

// One row a command, laid out as a table reads rather than as the formatter would have it.
// clang-format off
const std::vector<AdmCommand>& AdmCommands() {
  static const std::vector<AdmCommand> commands = {
      // name, operands (as the synopsis names them, at least, at most), options, needs,
      // summary, function
      {"list", "", 0, 0, {{"--json"}}, kNeedsInventory | kNeedsQueue,
       "every label format in file order, as a table or as JSON", RunList},
      {"check", "", 0, 0, {{"--json"}}, kNeedsInventory | kNeedsQueue,
       "where the driver files and the queue disagree", RunCheck},
      {"repair", "", 0, 0, {{"--dry-run", nullptr, kNeedsLock}},
       kNeedsInventory | kNeedsLock | kNeedsQueue,
       "makes the disagreements that check finds agree", RunRepair},
      {"remove", "NAME", 1, 1, {{"--local", nullptr, kNeedsQueue}},
       kNeedsInventory | kNeedsLock | kNeedsQueue,
       "removes a label format everywhere", RunRemove},
      {"apply", "FILE", 1, 1, {{"--prune"}, {"--check"}, {"--json"}},
       kNeedsDocument | kNeedsInventory | kNeedsLock | kNeedsQueue,
       "makes the label formats and settings what a document declares", RunApply,
       ModelSet::kSettings},
      {"export", "", 0, 0, {{"--output", "FILE"}}, kNeedsInventory,
       "writes the label formats and settings as a document", RunExport, ModelSet::kSettings},
      {"show", "NAME", 1, 1, {{"--svg"}}, kNeedsInventory,
       "one label format's geometry, in words or as a drawing", RunShow},
      {"settings", "", 0, 0, {{"--json"}}, 0,
       "the print settings, each with what the model allows", RunSettings, ModelSet::kSettings},
  };
  return commands;
}
// clang-format on

const AdmCommand* FindAdmCommand(const std::string& name) {
  for (const AdmCommand& entry : AdmCommands()) {
    if (name == entry.name)
      return &entry;
  }
  return nullptr;
}
