// The CUPS client as vnlabeladm reaches it: through its CUPS module (cups_module.h), loaded
// from beside the program on the first call, so that the runs that name no queue start without
// the CUPS client library (loading it alone takes several times as long as checking a thousand
// label formats).
#pragma once

#include <string>

// Each is false with a reason in `error`, which says so when the module cannot be loaded.
bool CupsServerName(std::string& server, std::string& error);
bool FetchQueuePpd(const std::string& queue, std::string& ppd, std::string& error);
// Sends `ppd` only while the server's PPD is still `fetched`.
bool SendQueuePpd(const std::string& queue, const std::string& ppd, const std::string& fetched,
                  std::string& error);
