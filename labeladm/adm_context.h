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

// "vnlabeladm: <message>" on standard error.
void AdmError(const std::string& message);
