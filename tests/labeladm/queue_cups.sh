#!/usr/bin/env bash
# vnlabeladm check and repair of the queue side against a private CUPS server. The label tool,
# with the real companion, adds two formats to a sample tree and its queue; each case breaks the
# queue's PPD in one way (a page size lost, the queue made again, a wrong translation, size or
# imageable area, a page size the driver files do not know). Then check names exactly that
# kind on the queue and exits 1; repair sends the PPD back once and check exits 0; a second
# repair sends nothing; lpoptions offers exactly the standard sizes and the driver files'
# formats; cupstestppd passes; a page size put back is the one the companion wrote, and the
# driver files are left alone.
# Last, a queue that does not exist and a server that is gone: exit 3, named.
#
# usage: queue_cups.sh BIN_DIR SAMPLE_TREE
# BIN_DIR holds vnlabeladm, vnpapertoolcups and the label tool's name vnpapertoollpr_lm7100d.
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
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
  "Tape 58|-w 58 -h 20 -l 3 -r 3"; do
  # shellcheck disable=SC2086
  SORVANE_ROOT=$base "$bin/vnpapertoollpr_lm7100d" -P "$queue" -n "${format%%|*}" ${format#*|} \
    >"$work/out" 2>&1 || { cat "$work/out"; echo "FAIL: the label tool did not add ${format%%|*}"; exit 1; }
done
cp "$ppd" "$work/base.ppd"
shelf=$(grep -o '^VnL[0-9A-F]\{12\}/Shelf labels$' "$base/$inf/vnlm7100dfunc" | cut -c1-15)
tape=$(grep -o '^VnL[0-9A-F]\{12\}/Tape 58$' "$base/$inf/vnlm7100dfunc" | cut -c1-15)
[ -n "$shelf" ] && [ -n "$tape" ] || { echo "FAIL: the label tool's formats are not in the tree"; exit 1; }

root=$work/root
target=$queue
adm() { "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$target" "$@" >"$work/out" 2>"$work/err"; }
uploads() { grep -c 'CUPS-Add-Modify-Printer' "$work/log/access_log"; }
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
removed_from_the_files_only() { adm remove 'Tape 58' --local; }

# Each case: the break, the kind check must report, how many, and whether repair gives back
# the base PPD (a page size the files do not know is taken out instead).
cases=(
  "lost_page_size queue-missing-page-size 1 same"
  "queue_made_again queue-missing-page-size 2 same"
  "wrong_translation queue-wrong-page-size 1 same"
  "wrong_imageable_area queue-wrong-page-size 1 same"
  "wrong_size queue-wrong-page-size 1 same"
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
