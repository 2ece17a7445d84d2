// The label tool's media command file: the header and the record of a label format, written to
// "<root>/<model>/inf/customtape/<name>.bin".
#pragma once

#include <string>

#include "file_io.h"
#include "media_record.h"

// Replaces the format's media command file with the header and the record; the file is either
// whole or left as it was, and has the mode a plain create-or-truncate would give it. False with
// errno set when it cannot be written.
bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record);

// The same in two steps, for a name that an existing format's lines still name: the new file
// waits, durable, under its temporary name (in `file`, which removes it if it goes away
// uninstalled) until InstallMediaCommandFile puts it in place once that format is out of the
// driver files. False with errno set.
bool StageMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, FileReplacer& file);
bool InstallMediaCommandFile(FileReplacer& file);
