// The label tool's media command file: the header and the record of a label format, written to
// "<root>/<model>/inf/customtape/<name>.bin".
#pragma once

#include <string>

#include "media_record.h"

// Replaces the format's media command file with the header and the record (ReplaceFile): the
// file is either whole or left as it was; a new one gets 0666 less the umask, a replaced one
// keeps its mode and owners. False with errno set and ReplaceFile's line in *err when it cannot
// be written.
bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err);
