#!/usr/bin/env bash
# Runs vnpapertoolcups against a private CUPS server: a cupsd in the foreground with its own
# configuration, state, cache, spool and log directories in a temporary directory, listening on
# 127.0.0.1 at a free port and on its own domain socket. A queue made from the sample PPD gets
# a label format added and removed; lpoptions must offer it exactly in between and cupstestppd
# must pass the queue's PPD every time. The server is stopped at the end, also on failure.
#
# usage: cups_integration.sh COMPANION SAMPLE_PPD [LABEL_TOOL SAMPLE_TREE]
# With LABEL_TOOL (vnpapertoollpr) and the sample model tree, the label tool runs the companion
# the way an installed driver does. Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

absolute() { [ -z "$1" ] || readlink -f "$1"; }
companion=$(absolute "$1")
sample_ppd=$(absolute "$2")
label_tool=$(absolute "${3:-}")
sample_tree=$(absolute "${4:-}")

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpoptions cupstestppd lpstat

work=$(mktemp -d /tmp/vncups.XXXXXX)
# shellcheck source=private_cupsd.sh
. "$(dirname "$0")/private_cupsd.sh"
# shellcheck source=server_checks.sh
. "$(dirname "$0")/server_checks.sh"

start_server
pass "cupsd runs on $CUPS_SERVER and $socket"

queue=vnlabel
ppd=$conf/ppd/$queue.ppd
lpadmin -p "$queue" -E -v file:/dev/null -P "$sample_ppd" 2>"$work/lpadmin.err" ||
  { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }
original=$(cat "$ppd")

page_sizes() { lpoptions -p "$queue" -l | grep '^PageSize/'; }
check_ppd() {
  if cupstestppd -q "$ppd"; then pass "cupstestppd passes $1"; else fail "cupstestppd fails $1"; cupstestppd "$ppd"; fi
}
# Number of custom page sizes whose translation string is $1 in the queue's PPD.
count_named() { grep -c "^\*PageSize VnL[0-9A-F]\{12\}/$1: " "$ppd"; }

check_ppd "the queue's PPD"
name='Shelf "big" 30'
id1=VnL0E1E01E3F1B2
id2=VnL0E1E01E5A0C1
add() {
  "$companion" -P "$queue" -n "$name" -w 30 -h 30 -l 1.50 -t 3.00 -r 1.50 -b 3.00 -g 3.00 -S 1 \
    -m 0.00 -o 0.00 -specid "$1" -show 1 >"$work/out" 2>"$work/err"
}

# --- add --------------------------------------------------------------------------------------
if add "$id1"; then pass "add exits 0: $(cat "$work/out")"; else fail "add: $(cat "$work/err")"; fi
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "add -show 1 prints one line"
page_sizes | grep -qw "$id1" && pass "lpoptions offers $id1" || fail "lpoptions lacks $id1: $(page_sizes)"
[ "$(count_named "$name")" -eq 1 ] || fail "one page size named $name"
[ "$(grep -c "^\*UIConstraints:	\*VnMargin [0-9]*	\*PageSize $id1\$" "$ppd")" -eq 16 ] ||
  fail "16 constraint lines for $id1"
check_ppd "after the add"

# --- adding the same name again replaces it ---------------------------------------------------
if add "$id2"; then pass "second add exits 0: $(cat "$work/out")"; else fail "second add: $(cat "$work/err")"; fi
[ "$(count_named "$name")" -eq 1 ] && pass "still one page size named $name" || fail "$(count_named "$name") page sizes named $name"
page_sizes | grep -qw "$id1" && fail "$id1 still offered"
page_sizes | grep -qw "$id2" || fail "$id2 not offered"
grep -q "$id1" "$ppd" && fail "$id1 left in the PPD"
check_ppd "after the second add"

# --- remove -----------------------------------------------------------------------------------
if "$companion" -P "$queue" -d "$name" -show 1 >"$work/out" 2>"$work/err"; then
  pass "remove exits 0: $(cat "$work/out")"
else
  fail "remove: $(cat "$work/err")"
fi
page_sizes | grep -q 'VnL' && fail "a custom page size is still offered: $(page_sizes)" || pass "lpoptions no longer offers it"
[ "$(cat "$ppd")" == "$original" ] && pass "the PPD is as the queue got it" || fail "the PPD differs from the original"
check_ppd "after the remove"

# --- names the server does not know, names a PPD cannot hold, bad command lines ---------------
before=$(stat -c %Y.%s "$ppd")
"$companion" -P "$queue" -d "No such label" -show 1 >"$work/out" 2>"$work/err" &&
  pass "removing an unknown name exits 0" || fail "unknown name: $(cat "$work/err")"
[ -s "$work/out" ] && fail "removing an unknown name says: $(cat "$work/out")"
[ "$(stat -c %Y.%s "$ppd")" == "$before" ] || fail "removing an unknown name changed the PPD"

