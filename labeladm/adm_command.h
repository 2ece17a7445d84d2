// The commands of vnlabeladm, one row each: the words it takes, what the runner (adm_run.h)
// prepares before it starts, a line saying what it does, and its function. The command line's
// syntax, the usage text and the completion's words all come from this table, so a new command
// is one more row in adm_commands.cpp and a file of its own holding its function.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model_table.h"

struct AdmRun;

// What the runner prepares for a command, before its function starts.
enum AdmNeed : unsigned {
  kNeedsInventory = 1u << 0,  // the model's files, read
  kNeedsLock = 1u << 1,       // those read under the model's lock, held to the run's end
  kNeedsQueue = 1u << 2,      // the queue's PPD, fetched when --queue names a queue
  // The format file that the first operand names, read before the model is touched, so that a
  // bad file is refused without waiting for the lock or the server.
  kNeedsDocument = 1u << 3,
};

// A flag, or an option with a value when `value` names it ("--output FILE").
struct AdmOption {
  const char* name;
  const char* value = nullptr;
  // Needs that the option takes away: a dry run only reads, as a listing does, and takes no
  // lock; a local removal leaves the queue alone.
  unsigned drops = 0;
};

struct AdmCommand {
  const char* name;
  const char* operands;  // as the synopsis names them, e.g. "NAME"; "" for none
  std::size_t minOperands;
  std::size_t maxOperands;
  std::vector<AdmOption> options;
  unsigned needs;       // AdmNeed values
  const char* summary;  // what it does, in one line of --help
  int (*run)(AdmRun& run);
  ModelSet models = ModelSet::kLabels;  // the models it works on
};

// Every command, in the order of the usage text.
const std::vector<AdmCommand>& AdmCommands();

// The row named `name`, else null.
const AdmCommand* FindAdmCommand(const std::string& name);
