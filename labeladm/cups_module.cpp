// vnlabeladm's CUPS module: the CUPS client code of the companion behind plain C entry points.
#include "cups_module.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "cups_queue.h"

namespace {

char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

char* vnadm_cups_server_name() {
  std::string server, unused;
  CupsServerName(&server, &unused);
  return Copy(server);
}

int vnadm_fetch_queue_ppd(const char* queue, char** ppd, std::size_t* size, char** error) {
  std::string text, reason;
  if (!FetchQueuePpd(queue, &text, &reason)) {
    *error = Copy(reason);
    return 0;
  }
  *ppd = Copy(text);
  *size = text.size();
  if (*ppd == nullptr) {
    *error = Copy(std::strerror(ENOMEM));
    return 0;
  }
  return 1;
}

int vnadm_send_queue_ppd(const char* queue, const char* ppd, std::size_t size, const char* fetched,
                         std::size_t fetchedSize, char** error) {
  std::string reason;
  const std::string unchangedSince(fetched != nullptr ? fetched : "", fetchedSize);
  if (!SendQueuePpd(queue, std::string(ppd, size), fetched != nullptr ? &unchangedSince : nullptr,
                    &reason)) {
    *error = Copy(reason);
    return 0;
  }
  return 1;
}

}  // extern "C"

// The program finds the entry points by name; their types must be the ones it calls them as.
static_assert(std::is_same_v<decltype(&vnadm_cups_server_name), CupsServerNameEntry>);
static_assert(std::is_same_v<decltype(&vnadm_fetch_queue_ppd), FetchQueuePpdEntry>);
static_assert(std::is_same_v<decltype(&vnadm_send_queue_ppd), SendQueuePpdEntry>);
