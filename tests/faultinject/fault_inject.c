// A preload library that makes the file operations of a program fail or stop on demand, so
// that tests can show a run loses no driver file whichever operation goes wrong. Every
// interposed call on a descriptor above 2, and every path-based call, counts as one operation;
// the environment chooses what happens at one of them:
//
//   VNFAULT_AT=N[,M...]     the operations that are acted on (1 is the first)
//   VNFAULT_ACTION=fail     it fails with VNFAULT_ERRNO (a number, or EIO, ENOSPC, EACCES,
//                           EROFS, EDQUOT; EIO by default) without being carried out; a failed
//                           close still releases the descriptor, as Linux does
//   VNFAULT_ACTION=kill     the process is killed with SIGKILL just before it
//   VNFAULT_ACTION=short    a read or write of more than one byte moves only half the bytes
//   VNFAULT_ACTION=stop     the process stops (SIGSTOP) just before it, and goes on with it when
//                           continued: a test can change the world in between
//   VNFAULT_COUNT_FILE=p    at exit the total number of operations is written to p
//   VNFAULT_TRACE_FILE=p    one line per operation, "<n> <call> <path or fd>", appended to p
//   VNFAULT_CLOCK=S         gettimeofday starts at S seconds and advances 1 us per call, so
//                           that label identifiers are the same in every run
//   VNFAULT_SKIP_FILE_FSYNC=N  the Nth fsync or fdatasync of a regular file succeeds without
//                           syncing anything, as in a build that leaves it out
//   VNFAULT_SKIP_DIR_FSYNC=N   the same for the Nth one of a directory
//   VNFAULT_SKIP_SYNCFS=1   the same for every syncfs
//
// The library takes itself out of LD_PRELOAD at start, so programs that the tool starts (the
// companion) run unhindered.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

enum Action { kNone, kFail, kKill, kShort, kStop };

#define MAX_POINTS 16
static long g_at[MAX_POINTS];
static int g_points;
static enum Action g_action = kNone;
static int g_error = EIO;
static const char* g_countFile;
static int g_traceFd = -1;
static int g_clock;
static long g_clockStart;
static atomic_long g_count;
static atomic_long g_clockTicks;
static long g_skipFileFsync;
static long g_skipDirFsync;
static int g_skipSyncfs;
static atomic_long g_fileFsyncs;
static atomic_long g_dirFsyncs;

#define REAL(type, name) ((type)dlsym(RTLD_NEXT, name))

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);
typedef int (*Open2Fn)(const char*, int);
typedef int (*OpenAt2Fn)(int, const char*, int);
typedef ssize_t (*ReadFn)(int, void*, size_t);
typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*FdFn)(int);
typedef int (*RenameFn)(const char*, const char*);
typedef int (*RenameAtFn)(int, const char*, int, const char*);
typedef int (*Rename2Fn)(int, const char*, int, const char*, unsigned);
typedef int (*PathFn)(const char*);
typedef int (*UnlinkAtFn)(int, const char*, int);
typedef int (*FchmodFn)(int, mode_t);
typedef int (*ChmodFn)(const char*, mode_t);
typedef int (*FlockFn)(int, int);
typedef int (*FtruncateFn)(int, off_t);
typedef int (*GettimeofdayFn)(struct timeval*, void*);

