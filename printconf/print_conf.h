// The print settings tool from start to exit: identify the model from the invocation name,
// check the arguments, read the function-definition and settings files, then print the usage
// listing or apply the option pairs and write the settings file back.
#pragma once

#include <string>

// The model's driver files under the install root.
std::string FuncFilePath(const std::string& model);
std::string RcFilePath(const std::string& model);

// Runs the tool; returns the exit status.
int RunPrintConf(int argc, char* argv[]);
