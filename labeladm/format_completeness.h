// Whether a label format is complete in the driver files: what the listing shows, and what a
// format must be to be exported or drawn. Complete means one line in each of the paper
// information file (with the entry's name), the imaging-area table and the paper-dimension table,
// and a good media command file of the size of its paper-dimension line.
#pragma once

#include "model_inventory.h"

bool CompleteInDriverFiles(const ModelInventory& inventory, const LabelFormat& format);
