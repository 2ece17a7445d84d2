#include <string>
#include <vector>

#include "companion.h"
#include "diagnostics.h"

int main(int argc, char** argv) {
  return RunReportingExceptions(kCompanionFailed, [&] {
    return CompanionMain(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  });
}
