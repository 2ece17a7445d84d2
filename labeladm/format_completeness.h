// Whether a label format is complete in the driver files: what the listing shows, what a format
// must be to be exported or drawn, and what check and repair keep whatever else is wrong.
// Complete means a line in each of the paper information file (with the entry's name), the
// imaging-area table and the paper-dimension table, and a good media command file of the size of
// its paper-dimension line. The first line of an identifier in a file is the one the driver
// reads; a later one is a duplicate, which check reports and repair drops.
#pragma once

#include "label_request.h"
#include "model_inventory.h"

bool CompleteInDriverFiles(const ModelInventory& inventory, const LabelFormat& format);

// Whether the format's media command file and four lines (each the only one of its identifier
// in its file) are exactly what the declared geometry gives under its identifier
// (ExpectedFiles).
bool FilesAsDeclared(const ModelInventory& inventory, const LabelFormat& format,
                     const DeclaredFormat& declared);
