// A queue's PPD file on the CUPS server: fetched as the web interface does (GET
// /printers/<queue>.ppd) and handed back the way lpadmin -P does, a CUPS-Add-Modify-Printer
// request with the PPD attached, so that the server checks and stores it itself. The server
// is the one the CUPS client library picks: CUPS_SERVER, else client.conf, else the local one.
//
// The one declaration of these calls: the companion links their definitions in this folder;
// vnlabeladm defines them in its program by forwarding to its CUPS module (labeladm/cups_client),
// which links these.
//
// No call waits for ever: connecting and each wait for the server's next bytes give up after
// CupsTimeoutSeconds(), with a reason that says so.
#pragma once

#include <string>

// Seconds the server has to take a connection and to answer: SORVANE_CUPS_TIMEOUT when it is a
// whole number from 1 to 86400, else 30.
int CupsTimeoutSeconds();

// "host:port", or the path of a domain socket, in *server. False with a reason in *err when the
// CUPS client cannot be reached at all (vnlabeladm without its module).
bool CupsServerName(std::string* server, std::string* err);

// False with a reason in *err when the PPD cannot be had in full, or the queue's name is none
// CUPS takes (queue_name.h).
bool FetchQueuePpd(const std::string& queue, std::string* ppd, std::string* err);

// False with a reason in *err unless the server took the PPD. With `unchangedSince`, the
// server's PPD is read again right before the request and the PPD goes only when that is still
// the given text, so that a change someone made on the server meanwhile is not overwritten.
bool SendQueuePpd(const std::string& queue, const std::string& ppd,
                  const std::string* unchangedSince, std::string* err);
