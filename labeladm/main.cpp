#include <string>
#include <vector>

#include "adm_options.h"
#include "diagnostics.h"
#include "labeladm.h"

int main(int argc, char** argv) {
  return RunReportingExceptions(kAdmUnreadable, [&] {
    const std::string invocation = argc > 0 && argv[0] != nullptr ? argv[0] : "vnlabeladm";
    return RunLabelAdm(invocation,
                       std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  });
}
