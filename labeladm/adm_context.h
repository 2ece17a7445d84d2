// What every command of vnlabeladm works on: the model, and the queue when the CUPS side is
// included.
#pragma once

#include <cstdio>
#include <string>

struct AdmContext {
  std::string modelDir;
  std::string queue;  // empty: the CUPS side is left out
};

inline constexpr const char* kAdmProgram = "vnlabeladm";

// Why a label format command cannot run on a model without label formats (lm5060n, lm5010),
// which has only its print settings.
inline std::string NoLabelFormats(const std::string& modelDir) {
  return modelDir +
         " has no custom label formats; its print settings are all there is to see, "
         "apply and export";
}

// "vnlabeladm: <message>" on standard error.
void AdmError(const std::string& message);
