#!/usr/bin/env bash
# vnlabeladm check and repair of the queue side against a private CUPS server. The label tool,
# with the real companion, adds three formats to a sample tree and its queue; each case breaks the
# queue's PPD in one way (a page size lost, the queue made again, a wrong translation, one in
# another character set, a wrong size or imageable area, numbers that do not parse, a page size
# the driver files do not know). Then check names exactly that kind on the queue and exits 1;
# repair sends the PPD back once and check exits 0; a second repair sends nothing; lpoptions
# offers exactly the standard sizes and the driver files' formats; cupstestppd passes; a page
# size put back is the one the companion wrote, and the driver files are left alone.
# Then a page size that the PPD of a queue made again cannot hold: repair puts back the others,
# names it, leaves the driver files alone and exits 1. A PPD that someone changes on the server
# while a repair runs (the fault-injection library stops the run between its fetch and its
# upload): the repair sends nothing, says so and exits 1, and the next one finishes the job.
# Last, a queue that does not exist and a server that is gone: exit 3, named.
#
# usage: queue_cups.sh BIN_DIR SAMPLE_TREE FAULT_LIBRARY
# BIN_DIR holds vnlabeladm, vnpapertoolcups and the label tool's name vnpapertoollpr_lm7100d.
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
faults=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpoptions lpstat cupstestppd

