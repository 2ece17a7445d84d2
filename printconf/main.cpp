#include "diagnostics.h"
#include "print_conf.h"

int main(int argc, char* argv[]) {
  // A failure to read or write a driver file ends the run with status 1.
  return RunReportingExceptions(1, [&] { return RunPrintConf(argc, argv); });
}
