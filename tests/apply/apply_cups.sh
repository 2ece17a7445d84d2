#!/usr/bin/env bash
# vnlabeladm apply with --queue against a private CUPS server: each run fetches the queue's PPD
# once and sends it back at most once (the server's access log counts the
# CUPS-Add-Modify-Printer requests), only when it changed; lpoptions then offers exactly the
# declared formats, cupstestppd passes the PPD, and a format whose page size the queue lost gets
# it back with its identifier and files unchanged.
#
# usage: apply_cups.sh VNLABELADM SAMPLE_TREE
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

program=$(readlink -f "$1")
sample=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpoptions lpstat cupstestppd

work=$(mktemp -d /tmp/vnapply.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
lpadmin -p "$queue" -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" 2>/dev/null ||
  { echo "FAIL: lpadmin"; exit 1; }
ppd=$conf/ppd/$queue.ppd
root=$work/root
cp -r "$sample" "$root"

apply() {
  printf '%s' "$1" >"$work/formats.json"
  shift
  "$program" --model lm7100d --root "$root" --queue "$queue" apply "$work/formats.json" "$@" \
    >"$work/out" 2>"$work/err"
}
# The label format page sizes the queue offers, as "identifier" lines, sorted.
offered() { lpoptions -p "$queue" -l | grep '^PageSize' | grep -o 'VnL[0-9A-F]\{12\}' | sort; }
declared() { grep -o '^VnL[0-9A-F]\{12\}' "$root/lm7100d/inf/vnlm7100dfunc" | sort; }
# Runs apply with formats $1 (and options), expecting status 0 and $2 uploads.
expect_run() {
  local formats=$1 sends=$2 what=$3
  shift 3
  local before
  before=$(uploads)
  if apply "$formats" "$@"; then pass "$what: $(tail -n 1 "$work/out")"; else fail "$what: $(cat "$work/err")"; fi
  [ "$(uploads)" -eq $((before + sends)) ] && pass "$what sent the PPD $sends times" ||
    fail "$what sent the PPD $(($(uploads) - before)) times, not $sends"
  [ "$(offered)" = "$(declared)" ] && pass "$what: the queue offers exactly the driver files' formats" ||
    fail "$what: queue offers $(offered | tr '\n' ' '), files have $(declared | tr '\n' ' ')"
  cupstestppd -q "$ppd" >/dev/null || fail "$what: cupstestppd fails"
}

three='[{"name": "Shelf labels", "width": 62, "length": 100, "gap": 3, "top": 1.5, "bottom": 1.5,
         "left": 1.5, "right": 1.5, "type": "die-cut"},
        {"name": "Receipt", "width": 58, "length": 12},
        {"name": "Marked", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1}]'
changed='[{"name": "Shelf labels", "width": 62, "length": 100, "gap": 3, "top": 1.5, "bottom": 1.5,
         "left": 1.5, "right": 1.5, "type": "die-cut"},
        {"name": "Receipt", "width": 58, "length": 14}]'

expect_run "$three" 1 "adding three formats"
[ "$(offered | wc -l)" -eq 3 ] || fail "three page sizes expected"
expect_run "$three" 0 "the same again"
grep -q '3 unchanged' "$work/out" || fail "a rerun changed formats: $(cat "$work/out")"
cp "$ppd" "$work/ppd.before"
apply "$three" --check --prune
cmp -s "$ppd" "$work/ppd.before" || fail "--check changed the PPD"
expect_run "$changed" 1 "replacing one and pruning one" --prune
grep -q '^replaced Receipt$' "$work/out" && grep -q '^removed Marked$' "$work/out" ||
  fail "replace and prune: $(cat "$work/out")"

# Page sizes lost on the queue (the queue made again from its PPD) are put back; the formats
# keep their identifiers and files.
lpadmin -p "$queue" -P "$sample/ppd/vnlabel.ppd" 2>/dev/null
cp -r "$root" "$work/files.before"
expect_run "$changed" 1 "after the queue lost its page sizes"
[ "$(cat "$work/out")" = "restored the page size of Shelf labels
restored the page size of Receipt
0 added, 0 replaced, 0 removed, 0 unchanged, 2 page sizes restored" ] ||
  fail "the page sizes were not put back alone: $(cat "$work/out")"
diff -r "$work/files.before" "$root" >"$work/diff" || fail "putting page sizes back changed files: $(cat "$work/diff")"

# A name the PPD cannot hold is refused before anything changes.
apply '[{"name": "a:b", "width": 58, "length": 12}]'
status=$?
[ "$status" -eq 2 ] && grep -q 'entry 1 ("a:b")' "$work/err" && pass "a name the PPD cannot hold is refused" ||
  fail "a:b gave $status: $(cat "$work/err")"
# ... in a document read from standard input, which the message names as such.
printf '[{"name": "a:b", "width": 58, "length": 12}]' |
  "$program" --model lm7100d --root "$root" --queue "$queue" apply - >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] && grep -qF 'vnlabeladm: standard input: entry 1 ("a:b")' "$work/err" &&
  pass "standard input is named: $(cat "$work/err")" || fail "a:b from standard input gave $status: $(cat "$work/err")"

# A server that is gone: exit 3 and the server named.
stop_server
apply "$changed"
status=$?
[ "$status" -eq 3 ] && grep -q "$CUPS_SERVER" "$work/err" && pass "a server that is gone: $(cat "$work/err")" ||
  fail "server gone gave $status: $(cat "$work/err")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
