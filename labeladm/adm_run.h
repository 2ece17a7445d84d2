// One run of a vnlabeladm command as its function receives it: the command line, and what the
// runner prepared for the command's row (adm_command.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "adm_context.h"
#include "adm_options.h"
#include "label_request.h"
#include "model_inventory.h"
#include "model_lock.h"
#include "queue_ppd.h"
#include "site_document.h"

struct AdmRun {
  AdmRun(const AdmCommandLine& commandLine, AdmContext runContext)
      : line(commandLine), context(std::move(runContext)) {}

  const AdmCommandLine& line;
  // The model, and the queue when the row needs one and the command line names it.
  AdmContext context;
  ModelLock lock;
  ModelInventory inventory;
  QueuePpd queue;
  SiteDocument document;  // the formats and settings the document declares

  // The queue's PPD, or null when the CUPS side is left out.
  QueuePpd* Queue() { return context.queue.empty() ? nullptr : &queue; }
  bool Flag(const char* flag) const { return HasFlag(line, flag); }
  const std::string& Operand(std::size_t index) const { return line.operands.at(index); }
};

// Prepares what `entry` needs (reporting a failure once, with its exit status) and runs it.
int RunAdmCommand(const AdmCommand& entry, const AdmCommandLine& line);
