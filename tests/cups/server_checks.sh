# The frame of a test script that runs checks against the private CUPS server: source it after
# private_cupsd.sh. It stops the server and removes $work when the script ends (KEEP_WORK keeps
# $work for a look afterwards), and counts failed checks: fail and pass print one line each.

cleanup() {
  stop_server
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
