/*
 * Hands the arguments to RunPaperTool and exits with its result.
 */
#include "paper_tool.h"

int main(int argc, char** argv) {
  return RunPaperTool(argc, argv);
}
