// `vnlabeladm apply FILE`: makes the model's label formats (and, with a queue, the queue's page
// sizes) what the format file declares, in one locked run that replaces each driver file at most
// once and sends the queue's PPD back at most once. Formats already in place are left alone; one
// whose driver files are in place but whose page size is not only gets its page size back.
#pragma once

#include <string>

#include "adm_context.h"

struct ApplyOptions {
  std::string file;  // "-" for standard input
  bool prune = false;
  bool check = false;  // work out and report the changes, make none
  bool json = false;
};

// The exit status: 0 the model matches the file (or would, with check), 1 a change failed,
// 2 a bad file, 3 a driver file or the queue could not be read.
int RunApply(const AdmContext& context, const ApplyOptions& options);
