#!/usr/bin/env bash
# Hostile cases of apply --queue against a private CUPS server, one row each: a tree the run
# cannot write (a read-only file system, an immutable driver file) is found before the PPD goes,
# so that the queue and every file stay as they were; a rename that fails after the upload has
# the run send the PPD it read back. Faults come from the fault-injection library, at the
# operation a traced run of the same command shows.
#
# usage: hostile_cups.sh BIN_DIR SAMPLE_TREE FAULT_LIBRARY
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
faults=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpstat

work=$(mktemp -d /tmp/vnhostile.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
ppd=$conf/ppd/$queue.ppd
lpadmin -p "$queue" -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" 2>"$work/lpadmin.err" ||
  { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }
cp "$ppd" "$work/queue.ppd"
printf '%s' '[{"name": "Shelf labels", "width": 62, "length": 100, "gap": 3}]' >"$work/formats.json"
root=$work/root

# Runs apply on a fresh tree; $@ goes before the program (env assignments).
apply() {
  rm -rf "$root" "$work/before" "$work/trace"
  cp -r "$sample" "$root"
  cp -r "$root" "$work/before"
  env "$@" "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$queue" apply \
    "$work/formats.json" >"$work/out" 2>"$work/err"
}
# The operation of a traced run that matches the pattern (its first).
operation() {
  apply LD_PRELOAD="$faults" VNFAULT_TRACE_FILE="$work/trace" >/dev/null
  grep -m 1 -E "$1" "$work/trace" | cut -d' ' -f1
}
# The tree as it was, but for the file $1 (relative to the model's inf/), which may be new.
unchanged_tree() {
  [ -z "${1:-}" ] || rm -f "$root/lm7100d/inf/$1"
  diff -r "$work/before" "$root" >/dev/null
}
queue_as_read() { cmp -s "$ppd" "$work/queue.ppd"; }

# case | setup (run before apply, sets the run's environment) | status | message | uploads | the
# one new file the run may leave: a media command file renamed into place before the failure
read_only() { point=$(operation ' open .*\.\$\$\$$'); env_of_run=(LD_PRELOAD="$faults" VNFAULT_AT="$point" VNFAULT_ACTION=fail VNFAULT_ERRNO=EROFS); }
immutable() {
  rm -rf "$root"
  cp -r "$sample" "$root"
  chattr +i "$root/lm7100d/inf/PaperDimension" 2>/dev/null
}
rename_fails() { point=$(operation ' rename .*/vnlm7100dfunc'); env_of_run=(LD_PRELOAD="$faults" VNFAULT_AT="$point" VNFAULT_ACTION=fail); }
cases=(
  "a read-only file system|read_only|1|Read-only file system|0"
  "an immutable driver file|immutable|1|PaperDimension: Operation not permitted|0"
  "a rename that fails after the upload|rename_fails|1|the queue's PPD was put back as it was|2|customtape/Shelf labels.bin"
)
# The queue as the sample makes it, and the copy the cases compare it with.
reset_queue() { lpadmin -p "$queue" -P "$sample/ppd/vnlabel.ppd" 2>/dev/null && cp "$ppd" "$work/queue.ppd"; }
for row in "${cases[@]}"; do
  IFS='|' read -r what setup status message sent newfile <<<"$row"
  reset_queue
  "$setup"
  reset_queue
  if [ "$setup" = immutable ]; then
    # Not every file system keeps the flag (tmpfs before Linux 6.0 does not).
    if ! lsattr "$root/lm7100d/inf/PaperDimension" 2>/dev/null | grep -q '^....i'; then
      echo "skipped: $what (no immutable flag here)"
      continue
    fi
    rm -rf "$work/before"
    cp -r "$root" "$work/before"
    before=$(uploads)
    "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$queue" apply "$work/formats.json" \
      >"$work/out" 2>"$work/err"
    got=$?
    chattr -i "$root/lm7100d/inf/PaperDimension"
  else
    [ -n "$point" ] || { fail "$what: no such operation in the traced run"; continue; }
    before=$(uploads)
    apply "${env_of_run[@]}"
    got=$?
  fi
  uploaded=$(($(uploads) - before))
  if [ "$got" -eq "$status" ] && grep -qF "$message" "$work/err" && [ "$uploaded" -eq "$sent" ] &&
    queue_as_read && unchanged_tree "$newfile"; then
    pass "$what: $(cat "$work/err")"
  else
    fail "$what: status $got, $uploaded uploads, $(cat "$work/out" "$work/err")$(queue_as_read || echo '; the queue changed')$(unchanged_tree "$newfile" || echo '; the tree changed')"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
