#include "cups_queue.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "file_io.h"

namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// The library gives "Host is down" for every connection that none of the server's addresses
// took. A plain connection to the same addresses, waiting at most five seconds for each, tells
// the system's own reason: a refused connection, an unreachable network, a timeout.
int ConnectFailure(int reported) {
  if (reported != EHOSTDOWN)
    return reported;
  std::string port = std::to_string(ippPort());
  http_addrlist_t* addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.c_str());
  int reason = reported;
  for (http_addrlist_t* at = addresses; at != nullptr; at = at->next) {
    const sockaddr* address = &at->addr.addr;
    UniqueFd fd(socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid())
      continue;
    int error = 0;
    if (connect(fd.get(), address, static_cast<socklen_t>(httpAddrLength(&at->addr))) != 0) {
      error = errno;
      pollfd wait = {fd.get(), POLLOUT, 0};
      socklen_t size = sizeof error;
      if (error == EINPROGRESS) {
        error = poll(&wait, 1, 5000) == 1 &&
                        getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0
                    ? error
                    : ETIMEDOUT;
      }
    }
    if (error != 0) {
      reason = error;
      break;
    }
  }
  httpAddrFreeList(addresses);
  return reason;
}

Connection Connect(std::string& error) {
  // Created unconnected and then connected, so that the system's reason for a failure stays
  // readable from the connection.
  Connection http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
  if (!http) {
    error = std::string("cannot connect: ") + cupsLastErrorString();
  } else if (httpReconnect2(http.get(), 30000, nullptr) != 0) {
    int reason = ConnectFailure(httpError(http.get()));
    error = std::string("cannot connect: ") +
            (reason ? std::strerror(reason) : cupsLastErrorString());
    http.reset();
  }
  return http;
}

// A temporary file that goes away with the object.
struct TempFile {
  std::string path;
  UniqueFd fd;
  ~TempFile() {
    if (!path.empty())
      unlink(path.c_str());
  }
};

}  // namespace

std::string CupsServerName() {
  const char* server = cupsServer();
  if (server[0] == '/')
    return server;
  return std::string(server) + ":" + std::to_string(ippPort());
}

bool FetchQueuePpd(const std::string& queue, std::string& ppd, std::string& error) {
  Connection http = Connect(error);
  if (!http)
    return false;
  std::string resource = "/printers/" + queue + ".ppd";
  http_status_t status;
  // The loop answers the server's demands for credentials or encryption, as the library's own
  // file fetch does; that one cannot tell a short write of its output file, so the PPD is read
  // here, into memory, whole or not at all.
  for (;;) {
    httpClearFields(http.get());
    httpSetField(http.get(), HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http.get()));
    if (httpGet(http.get(), resource.c_str()) != 0) {
      if (httpReconnect2(http.get(), 30000, nullptr) != 0) {
        error = std::string("cannot reach the server: ") + std::strerror(httpError(http.get()));
        return false;
      }
      continue;
    }
    while ((status = httpUpdate(http.get())) == HTTP_STATUS_CONTINUE) {
    }
    if (status == HTTP_STATUS_UNAUTHORIZED) {
      httpFlush(http.get());
      if (cupsDoAuthentication(http.get(), "GET", resource.c_str()) != 0) {
        error = "the server refused the credentials for reading the PPD";
        return false;
      }
    } else if (status == HTTP_STATUS_UPGRADE_REQUIRED) {
      httpFlush(http.get());
      httpEncryption(http.get(), HTTP_ENCRYPTION_REQUIRED);
    } else {
      break;
    }
    if (httpReconnect2(http.get(), 30000, nullptr) != 0) {
      error = std::string("cannot reach the server: ") + std::strerror(httpError(http.get()));
      return false;
    }
  }
  if (status == HTTP_STATUS_NOT_FOUND) {
    httpFlush(http.get());
    error = "no such queue, or the queue has no PPD";
    return false;
  }
  if (status != HTTP_STATUS_OK) {
    httpFlush(http.get());
    error = std::string("cannot read the PPD: ") + (status == HTTP_STATUS_ERROR
                                                        ? std::strerror(httpError(http.get()))
                                                        : httpStatus(status));
    return false;
  }
  ppd.clear();
  char buffer[8192];
  ssize_t bytes;
  while ((bytes = httpRead2(http.get(), buffer, sizeof buffer)) > 0)
    ppd.append(buffer, static_cast<std::size_t>(bytes));
  if (bytes < 0) {
    error = std::string("the PPD came incomplete: ") + std::strerror(httpError(http.get()));
    return false;
  }
  if (ppd.rfind("*PPD-Adobe:", 0) != 0) {
    error = "what the server sent for the queue's PPD is no PPD file";
    return false;
  }
  return true;
}

bool SendQueuePpd(const std::string& queue, const std::string& ppd, std::string& error,
                  const std::string* unchangedSince) {
  TempFile file;
  char path[1024];
  file.fd = UniqueFd(cupsTempFd(path, sizeof path));
  if (!file.fd.valid()) {
    error = std::string("cannot create a temporary file: ") + std::strerror(errno);
    return false;
  }
  file.path = path;
  if (!WriteAll(file.fd.get(), ppd) || !file.fd.Close()) {
    error = "cannot write " + file.path + ": " + std::strerror(errno);
    return false;
  }
  // As late as it can be: the request follows at once.
  if (unchangedSince != nullptr) {
    std::string current;
    if (!FetchQueuePpd(queue, current, error))
      return false;
    if (current != *unchangedSince) {
      error = "the queue's PPD changed on the server after it was read; nothing was sent";
      return false;
    }
  }
  Connection http = Connect(error);
  if (!http)
    return false;

  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  std::unique_ptr<ipp_t, IppDeleter> response(
      cupsDoFileRequest(http.get(), request, "/admin/", file.path.c_str()));
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    error = std::string("the server did not take the PPD: ") + cupsLastErrorString();
    return false;
  }
  return true;
}
