// The CUPS-side companion program, started without a shell: every argument reaches it whole,
// and it shares the tool's standard streams. The tool waits for it before touching any file.
#pragma once

#include <string>
#include <vector>

// Starts `program` with `args` after its own path as argv[0] and waits. True only when it ran
// and exited with status 0. When it could not be started, or a signal ended it, *err says so
// ("cannot run <program>: <reason>"); a program that exited with another status has said why
// itself, and *err stays empty.
bool RunCompanion(const std::string& program, const std::vector<std::string>& args,
                  std::string* err);
