// `vnlabeladm list`: every label format of the model in file order, as a table for people or
// as JSON for programs.
#pragma once

#include "adm_context.h"

int RunList(const AdmContext& context, bool json);
