// `vnlabeladm check`, `repair` and `remove`.
#pragma once

#include <string>

#include "adm_context.h"

int RunCheck(const AdmContext& context, bool json);
int RunRepair(const AdmContext& context, bool dryRun);
// `local` leaves the queue alone even when one is given.
int RunRemove(const AdmContext& context, const std::string& name, bool local);
