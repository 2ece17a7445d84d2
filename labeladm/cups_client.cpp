// vnlabeladm's CUPS calls (cups_queue.h) as the program makes them: through its CUPS module
// (cups_module.h), loaded from beside the program on the first call, so that the runs that name
// no queue start without the CUPS client library (loading it alone takes several times as long
// as checking a thousand label formats). Each call is false with a reason, which says so when
// the module cannot be loaded.
#include "cups_queue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>

#include "cups_module.h"
#include "file_io.h"

namespace {

struct Module {
  CupsServerNameEntry serverName = nullptr;
  FetchQueuePpdEntry fetch = nullptr;
  SendQueuePpdEntry send = nullptr;
  std::string failure;  // why it could not be loaded
};

// The module from the program file's directory (symbolic links resolved, so that it is found
// from the per-model names too).
std::string ModulePath() {
  char program[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  // readlink writes no terminator and cuts a long path silently, so a length that fills the buffer
  // counts as a failure, as -1 does.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof program)
    return kCupsModulePath;
  return DirectoryOf(std::string(program, static_cast<std::size_t>(length))) + "/" +
         kCupsModulePath;
}

Module Load() {
  Module module;
  const std::string path = ModulePath();
  // Never closed: the module serves the rest of the run.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A failed dlopen leaves the three pointers null and so ends in the same branch as a missing
  // symbol.
  if (handle != nullptr) {
    module.serverName = reinterpret_cast<CupsServerNameEntry>(dlsym(handle, kCupsServerNameEntry));
    module.fetch = reinterpret_cast<FetchQueuePpdEntry>(dlsym(handle, kFetchQueuePpdEntry));
    module.send = reinterpret_cast<SendQueuePpdEntry>(dlsym(handle, kSendQueuePpdEntry));
  }
  if (module.serverName == nullptr || module.fetch == nullptr || module.send == nullptr) {
    const char* reason = dlerror();
    module.failure = std::string("cannot load the CUPS client module: ") +
                     (reason != nullptr ? reason : path.c_str());
  }
  return module;
}

const Module* Loaded(std::string* err) {
  static const Module module = Load();
  if (!module.failure.empty()) {
    *err = module.failure;
    return nullptr;
  }
  return &module;
}

// Takes over a string the module allocated.
std::string Take(char* text) {
  // Null stands for an allocation that failed in the module, hence the message for ENOMEM.
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return text != nullptr ? std::string(text) : std::string(std::strerror(ENOMEM));
}

}  // namespace

bool CupsServerName(std::string* server, std::string* err) {
  const Module* module = Loaded(err);
  if (module == nullptr)
    return false;
  *server = Take(module->serverName());
  return true;
}

bool FetchQueuePpd(const std::string& queue, std::string* ppd, std::string* err) {
  const Module* module = Loaded(err);
  if (module == nullptr)
    return false;
  char* text = nullptr;
  char* reason = nullptr;
  std::size_t size = 0;
  if (!module->fetch(queue.c_str(), &text, &size, &reason)) {
    *err = Take(reason);
    return false;
  }
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  ppd->assign(text, size);
  return true;
}

bool SendQueuePpd(const std::string& queue, const std::string& ppd,
                  const std::string* unchangedSince, std::string* err) {
  const Module* module = Loaded(err);
  if (module == nullptr)
    return false;
  char* reason = nullptr;
  if (!module->send(queue.c_str(), ppd.data(), ppd.size(),
                    unchangedSince != nullptr ? unchangedSince->data() : nullptr,
                    unchangedSince != nullptr ? unchangedSince->size() : 0, &reason)) {
    *err = Take(reason);
    return false;
  }
  return true;
}
