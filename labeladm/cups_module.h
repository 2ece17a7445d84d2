// The entry points of vnlabeladm's CUPS module: the program's queue work (fetching and sending
// back a queue's PPD) built apart, so that only a run that names a queue loads the CUPS client
// library and the thirty libraries it pulls in. The entry points are plain C: the program and
// the module each may carry their own copy of the C++ runtime. Every string they return is
// allocated with malloc and belongs to the caller.
#pragma once

#include <cstddef>

// The module's path from the directory of the program file. (A directory of its own: a shared
// object right under /usr/lib/<package> makes the Debian package run ldconfig, which a module
// that only the program loads has no use for.)
inline constexpr const char* kCupsModulePath = "modules/vnlabeladm-cups.so";

extern "C" {
// "host:port", or the path of a domain socket.
using CupsServerNameEntry = char* (*)();
// 1 with the PPD in `ppd` and `size`, or 0 with a reason in `error`.
using FetchQueuePpdEntry = int (*)(const char* queue, char** ppd, std::size_t* size, char** error);
// 1 when the server took the PPD, or 0 with a reason in `error`; unless `fetched` is null, the
// PPD goes only while the server's is still `fetched` (what the run read).
using SendQueuePpdEntry = int (*)(const char* queue, const char* ppd, std::size_t size,
                                  const char* fetched, std::size_t fetchedSize, char** error);
}

inline constexpr const char* kCupsServerNameEntry = "vnadm_cups_server_name";
inline constexpr const char* kFetchQueuePpdEntry = "vnadm_fetch_queue_ppd";
inline constexpr const char* kSendQueuePpdEntry = "vnadm_send_queue_ppd";
