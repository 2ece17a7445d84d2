/* Preloaded into a tool by bench/run to show what making files durable costs it: fsync and
 * fdatasync return at once without writing anything out. Never for real use. */
int fsync(int fd) {
  (void)fd;
  return 0;
}

int fdatasync(int fd) {
  (void)fd;
  return 0;
}
