#include "error_report.h"

#include <cstdio>
#include <string>

#include "diagnostics.h"
#include "error_messages.h"
#include "param_catalog.h"
#include "printable_name.h"

int VnError(int code, const char* text) {
  std::string line = ErrorMessageText(code, text);
  if (!line.empty())
    fputs(line.c_str(), stderr);
  return code;
}

int ReportFileFailure(const char* pszPath, const std::string& err) {
  VnError(kErrOpenFile, pszPath);
  ReportError(err);
  return kErrOpenFile;
}
