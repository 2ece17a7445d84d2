// Where a model's label formats disagree, and what repairs it. One walk over the inventory
// (and the queue's PPD, when the queue is included) gives both the problems that `check`
// reports and the change set, with one line per fix, that `repair` carries out, so that the
// two never drift apart.
//
// A label entry of the function-definition file is a format. It is complete in the driver files
// when it has one paper information line with its identifier and name, one imaging-area line,
// one paper-dimension line and a good media command file of its size. Repair never touches a
// complete format, whatever the queue says: the queue's page size is derived from the driver
// files and put back from them (recovered_geometry.h), exactly where the lines pin it and
// otherwise the nearest, and one that cannot be put back is reported and leaves the format
// alone. An incomplete format is restored from what its files still pin (geometry_search.h): a
// lost imaging-area or paper-dimension line from the other lines, the identifier and the media
// command file; a media command file that is missing, cut short or of another size from the
// lines and those of its fields that survive and agree; the label entry from the paper
// information line; the paper information line, or its name, from the rest. Only a format whose
// size is not known is removed everywhere, as the label tool removes a format, and the fix line
// carries the label tool's command line that adds it again (readd_command.h). Each problem of a
// format says which of the three repair does.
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
  // What repair does to it where that is the format's fate: "restore", "rebuild" or "remove";
  // empty where the fix line alone says.
  std::string repair;
  // Where a removal takes the settings file's selection of the format ("MediaSize=90X1").
  std::string selectionAfter;
};

struct Diagnosis {
  std::vector<Problem> problems;
  // One per fix, in the order they are made: a line, and for a removed format a second line,
  // indented, with the label tool's command that adds it again.
  std::vector<std::string> fixes;
  ChangeSet changes;
  // Page sizes that cannot be put back (a name the PPD's character set cannot hold, a PPD that
  // refuses the entries), one message each; their formats stay in the driver files.
  std::vector<std::string> notRestored;
  // Lines of the size tables and the paper information file that no reader takes for anything
  // ("<path>:<line>: ..."), and label page sizes of the queue that IPP clients cannot tell from
  // another page size (ipp_media_sizes.h): no problems, which check names all the same.
  std::vector<std::string> warnings;
};

// `queue` null leaves the CUPS side out; otherwise its text receives the PPD's fixes.
Diagnosis Diagnose(const ModelInventory& inventory, QueuePpd* queue);

// "<place>:<line>: <message> [<kind>]", the line left out when there is none, and what repair
// does to it where the problem says.
std::string DescribeProblem(const Problem& problem);
