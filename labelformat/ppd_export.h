// Custom label formats in a printer description (PPD) file: the export of its custom page sizes
// to "<file>.list", and the constraint lines that forbid margins too large for a page size.
// Both are the label tool's documented interface for a PPD file and are kept as such, although
// no program of the driver calls them (the companion edits a queue's PPD through
// label_page_size.h and margin_constraints.h): only their tests and a fuzz target do.
#pragma once

#include <string>

// Writes name, width and length in whole millimetres, one per line, of every "*PageSize" line
// that carries a custom label identifier, into "<path>.list" (replaced whole). Returns the
// number of formats, or -1 (errno set, the file and reason in *err) when the file cannot be read
// or the list not written.
int List_Label(const std::string& path, std::string* err);

// Appends to `out` the constraint line of every margin that ForbiddenMargins forbids for the
// size (margin_constraints.h). Always 0.
int SetConstraints(std::string& out, const std::string& pageSize, int size);
