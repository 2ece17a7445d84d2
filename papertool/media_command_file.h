// The label tool's media command file: the header and the record of a label format, written to
// "<root>/<model>/inf/customtape/<name>.bin".
#pragma once

#include <string>

#include "file_io.h"
#include "media_record.h"

// Replaces the format's media command file with the header and the record (ReplaceFile): the
// file is either whole or left as it was; a new one gets 0666 less the umask, a replaced one
// keeps its mode and owners. False with errno set and ReplaceFile's line in *err when it cannot
// be written.
bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err);

// The same in two steps, for a name that an older format's lines still name: the new file waits,
// durable, under its temporary name (in `file`, which removes it if it goes away uninstalled)
// until InstallMediaCommandFile puts it in place, once that format is out of the driver files
// (whose lines name a file of its size). False with errno set and the file and reason in *err (with
// "(the file is as it was)" while the old file stands).
bool StageMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, FileReplacer& file, std::string* err);
bool InstallMediaCommandFile(FileReplacer& file, std::string* err);
