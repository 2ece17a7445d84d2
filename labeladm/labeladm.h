// One run of vnlabeladm: read the command line, pick the model, driver tree and queue, run the
// command and return its exit status (adm_options.h). Results go to standard output; a run that
// cannot go on says why once, on standard error, prefixed with the program's name.
#pragma once

#include <string>
#include <vector>

// `args` without the program name.
int RunLabelAdm(const std::string& invocationName, const std::vector<std::string>& args);
