// Where a model's label formats disagree, and what repairs it. One walk over the inventory
// (and the queue's PPD, when the queue is included) gives both the problems that `check`
// reports and the change set, with one line per fix, that `repair` carries out, so that the
// two never drift apart.
//
// A label entry of the function-definition file is a format. It is complete when it has one
// paper information line with its identifier and name, one imaging-area line, one
// paper-dimension line, a good media command file and, with a queue, its page size as the
// companion program writes it. Repair never touches a complete format. An incomplete one is
// restored where the remaining lines give the missing one exactly (recovered_geometry.h):
// the label entry from the paper information line, the paper information line from the size
// tables and the media command file, the page size from the size tables. Otherwise it is
// removed everywhere, as the label tool removes a format.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "change_set.h"
#include "model_inventory.h"
#include "queue_ppd.h"

enum class ProblemKind {
  kMalformedLine,
  kMissingLine,
  kWrongName,
  kDuplicateLine,
  kDuplicateId,
  kDuplicateName,
  kOrphanLine,
  kMissingMediaFile,
  kBadMediaFile,
  kOrphanMediaFile,
  kDanglingSelection,
  kTemporaryFile,
  kQueueMissing,
  kQueueDiffers,
  kQueueUnknown,
};

// "malformed-line", "missing-line", ...: the names check --json uses.
const char* ProblemKindName(ProblemKind kind);

struct Problem {
  ProblemKind kind;
  std::string place;     // a file's path, or "queue Q"
  std::size_t line = 0;  // 1-based; 0 when the problem is not on one line
  std::string id;
  std::string name;
  std::string message;
};

struct Diagnosis {
  std::vector<Problem> problems;
  std::vector<std::string> fixes;  // one line per fix, in the order they are made
  ChangeSet changes;
  std::string error;  // a fix that cannot be made (the PPD refuses a page size)
};

// `queue` null leaves the CUPS side out; otherwise its text receives the PPD's fixes.
Diagnosis Diagnose(const ModelInventory& inventory, QueuePpd* queue);

// "<place>:<line>: <message> [<kind>]", the line left out when there is none.
std::string DescribeProblem(const Problem& problem);
