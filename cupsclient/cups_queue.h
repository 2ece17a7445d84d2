// A queue's PPD file on the CUPS server: fetched as the web interface does (GET
// /printers/<queue>.ppd) and handed back the way lpadmin -P does, a CUPS-Add-Modify-Printer
// request with the PPD attached, so that the server checks and stores it itself. The server
// is the one the CUPS client library picks: CUPS_SERVER, else client.conf, else the local one.
#pragma once

#include <string>

// "host:port", or the path of a domain socket.
std::string CupsServerName();

// False with a reason in `error` when the PPD cannot be had in full.
bool FetchQueuePpd(const std::string& queue, std::string& ppd, std::string& error);

// False with a reason in `error` unless the server took the PPD. With `unchangedSince`, the
// server's PPD is read again right before the request and the PPD goes only when that is still
// the given text, so that a change someone made on the server meanwhile is not overwritten.
bool SendQueuePpd(const std::string& queue, const std::string& ppd, std::string& error,
                  const std::string* unchangedSince = nullptr);