"$companion" -P "$queue" -n "a:b" -w 30 -h 30 -specid "$id1" 2>"$work/err"
status=$?
[ $status -ne 0 ] && grep -q "$queue" "$work/err" && pass "a name with ':' is refused: $(cat "$work/err")" ||
  fail "a name with ':' gave status $status: $(cat "$work/err")"
"$companion" -P nosuchqueue -d x 2>"$work/err"
status=$?
[ $status -ne 0 ] && grep -q nosuchqueue "$work/err" && pass "an unknown queue fails: $(cat "$work/err")" ||
  fail "an unknown queue gave status $status"
"$companion" -P "two words" -d x 2>"$work/err"
[ $? -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '"two words" is no queue name' "$work/err" &&
  pass "a queue name CUPS refuses gives one line: $(cat "$work/err")" || fail "bad queue name: $(cat "$work/err")"
# A port nobody listens on: the connection is refused.
CUPS_SERVER=127.0.0.1:1 "$companion" -P "$queue" -d x 2>"$work/err"
[ $? -eq 1 ] && grep -q 'cannot connect: Connection refused$' "$work/err" &&
  pass "a refused connection says so: $(cat "$work/err")" || fail "refused connection: $(cat "$work/err")"
"$companion" -P "$queue" -d 2>"$work/err"
[ $? -eq 2 ] && grep -q '^usage:' "$work/err" && pass "a bad command line gives status 2" || fail "bad command line"

# --- the label tool runs the companion --------------------------------------------------------
if [ -n "$label_tool" ] && [ -x "$label_tool" ] && [ -d "$sample_tree/lm7100d" ]; then
  root=$work/root
  cp -a "$sample_tree/." "$root"
  mkdir -p "$root/lm7100d/lpd" "$work/bin"
  cp "$companion" "$root/lm7100d/lpd/vnpapertoolcups"
  ln -s "$label_tool" "$work/bin/vnpapertoollpr_lm7100d"
  func=$root/lm7100d/inf/vnlm7100dfunc
  e2e_name="End to end 'label'"
  SORVANE_ROOT=$root "$work/bin/vnpapertoollpr_lm7100d" -P "$queue" -n "$e2e_name" -w 40 -h 60 \
    -l 2 -r 2 -t 3 -b 3 -g 3 -S 1 >"$work/out" 2>&1
  status=$?
  id=$(grep -o "^VnL[0-9A-F]\{12\}/$e2e_name\$" "$func" | cut -c1-15)
  if [ $status -eq 0 ] && [ -n "$id" ] && grep -q "^\*PageSize $id/$e2e_name: " "$ppd" && page_sizes | grep -qw "$id"; then
    pass "the label tool added $id on both sides"
  else
    fail "label tool add: status $status, id '$id': $(cat "$work/out")"
  fi
  check_ppd "after the label tool's add"
  SORVANE_ROOT=$root "$work/bin/vnpapertoollpr_lm7100d" -P "$queue" -d "$e2e_name" >"$work/out" 2>&1
  status=$?
  if [ $status -eq 0 ] && ! grep -q "$e2e_name" "$func" && ! page_sizes | grep -q VnL; then
    pass "the label tool removed it on both sides"
  else
    fail "label tool remove: status $status: $(cat "$work/out")"
  fi
  check_ppd "after the label tool's remove"
  # A name that no queue holds is refused by the label tool itself, with the reason, before it
  # touches the queue or its files.
  before_func=$(cat "$func")
  SORVANE_ROOT=$root "$work/bin/vnpapertoollpr_lm7100d" -P "$queue" -n "bad:name" -w 40 -h 60 -S 1 \
    >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 0 ] && [ "$(cat "$func")" == "$before_func" ] && grep -q "holds a ':'" "$work/err" &&
    pass "a name no queue holds is refused with its reason, the files unchanged" ||
    fail "refused name: label tool status $status: $(cat "$work/out" "$work/err")"
else
  echo "note: label tool or sample model tree not there; its end-to-end step is left out"
fi

# --- a server that refuses the change ---------------------------------------------------------
stop_server
# Access from the local host is always allowed; a user that nobody is can still be required.
write_cupsd_conf "  AuthType Basic
  Require user no-such-user-here"
start_server
before=$(cat "$ppd")
add "$id1" </dev/null
status=$?
[ $status -ne 0 ] && grep -q "$queue" "$work/err" && pass "a refusing server: status $status: $(cat "$work/err")" ||
  fail "a refusing server gave status $status: $(cat "$work/out") $(cat "$work/err")"
[ "$(cat "$ppd")" == "$before" ] || fail "the refused change reached the PPD"

# --- server down ------------------------------------------------------------------------------
stop_server
"$companion" -P "$queue" -d "$name" 2>"$work/err"
status=$?
[ $status -ne 0 ] && grep -q "$CUPS_SERVER" "$work/err" && pass "server down: status $status: $(cat "$work/err")" ||
  fail "server down gave status $status: $(cat "$work/err")"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed; server log:"
  cat "$work/log/error_log" 2>/dev/null
  exit 1
fi
echo "all checks passed"
