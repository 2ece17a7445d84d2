#include "print_conf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "caption.h"
#include "command_pairs.h"
#include "diagnostics.h"
#include "driver_paths.h"
#include "error_report.h"
#include "model_lock.h"
#include "model_table.h"
#include "setting_rules.h"
#include "vnfiletool.h"

namespace {

constexpr const char* kModule = "vnprintconf";

// The last "-rcfile" pair among the option positions names the settings file.
std::string SettingsPath(int argc, char* argv[], const std::string& model) {
  std::string path = SettingsFilePath(model);
  for (int pos = 1; pos + 1 < argc; pos += 2) {
    if (strcmp(argv[pos], "-rcfile") == 0)
      path = argv[pos + 1];
  }
  return path;
}

bool AppliesPairs(int argc) {
  return argc >= 5 && argc % 2 == 1;
}

}  // namespace

int RunPrintConf(int argc, char* argv[]) {
  VnPrint(kModule, "main");
  // A process may be started without even its name.
  const char* invocation = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const std::string model = FindModelDir(invocation, ModelSet::kSettings);
  if (model.empty()) {
    printf("%s is invalid.\n\n", invocation);
    return 0;
  }
  if (argc == 1)
    return VnCaption(invocation, stdout, nullptr, nullptr, 1);
  if (argc == 2)
    return VnError(kErrInvalidOption);

  VnPrint(kModule, "GetPrinterName");
  if (strcmp(argv[1], "-P") != 0) {
    std::string text = std::string(argv[1]) + " " + argv[2];
    return VnError(kErrInvalidOption, text.c_str());
  }
  snprintf(g_rcInfo.szModel, sizeof g_rcInfo.szModel, "%s", model.c_str());

  // A run that rewrites the settings file holds the model's lock from before the first read to
  // after the rename, so that a concurrent run of either tool cannot slip in between.
  ModelLock lock;
  std::string err;
  if (AppliesPairs(argc) && !lock.Acquire(model, kPrintConfLock, &err))
    return ReportFileFailure(InfDirPath(model).c_str(), err);

  std::string funcPath = FuncFilePath(model);
  if (!LoadFuncFile(funcPath.c_str(), &err))
    return ReportFileFailure(funcPath.c_str(), err);

  std::string rcPath = SettingsPath(argc, argv, model);
  int loaded = LoadRcFile(rcPath.c_str(), &g_rcInfo, &err);
  g_tapelist.nSelect = -1;
  ReselectCustomMedia();
  if (loaded == kErrOpenFile)
    return ReportFileFailure(rcPath.c_str(), err);
  if (loaded != 0)
    return VnError(loaded);

  if (argc == 3)
    return VnCaption(invocation, stdout, argv[2], &g_rcInfo, 0);
  if (argc % 2 == 0)
    return VnError(kErrInvalidOption);

  VnPrint(kModule, "ApplyCommandParameters");
  std::string failedPair;
  if (int error = ApplyCommandParameters(argc, argv, &failedPair); error != 0)
    return VnError(error, failedPair.c_str());
  if (!SaveRcFile(rcPath.c_str(), &err))
    return ReportFileFailure(rcPath.c_str(), err);
  return 0;
}
