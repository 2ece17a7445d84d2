// The floor of `vnlabeladm check` for its media command files: opens, reads to the end and
// closes each file named, as plainly as C allows, and does nothing else. Built and run by
// bench/run; no part of the tools.
//
//   read_media DIR NAME...
//
// Exits 1 when a file cannot be opened or read.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: read_media DIR NAME...\n");
    return 2;
  }
  int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    perror(argv[1]);
    return 1;
  }
  char buffer[4096];
  for (int i = 2; i < argc; ++i) {
    int fd = openat(dir, argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      perror(argv[i]);
      return 1;
    }
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    }
    close(fd);
    if (got < 0) {
      perror(argv[i]);
      return 1;
    }
  }
  return 0;
}
