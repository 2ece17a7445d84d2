#include "cups_queue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "file_io.h"
#include "queue_name.h"

namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

inline constexpr int kDefaultTimeoutSeconds = 30;
inline constexpr int kLongestTimeoutSeconds = 86400;
inline constexpr int kProbeMilliseconds = 5000;

// Set when the server let a wait run out; the library then gives up with no reason of its own.
struct Waiting {
  bool timedOut = false;
};

int GiveUp(http_t*, void* data) {
  static_cast<Waiting*>(data)->timedOut = true;
  return 0;
}

std::string TimedOut() {
  return "the server did not answer within " + std::to_string(CupsTimeoutSeconds()) + " s";
}

// The library gives "Host is down" for every connection that none of the server's addresses
// took. A plain connection to the same addresses, waiting a few seconds at most for each (the
// library has waited its time already), tells the system's own reason: a refused connection, an
// unreachable network, a timeout.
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
        error = poll(&wait, 1, kProbeMilliseconds) == 1 &&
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

// A connection to the server whose every wait gives up after the run's timeout.
struct Session {
  Connection http;
  Waiting waiting;

  // The reason the last call on the connection failed.
  std::string Failure() const {
    if (waiting.timedOut || httpError(http.get()) == ETIMEDOUT)
      return TimedOut();
    int error = httpError(http.get());
    return error != 0 ? std::strerror(error) : cupsLastErrorString();
  }
  bool Reconnect() { return httpReconnect2(http.get(), CupsTimeoutSeconds() * 1000, nullptr) == 0; }
};

bool Connect(Session& session, std::string* err) {
  // Created unconnected and then connected, so that the system's reason for a failure stays
  // readable from the connection.
  session.http.reset(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
  if (!session.http) {
    *err = std::string("cannot connect: ") + cupsLastErrorString();
    return false;
  }
  httpSetTimeout(session.http.get(), CupsTimeoutSeconds(), GiveUp, &session.waiting);
  if (!session.Reconnect()) {
    const int reason = ConnectFailure(httpError(session.http.get()));
    *err = "cannot connect: ";
    if (reason == ETIMEDOUT)
      *err += "no connection within " + std::to_string(CupsTimeoutSeconds()) + " s";
    else
      *err += reason != 0 ? std::strerror(reason) : cupsLastErrorString();
    return false;
  }
  return true;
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

int CupsTimeoutSeconds() {
  const char* text = std::getenv("SORVANE_CUPS_TIMEOUT");
  if (text == nullptr || *text < '1' || *text > '9')
    return kDefaultTimeoutSeconds;
  char* end = nullptr;
  errno = 0;
  long seconds = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || seconds > kLongestTimeoutSeconds)
    return kDefaultTimeoutSeconds;
  return static_cast<int>(seconds);
}

bool CupsServerName(std::string* server, std::string*) {
  const char* name = cupsServer();
  *server = name[0] == '/' ? std::string(name)
                           : std::string(name) + ":" + std::to_string(ippPort());
  return true;
}

bool FetchQueuePpd(const std::string& queue, std::string* ppd, std::string* err) {
  if (!CheckQueueName(queue, err))
    return false;
  Session session;
  if (!Connect(session, err))
    return false;
  http_t* http = session.http.get();
  std::string resource = "/printers/" + queue + ".ppd";
  http_status_t status;
  // The loop answers the server's demands for credentials or encryption, as the library's own
  // file fetch does; that one cannot tell a short write of its output file, so the PPD is read
  // here, into memory, whole or not at all.
  for (;;) {
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
    if (httpGet(http, resource.c_str()) != 0) {
      if (!session.Reconnect()) {
        *err = "cannot reach the server: " + session.Failure();
        return false;
      }
      continue;
    }
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status == HTTP_STATUS_UNAUTHORIZED) {
      httpFlush(http);
      if (cupsDoAuthentication(http, "GET", resource.c_str()) != 0) {
        *err = "the server refused the credentials for reading the PPD";
        return false;
      }
    } else if (status == HTTP_STATUS_UPGRADE_REQUIRED) {
      httpFlush(http);
      httpEncryption(http, HTTP_ENCRYPTION_REQUIRED);
    } else {
      break;
    }
    if (!session.Reconnect()) {
      *err = "cannot reach the server: " + session.Failure();
      return false;
    }
  }
  if (status == HTTP_STATUS_NOT_FOUND) {
    httpFlush(http);
    *err = "no such queue, or the queue has no PPD";
    return false;
  }
  if (status == HTTP_STATUS_ERROR) {
    *err = "cannot read the PPD: " + session.Failure();
    return false;
  }
  if (status != HTTP_STATUS_OK) {
    httpFlush(http);
    *err = std::string("cannot read the PPD: ") + httpStatus(status);
    return false;
  }
  ppd->clear();
  char buffer[8192];
  ssize_t bytes;
  while ((bytes = httpRead2(http, buffer, sizeof buffer)) > 0) {
    // A server is held to the limit of every file read here.
    if (ppd->size() + static_cast<std::size_t>(bytes) > kMaxReadSize) {
      httpFlush(http);
      *err = "the PPD the server sends is larger than " + std::to_string(kMaxReadSize >> 20) +
             " MiB, more than a file read here may hold";
      return false;
    }
    ppd->append(buffer, static_cast<std::size_t>(bytes));
  }
  if (bytes < 0 || session.waiting.timedOut) {
    *err = "the PPD came incomplete: " + session.Failure();
    return false;
  }
  if (ppd->rfind("*PPD-Adobe:", 0) != 0) {
    *err = "what the server sent for the queue's PPD is no PPD file";
    return false;
  }
  return true;
}

bool SendQueuePpd(const std::string& queue, const std::string& ppd,
                  const std::string* unchangedSince, std::string* err) {
  if (!CheckQueueName(queue, err))
    return false;
  TempFile file;
  char path[1024];
  file.fd = UniqueFd(cupsTempFd(path, sizeof path));
  if (!file.fd.valid()) {
    *err = std::string("cannot create a temporary file: ") + std::strerror(errno);
    return false;
  }
  file.path = path;
  if (!WriteAll(file.fd.get(), ppd) || !file.fd.Close()) {
    *err = "cannot write " + file.path + ": " + std::strerror(errno);
    return false;
  }
  // As late as it can be: the request follows at once.
  if (unchangedSince != nullptr) {
    std::string current;
    if (!FetchQueuePpd(queue, &current, err))
      return false;
    if (current != *unchangedSince) {
      *err = "the queue's PPD changed on the server after it was read; nothing was sent";
      return false;
    }
  }
  Session session;
  if (!Connect(session, err))
    return false;

  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  std::unique_ptr<ipp_t, IppDeleter> response(
      cupsDoFileRequest(session.http.get(), request, "/admin/", file.path.c_str()));
  if (session.waiting.timedOut) {
    // The request went out and no answer came: the server may still take it.
    *err = TimedOut() + " after the PPD was sent; it may yet take it";
    return false;
  }
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    *err = std::string("the server did not take the PPD: ") + cupsLastErrorString();
    return false;
  }
  return true;
}
