// The print settings tool from start to exit: identify the model from the invocation name,
// check the arguments, read the function-definition and settings files, then print the usage
// listing or apply the option pairs and write the settings file back.
#pragma once

// Runs the tool; returns the exit status.
int RunPrintConf(int argc, char* argv[]);
