/*
 * Hands the arguments over and returns the result as exit status.
 */
#include "print_conf.h"

int main(int argc, char* argv[]) {
  return RunPrintConf(argc, argv);
}
