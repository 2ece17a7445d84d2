// One fetch of a queue's PPD as a queue run of vnlabeladm makes it, and nothing else: the CUPS
// client library connects to the server that the environment names, asks for
// /printers/QUEUE.ppd and reads the answer into memory. Built and run by bench/run; no part of
// the tools.
//
//   fetch_ppd QUEUE
//
// Exits 1 when the PPD cannot be had.
#include <cups/cups.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: fetch_ppd QUEUE\n");
    return 2;
  }
  http_t* http =
      httpConnect2(cupsServer(), ippPort(), NULL, AF_UNSPEC, cupsEncryption(), 1, 30000, NULL);
  if (http == NULL) {
    fprintf(stderr, "fetch_ppd: cannot connect: %s\n", cupsLastErrorString());
    return 1;
  }
  char resource[1024];
  snprintf(resource, sizeof resource, "/printers/%s.ppd", argv[1]);
  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
  http_status_t status = HTTP_STATUS_ERROR;
  if (httpGet(http, resource) == 0) {
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
  }
  if (status != HTTP_STATUS_OK) {
    fprintf(stderr, "fetch_ppd: %s: %s\n", resource, httpStatus(status));
    httpClose(http);
    return 1;
  }
  char* ppd = NULL;
  size_t size = 0, room = 0;
  char buffer[8192];
  ssize_t got;
  while ((got = httpRead2(http, buffer, sizeof buffer)) > 0) {
    if (size + (size_t)got > room) {
      room = 2 * (size + (size_t)got);
      char* grown = realloc(ppd, room);
      if (grown == NULL)
        break;
      ppd = grown;
    }
    memcpy(ppd + size, buffer, (size_t)got);
    size += (size_t)got;
  }
  httpClose(http);
  int ok = got == 0 && size > 0;
  free(ppd);
  if (!ok)
    fprintf(stderr, "fetch_ppd: %s came incomplete\n", resource);
  return ok ? 0 : 1;
}
