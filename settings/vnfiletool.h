// The print settings tool's file module (the vnsettings library): the parameter catalogue and the
// settings record, the readers and the writer of the driver files, and the print-path queries.
#pragma once

#include "func_file.h"
#include "line_parse.h"
#include "param_catalog.h"
#include "param_query.h"
#include "rc_file.h"
