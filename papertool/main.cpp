#include "diagnostics.h"
#include "paper_tool.h"

int main(int argc, char** argv) {
  // 255, as a failed removal or addition ends.
  return RunReportingExceptions(255, [&] { return RunPaperTool(argc, argv); });
}