work=$(mktemp -d /tmp/vnqueue.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
ppd=$conf/ppd/$queue.ppd
make_queue() { lpadmin -p "$queue" -E -v file:/dev/null -P "$1" 2>"$work/lpadmin.err"; }
make_queue "$sample/ppd/vnlabel.ppd" || { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }

# The consistent tree and queue every case starts from, made by the label tool.
base=$work/base
cp -r "$sample" "$base"
mkdir "$base/lm7100d/lpd"
cp "$bin/vnpapertoolcups" "$base/lm7100d/lpd/"
inf=lm7100d/inf
for format in "Shelf labels|-w 62 -h 100 -g 3 -t 1.5 -b 1.5 -l 1.5 -r 1.5 -S 1" \
  "Tape 58|-w 58 -h 20 -l 3 -r 3" "Café|-w 50.5 -h 30 -t 2 -b 2 -l 0.7 -r 1.3 -S 1"; do
  # shellcheck disable=SC2086
  SORVANE_ROOT=$base "$bin/vnpapertoollpr_lm7100d" -P "$queue" -n "${format%%|*}" ${format#*|} \
    >"$work/out" 2>&1 || { cat "$work/out"; echo "FAIL: the label tool did not add ${format%%|*}"; exit 1; }
done
cp "$ppd" "$work/base.ppd"
shelf=$(grep -o '^VnL[0-9A-F]\{12\}/Shelf labels$' "$base/$inf/vnlm7100dfunc" | cut -c1-15)
tape=$(grep -o '^VnL[0-9A-F]\{12\}/Tape 58$' "$base/$inf/vnlm7100dfunc" | cut -c1-15)
cafe=$(grep -o '^VnL[0-9A-F]\{12\}/Café$' "$base/$inf/vnlm7100dfunc" | cut -c1-15)
[ -n "$shelf" ] && [ -n "$tape" ] && [ -n "$cafe" ] || { echo "FAIL: the label tool's formats are not in the tree"; exit 1; }

root=$work/root
target=$queue
adm() { "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$target" "$@" >"$work/out" 2>"$work/err"; }
# The page size choices the queue offers and those it should: the sample's and the formats'.
offered() { lpoptions -p "$queue" -l | sed -n 's/^PageSize[^:]*: //p' | tr -d '*' | tr ' ' '\n' | sed '/^$/d' | sort; }
expected() {
  { grep -o '^\*PageSize [^/]*' "$sample/ppd/vnlabel.ppd" | cut -d' ' -f2
    grep -o '^VnL[0-9A-F]\{12\}' "$root/$inf/vnlm7100dfunc"; } | sort
}
# The PPD with its lines sorted: a page size put back may stand elsewhere in the file.
sorted() { sort "$1"; }
# Uploads a copy of the queue's PPD edited by sed script $1.
upload_edited() { sed "$1" "$work/base.ppd" >"$work/edited.ppd" && make_queue "$work/edited.ppd"; }

# The ways of breaking the queue, each from the base tree and PPD.
lost_page_size() { upload_edited "/$shelf/d"; }
queue_made_again() { lpadmin -x "$queue" && make_queue "$sample/ppd/vnlabel.ppd"; }
wrong_translation() { upload_edited "s#^\*PageSize $tape/Tape 58:#*PageSize $tape/Tape 59:#"; }
wrong_imageable_area() { upload_edited "/^\*ImageableArea $shelf/s/4.25 4.25/4.25 9.25/"; }
wrong_size() { upload_edited "/^\*PaperDimension $tape/s/\"[0-9.]* /\"100.00 /"; }
numbers_that_do_not_parse() { upload_edited "/^\*ImageableArea $shelf/s/4.25 4.25/4.25 4,25/"; }
# The name's UTF-8 bytes in a PPD whose character set is Latin-1.
another_character_set() { upload_edited "s#/Caf<E9>:#/Caf<C3A9>:#"; }
removed_from_the_files_only() { adm remove 'Tape 58' --local; }

# Each case: the break, the kind check must report, how many, and whether repair gives back
# the base PPD (a page size the files do not know is taken out instead).
cases=(
  "lost_page_size queue-missing-page-size 1 same"
  "queue_made_again queue-missing-page-size 3 same"
  "wrong_translation queue-wrong-page-size 1 same"
  "wrong_imageable_area queue-wrong-page-size 1 same"
  "wrong_size queue-wrong-page-size 1 same"
  "numbers_that_do_not_parse queue-wrong-page-size 1 same"
  "another_character_set queue-wrong-page-size 1 same"
  "removed_from_the_files_only queue-unknown-page-size 1 other"
)

for entry in "${cases[@]}"; do
  read -r what kind count outcome <<<"$entry"
  rm -rf "$root"
  cp -r "$base" "$root"
  make_queue "$work/base.ppd" || { fail "$what: lpadmin: $(cat "$work/lpadmin.err")"; continue; }
  "$what" || { fail "$what: could not break the queue"; continue; }

  adm check
  status=$?
  problems=$(grep -c '^queue '"$queue"': .* \['"$kind"'\]$' "$work/out")
  if [ "$status" -eq 1 ] && [ "$problems" -eq "$count" ] && [ "$(grep -c '\]$' "$work/out")" -eq "$count" ]; then
    pass "$what: check reports $count $kind on queue $queue"
  else
    fail "$what: check gave $status, expected $count $kind: $(cat "$work/out" "$work/err")"
  fi

  before=$(uploads)
  adm repair --dry-run
  [ "$(uploads)" -eq "$before" ] || fail "$what: a dry run sent the PPD"
  adm repair
  status=$?
  sent=$(($(uploads) - before))
  if [ "$status" -eq 0 ] && [ "$sent" -eq 1 ]; then
    pass "$what: repair sent the PPD once: $(head -n 1 "$work/out")"
  else
    fail "$what: repair gave $status and sent $sent times: $(cat "$work/out" "$work/err")"
  fi
  adm check || fail "$what: check after repair gave $?: $(cat "$work/out" "$work/err")"
  cp "$ppd" "$work/repaired.ppd"
  before=$(uploads)
  adm repair
  if [ $? -eq 0 ] && [ "$(uploads)" -eq "$before" ] && grep -q 'nothing to repair' "$work/out" &&
    cmp -s "$ppd" "$work/repaired.ppd"; then
    pass "$what: a second repair changes nothing"
  else
    fail "$what: a second repair: $(cat "$work/out" "$work/err"), $(($(uploads) - before)) uploads"
  fi

  [ "$(offered)" = "$(expected)" ] ||
    fail "$what: the queue offers $(offered | tr '\n' ' '); expected $(expected | tr '\n' ' ')"
  cupstestppd -q "$ppd" >/dev/null || fail "$what: cupstestppd fails: $(cupstestppd "$ppd")"
  if [ "$outcome" = same ]; then
    cmp -s <(sorted "$work/base.ppd") <(sorted "$ppd") ||
      fail "$what: the repaired PPD is not the companion's: $(diff <(sorted "$work/base.ppd") <(sorted "$ppd"))"
    diff -r "$base" "$root" >"$work/diff" || fail "$what: repair changed the driver files: $(cat "$work/diff")"
  fi
done

# A queue made again from a PPD in a character set without "é": the other page sizes go back,
# Café's is named, and no driver file changes.
rm -rf "$root"
cp -r "$base" "$root"
sed 's/^\*LanguageEncoding: ISOLatin1/*LanguageEncoding: MacStandard/' "$sample/ppd/vnlabel.ppd" >"$work/mac.ppd"
lpadmin -x "$queue" && make_queue "$work/mac.ppd" || fail "mac.ppd: $(cat "$work/lpadmin.err")"
before=$(uploads)
adm repair
status=$?
if [ "$status" -eq 1 ] && [ "$(($(uploads) - before))" -eq 1 ] &&
  grep -q "page size $cafe for \"Café\" cannot be put back: the name holds non-ASCII characters" "$work/err" &&
  [ "$(grep -c '^added page size' "$work/out")" -eq 2 ]; then
  pass "a page size the PPD cannot hold: $(cat "$work/err")"
else
  fail "a page size the PPD cannot hold: repair gave $status, $(($(uploads) - before)) uploads: $(cat "$work/out" "$work/err")"
fi
diff -r "$base" "$root" >"$work/diff" || fail "a page size the PPD cannot hold: the driver files changed: $(cat "$work/diff")"
adm check
[ $? -eq 1 ] && grep -q "it cannot be put back" "$work/out" && [ "$(grep -c '\]$' "$work/out")" -eq 1 ] ||
  fail "check after it: $(cat "$work/out" "$work/err")"
before=$(uploads)
adm repair
[ $? -eq 1 ] && [ "$(uploads)" -eq "$before" ] || fail "a second repair of it: $(cat "$work/out" "$work/err")"

# A PPD that changes on the server between the repair's fetch and its upload. The run stops just
# before it creates the file it sends (after its fetch, before it reads the PPD again), found in
# a traced run of the same repair.
rm -rf "$root"
cp -r "$base" "$root"
mkdir -p "$work/tmp"
make_queue "$work/base.ppd" && lost_page_size || fail "conflict: $(cat "$work/lpadmin.err")"
env LD_PRELOAD="$faults" TMPDIR="$work/tmp" VNFAULT_TRACE_FILE="$work/trace" "$bin/vnlabeladm" --model lm7100d --root "$root" \
  --queue "$queue" repair >"$work/out" 2>&1 || fail "conflict: the traced repair: $(cat "$work/out")"
point=$(grep -m 1 " open $work/tmp/" "$work/trace" | cut -d' ' -f1)
rm -rf "$root"
cp -r "$base" "$root"
lost_page_size || fail "conflict: $(cat "$work/lpadmin.err")"
# A simple command, so that the background job is the program itself.
env LD_PRELOAD="$faults" TMPDIR="$work/tmp" VNFAULT_AT="$point" VNFAULT_ACTION=stop \
  "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$queue" repair >"$work/out" 2>"$work/err" &
run=$!
for _ in $(seq 1 100); do
  [ "$(awk '{print $3}' "/proc/$run/stat" 2>/dev/null)" = T ] && break
  sleep 0.05
done
stopped=$(awk '{print $3}' "/proc/$run/stat" 2>/dev/null)
make_queue "$work/base.ppd"
cp "$ppd" "$work/changed.ppd"
before=$(uploads)
kill -CONT "$run"
wait "$run"
status=$?
if [ -n "$point" ] && [ "$stopped" = T ] && [ "$status" -eq 1 ] && [ "$(uploads)" -eq "$before" ] &&
  grep -q "the queue's PPD changed on the server after it was read; nothing was sent" "$work/err" &&
  cmp -s "$ppd" "$work/changed.ppd"; then
  pass "a PPD changed meanwhile: $(cat "$work/err")"
else
  fail "a PPD changed meanwhile (point $point, $stopped): repair gave $status, $(($(uploads) - before)) uploads: $(cat "$work/out" "$work/err")"
fi
diff -r "$base" "$root" >"$work/diff" || fail "a PPD changed meanwhile: the driver files changed: $(cat "$work/diff")"
adm repair && adm check || fail "a PPD changed meanwhile: the repair after it: $(cat "$work/out" "$work/err")"

target=nosuch
adm check
status=$?
target=$queue
[ "$status" -eq 3 ] && grep -q 'nosuch' "$work/err" && pass "a queue that does not exist: $(cat "$work/err")" ||
  fail "a queue that does not exist gave $status: $(cat "$work/err")"

stop_server
adm check
status=$?
[ "$status" -eq 3 ] && grep -q "$CUPS_SERVER" "$work/err" && pass "a server that is gone: $(cat "$work/err")" ||
  fail "a server that is gone gave $status: $(cat "$work/err")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