static int ParseErrno(const char* text) {
  static const struct {
    const char* name;
    int value;
  } kNames[] = {
      {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EROFS", EROFS}, {"EDQUOT", EDQUOT}};
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    if (strcmp(text, kNames[i].name) == 0)
      return kNames[i].value;
  }
  int value = atoi(text);
  return value > 0 ? value : EIO;
}

__attribute__((constructor)) static void Configure(void) {
  const char* text;
  if ((text = getenv("VNFAULT_AT")) != NULL) {
    for (char* end = (char*)text; g_points < MAX_POINTS && *text != '\0'; text = end) {
      g_at[g_points++] = strtol(text, &end, 10);
      if (*end != ',')
        break;
      ++end;
    }
  }
  if ((text = getenv("VNFAULT_ACTION")) != NULL) {
    if (strcmp(text, "fail") == 0)
      g_action = kFail;
    else if (strcmp(text, "kill") == 0)
      g_action = kKill;
    else if (strcmp(text, "short") == 0)
      g_action = kShort;
    else if (strcmp(text, "stop") == 0)
      g_action = kStop;
  }
  if ((text = getenv("VNFAULT_ERRNO")) != NULL)
    g_error = ParseErrno(text);
  g_countFile = getenv("VNFAULT_COUNT_FILE");
  if ((text = getenv("VNFAULT_TRACE_FILE")) != NULL)
    g_traceFd = REAL(OpenFn, "open")(text, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if ((text = getenv("VNFAULT_CLOCK")) != NULL) {
    g_clock = 1;
    g_clockStart = atol(text);
  }
  if ((text = getenv("VNFAULT_SKIP_FILE_FSYNC")) != NULL)
    g_skipFileFsync = atol(text);
  if ((text = getenv("VNFAULT_SKIP_DIR_FSYNC")) != NULL)
    g_skipDirFsync = atol(text);
  g_skipSyncfs = (text = getenv("VNFAULT_SKIP_SYNCFS")) != NULL && strcmp(text, "1") == 0;
  unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) static void Report(void) {
  if (g_countFile == NULL)
    return;
  int fd = REAL(OpenFn, "open")(g_countFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return;
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", atomic_load(&g_count));
  if (length > 0)
    REAL(WriteFn, "write")(fd, text, (size_t)length);
  REAL(FdFn, "close")(fd);
}

// Counts one operation, traces it (by path, or by descriptor when path is NULL) and says what
// to do with it.
static enum Action Step(const char* call, const char* path, int fd) {
  long n = atomic_fetch_add(&g_count, 1) + 1;
  if (g_traceFd >= 0) {
    char line[512];
    int length = path != NULL ? snprintf(line, sizeof line, "%ld %s %s\n", n, call, path)
                              : snprintf(line, sizeof line, "%ld %s fd%d\n", n, call, fd);
    if (length > 0) {
      size_t size = (size_t)length < sizeof line ? (size_t)length : sizeof line - 1;
      REAL(WriteFn, "write")(g_traceFd, line, size);
    }
  }
  int hit = 0;
  for (int i = 0; i < g_points; ++i)
    hit |= g_at[i] == n;
  if (!hit)
    return kNone;
  if (g_action == kKill) {
    kill(getpid(), SIGKILL);
    pause();
  }
  if (g_action == kStop) {
    kill(getpid(), SIGSTOP);
    return kNone;
  }
  return g_action;
}

static int Watched(int fd) {
  return fd > 2 && fd != g_traceFd;
}

static int Failed(void) {
  errno = g_error;
  return -1;
}

// The mode argument of an open call is there only when the flags create a file.
#define MODE_ARG(flags, mode)                                         \
  do {                                                                \
    if (((flags)&O_CREAT) != 0 || ((flags)&O_TMPFILE) == O_TMPFILE) { \
      va_list args;                                                   \
      va_start(args, flags);                                          \
      mode = (mode_t)va_arg(args, int);                               \
      va_end(args);                                                   \
    }                                                                 \
  } while (0)

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (Step("open", path, -1) == kFail)
    return Failed();
  return REAL(OpenFn, "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (Step("open", path, -1) == kFail)
    return Failed();
  return REAL(OpenFn, "open64")(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (Step("openat", path, -1) == kFail)
    return Failed();
  return REAL(OpenAtFn, "openat")(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (Step("openat", path, -1) == kFail)
    return Failed();
  return REAL(OpenAtFn, "openat64")(dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) {
  if (Step("open", path, -1) == kFail)
    return Failed();
  return REAL(Open2Fn, "__open_2")(path, flags);
}

int __open64_2(const char* path, int flags) {
  if (Step("open", path, -1) == kFail)
    return Failed();
  return REAL(Open2Fn, "__open64_2")(path, flags);
}

int __openat_2(int dirfd, const char* path, int flags) {
  if (Step("openat", path, -1) == kFail)
    return Failed();
  return REAL(OpenAt2Fn, "__openat_2")(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags) {
  if (Step("openat", path, -1) == kFail)
    return Failed();
  return REAL(OpenAt2Fn, "__openat64_2")(dirfd, path, flags);
}

// How many bytes a read or write may move: all of them, half of them at a short transfer point,
// or -1 (errno set) at a failure point.
static ssize_t Allowed(const char* call, int fd, size_t count) {
  if (!Watched(fd))
    return (ssize_t)count;
  switch (Step(call, NULL, fd)) {
    case kFail:
      return Failed();
    case kShort:
      return (ssize_t)(count > 1 ? count / 2 : count);
    default:
      return (ssize_t)count;
  }
}

ssize_t read(int fd, void* buffer, size_t count) {
  ssize_t allowed = Allowed("read", fd, count);
  return allowed < 0 ? -1 : REAL(ReadFn, "read")(fd, buffer, (size_t)allowed);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  ssize_t allowed = Allowed("write", fd, count);
  return allowed < 0 ? -1 : REAL(WriteFn, "write")(fd, buffer, (size_t)allowed);
}

// Whether this fsync or fdatasync is the one of its kind (regular file or directory) that is
// left out.
static int Skipped(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0)
    return 0;
  if (S_ISREG(st.st_mode))
    return atomic_fetch_add(&g_fileFsyncs, 1) + 1 == g_skipFileFsync;
  if (S_ISDIR(st.st_mode))
    return atomic_fetch_add(&g_dirFsyncs, 1) + 1 == g_skipDirFsync;
  return 0;
}

int fsync(int fd) {
  if (Watched(fd) && Step("fsync", NULL, fd) == kFail)
    return Failed();
  return Skipped(fd) ? 0 : REAL(FdFn, "fsync")(fd);
}

int fdatasync(int fd) {
  if (Watched(fd) && Step("fdatasync", NULL, fd) == kFail)
    return Failed();
  return Skipped(fd) ? 0 : REAL(FdFn, "fdatasync")(fd);
}

int syncfs(int fd) {
  if (Watched(fd) && Step("syncfs", NULL, fd) == kFail)
    return Failed();
  return g_skipSyncfs ? 0 : REAL(FdFn, "syncfs")(fd);
}

int close(int fd) {
  FdFn real = REAL(FdFn, "close");
  if (Watched(fd) && Step("close", NULL, fd) == kFail) {
    real(fd);
    return Failed();
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  if (Step("rename", to, -1) == kFail)
    return Failed();
  return REAL(RenameFn, "rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (Step("renameat", to, -1) == kFail)
    return Failed();
  return REAL(RenameAtFn, "renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (Step("renameat2", to, -1) == kFail)
    return Failed();
  return REAL(Rename2Fn, "renameat2")(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  if (Step("unlink", path, -1) == kFail)
    return Failed();
  return REAL(PathFn, "unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  if (Step("unlinkat", path, -1) == kFail)
    return Failed();
  return REAL(UnlinkAtFn, "unlinkat")(dirfd, path, flags);
}

int remove(const char* path) {
  if (Step("remove", path, -1) == kFail)
    return Failed();
  return REAL(PathFn, "remove")(path);
}

int fchmod(int fd, mode_t mode) {
  if (Watched(fd) && Step("fchmod", NULL, fd) == kFail)
    return Failed();
  return REAL(FchmodFn, "fchmod")(fd, mode);
}

int chmod(const char* path, mode_t mode) {
  if (Step("chmod", path, -1) == kFail)
    return Failed();
  return REAL(ChmodFn, "chmod")(path, mode);
}

int flock(int fd, int operation) {
  if (Watched(fd) && Step("flock", NULL, fd) == kFail)
    return Failed();
  return REAL(FlockFn, "flock")(fd, operation);
}

int ftruncate(int fd, off_t length) {
  if (Watched(fd) && Step("ftruncate", NULL, fd) == kFail)
    return Failed();
  return REAL(FtruncateFn, "ftruncate")(fd, length);
}

int gettimeofday(struct timeval* restrict tv, void* restrict tz) {
  if (!g_clock)
    return REAL(GettimeofdayFn, "gettimeofday")(tv, tz);
  long ticks = atomic_fetch_add(&g_clockTicks, 1);
  tv->tv_sec = g_clockStart + ticks / 1000000;
  tv->tv_usec = ticks % 1000000;
  return 0;
}
