// `vnlabeladm show NAME [--svg]`: one label format's geometry in words, or with --svg as a
// drawing (label_picture.h): its size and media type, margins, printable area, marks, and where
// the label sits under the print head. The values are those that give its files back
// (recovered_format.h), the nearest where none do.
#pragma once

#include <string>

#include "adm_context.h"

// The exit status: 0 shown, 1 no format of that name or one not complete in the driver files,
// 3 a driver file could not be read.
int RunShow(const AdmContext& context, const std::string& name, bool svg);
