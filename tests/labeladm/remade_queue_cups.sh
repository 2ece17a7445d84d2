#!/usr/bin/env bash
# A queue made again from its plain PPD costs no label format. The label tool, with the real
# companion, adds fifty-two formats of varied geometry to a sample tree and its queue (widths and
# lengths with fractions, margins from 0 to 3 mm in tenths, every media type, energies, a
# non-ASCII name), and the settings tool selects one. The export of those formats, applied to the
# queue, changes nothing and sends nothing. Then the queue is deleted and made again from the
# plain PPD, and
# - check names every lost page size and exits 1;
# - repair sends the PPD once, leaves every driver file and media command file byte for byte as
#   it was, and puts every page size back within 0.01 mm of the one the companion first wrote;
# - check then exits 0, and a second repair sends nothing;
# - apply of the same formats to that queue changes nothing and sends nothing;
# - on the same tree and a queue made again once more, apply of the same formats changes no
#   driver file, sends the PPD once and puts the same page sizes back.
#
# usage: remade_queue_cups.sh BIN_DIR SAMPLE_TREE
# BIN_DIR holds vnlabeladm, vnpapertoolcups and the names vnpapertoollpr_lm7100d and
# vnprintconf_lm7100d. Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpoptions lpstat cupstestppd python3

work=$(mktemp -d /tmp/vnremade.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
ppd=$conf/ppd/$queue.ppd
plain=$sample/ppd/vnlabel.ppd
make_queue() { lpadmin -p "$queue" -E -v file:/dev/null -P "$plain" 2>"$work/lpadmin.err"; }
remake_queue() { lpadmin -x "$queue" && make_queue; }
make_queue || { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }

# The label tool makes every file durable; on a memory file system that costs nothing.
scratch=/tmp
[ -w /dev/shm ] && scratch=/dev/shm
root=$(mktemp -d "$scratch/vnremade-root.XXXXXX")
trap 'cleanup; rm -rf "$root"' EXIT
cp -r "$sample/." "$root"
mkdir "$root/lm7100d/lpd"
cp "$bin/vnpapertoolcups" "$root/lm7100d/lpd/"
inf=$root/lm7100d/inf

# The formats, as label tool options and as the entries of a format file.
widths=(25.4 38.1 50 50.8 57.15 62 62.5 76.2 89.99 101.6 29 102.35 19.05)
lengths=(12.7 20 29.5 30.48 50.8 76.2 100 101.6 152.4 203.2 40.25 66.6 300)
types=(continuous die-cut marks)
tenths() { echo "$(($1 / 10)).$(($1 % 10))"; }
count=52
declared=$work/formats.json
echo '[' >"$declared"
for ((i = 0; i < count; i++)); do
  case $i in
    7) name='Étiquette café' ;;
    11) name="O'Brien 11" ;;
    *) name=$(printf 'Format %02d' "$i") ;;
  esac
  w=${widths[i % 13]} h=${lengths[(i * 5 + 3) % 13]}
  l=$(tenths $((i * 7 % 31))) t=$(tenths $(((i * 11 + 3) % 31)))
  r=$(tenths $(((i * 13 + 5) % 31))) b=$(tenths $(((i * 17 + 9) % 31)))
  type=$((i % 3))
  args=(-P "$queue" -n "$name" -w "$w" -h "$h" -l "$l" -t "$t" -r "$r" -b "$b" -S "$type")
  entry="{\"name\": \"$name\", \"width\": $w, \"length\": $h, \"left\": $l, \"top\": $t,"
  entry+=" \"right\": $r, \"bottom\": $b, \"type\": \"${types[type]}\""
  if [ "$type" -eq 1 ]; then
    g=$(tenths $((i * 3 % 41 + 10)))
    args+=(-g "$g")
    entry+=", \"gap\": $g"
  elif [ "$type" -eq 2 ]; then
    m=$(tenths $((20 + i % 20))) o=$(tenths $((i % 15)))
    args+=(-m "$m" -o "$o")
    entry+=", \"mark\": $m, \"mark_offset\": $o"
  fi
  if [ $((i % 4)) -eq 0 ]; then
    args+=(-e 10)
    entry+=", \"energy\": 10"
  fi
  echo "$entry}$([ $((i + 1)) -lt $count ] && echo ,)" >>"$declared"
  SORVANE_ROOT=$root "$bin/vnpapertoollpr_lm7100d" "${args[@]}" >"$work/out" 2>&1 ||
    { cat "$work/out"; echo "FAIL: the label tool did not add $name"; exit 1; }
done
echo ']' >>"$declared"
SORVANE_ROOT=$root "$bin/vnprintconf_lm7100d" -P "$queue" -media 'Format 13' >"$work/out" 2>&1 &&
  grep -q "^MediaSize=VnL" "$inf/vnlm7100drc" ||
  { cat "$work/out"; echo "FAIL: the settings tool did not select Format 13"; exit 1; }
cp "$ppd" "$work/first.ppd"
cp -r "$root" "$work/driver-files"

adm() {
  "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$queue" "$@" >"$work/out" 2>"$work/err"
}
unchanged_files() {
  diff -r "$work/driver-files" "$root" >"$work/diff" && pass "$1: every driver file and media command file as it was" ||
    fail "$1: files changed: $(cat "$work/diff")"
}
# Every label page size of the first PPD is on the queue, each number within 3 hundredths of a
# point of the first: 0.01 mm (2.83 hundredths) and the rounding of each to two decimals.
page_sizes_back() {
  awk -v what="$1" -v count="$count" '
    function numbers(line, out,   n, i, parts, k) {
      n = split(line, parts, /[^0-9.]+/); k = 0
      for (i = 1; i <= n; i++) if (parts[i] ~ /^[0-9]+\.[0-9][0-9]$/) out[++k] = parts[i]
      return k
    }
    /^\*(PageSize|PageRegion|ImageableArea|PaperDimension) VnL[0-9A-F]+\// {
      key = $1 " " substr($2, 1, 15); value = $0; sub(/^[^"]*"/, "", value)
      if (FILENAME == ARGV[1]) { first[key] = value; total++ } else now[key] = value
    }
    END {
      for (key in first) {
        if (!(key in now)) { print "missing: " key; bad++; continue }
        if (first[key] == now[key]) { same++; continue }
        a = numbers(first[key], x); b = numbers(now[key], y)
        if (a != b) { print "other form: " key ": " now[key]; bad++; continue }
        for (i = 1; i <= a; i++) {
          d = x[i] - y[i]; if (d < 0) d = -d
          if (d > 0.035) { print "off by " d " pt: " key ": " now[key]; bad++; break }
        }
      }
      printf "%s: %d page size entries, %d as the companion first wrote them, %d off\n", what, total, same, bad
      exit bad > 0 || total != 4 * count
    }' "$work/first.ppd" "$ppd" >"$work/compare" && pass "$(tail -n 1 "$work/compare")" ||
    fail "$(cat "$work/compare")"
}

# --- the export of what the label tool added --------------------------------------------------
"$bin/vnlabeladm" --model lm7100d --root "$root" export --output "$work/exported.json" \
  >"$work/out" 2>"$work/err"
[ $? -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ] &&
  [ "$(grep -c '"name"' "$work/exported.json")" -eq "$count" ] &&
  pass "export writes the $count formats" || fail "export: $(cat "$work/out" "$work/err")"
before=$(uploads)
adm apply "$work/exported.json"
[ $? -eq 0 ] && [ "$(uploads)" -eq "$before" ] && [ "$(tail -n 1 "$work/out")" = "0 added, 0 replaced, 0 removed, $count unchanged" ] &&
  pass "apply of the export to the queue changes nothing and sends nothing" ||
  fail "apply of the export: $(cat "$work/out" "$work/err"), $(($(uploads) - before)) uploads"
unchanged_files "apply of the export"

# --- repair after the queue was made again ------------------------------------------------------
remake_queue || fail "remaking the queue: $(cat "$work/lpadmin.err")"
adm check
status=$?
missing=$(grep -c "^queue $queue: .*\[queue-missing-page-size\]\$" "$work/out")
[ "$status" -eq 1 ] && [ "$missing" -eq "$count" ] &&
  pass "check names the $count page sizes the queue lost" ||
  fail "check gave $status with $missing missing page sizes: $(cat "$work/out" "$work/err")"

before=$(uploads)
adm repair
status=$?
[ "$status" -eq 0 ] && [ "$(($(uploads) - before))" -eq 1 ] &&
  pass "repair sent the PPD once: $(tail -n 1 "$work/out")" ||
  fail "repair gave $status and sent $(($(uploads) - before)) times: $(cat "$work/out" "$work/err")"
grep -q 'removed' "$work/out" && fail "repair removed something: $(grep removed "$work/out")"
unchanged_files "repair"
page_sizes_back "repair"
cupstestppd -q "$ppd" >/dev/null || fail "cupstestppd fails after the repair: $(cupstestppd "$ppd")"

adm check && pass "check after the repair: $(cat "$work/out")" ||
  fail "check after the repair gave $?: $(cat "$work/out" "$work/err")"
before=$(uploads)
adm repair
[ $? -eq 0 ] && [ "$(uploads)" -eq "$before" ] && grep -q 'nothing to repair' "$work/out" &&
  pass "a second repair sends nothing" ||
  fail "a second repair: $(cat "$work/out" "$work/err"), $(($(uploads) - before)) uploads"

# --- apply accepts what repair put back ---------------------------------------------------------
before=$(uploads)
adm apply "$declared"
[ $? -eq 0 ] && [ "$(uploads)" -eq "$before" ] && [ "$(tail -n 1 "$work/out")" = "0 added, 0 replaced, 0 removed, $count unchanged" ] &&
  pass "apply after the repair changes nothing" ||
  fail "apply after the repair: $(cat "$work/out" "$work/err"), $(($(uploads) - before)) uploads"

# --- apply after the queue was made again -------------------------------------------------------
remake_queue || fail "remaking the queue: $(cat "$work/lpadmin.err")"
before=$(uploads)
adm apply "$declared" --json
status=$?
restored=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(len(r.get("restored_page_sizes", [])), r["changed"], len(r["unchanged"]), len(r["added"]) + len(r["replaced"]) + len(r["removed"]))' "$work/out" 2>&1)
[ "$status" -eq 0 ] && [ "$restored" = "$count True 0 0" ] && [ "$(($(uploads) - before))" -eq 1 ] &&
  pass "apply put back $count page sizes, sending the PPD once" ||
  fail "apply gave $status ($restored) and sent $(($(uploads) - before)) times: $(cat "$work/out" "$work/err")"
unchanged_files "apply"
page_sizes_back "apply"
before=$(uploads)
adm apply "$declared"
[ $? -eq 0 ] && [ "$(uploads)" -eq "$before" ] && [ "$(tail -n 1 "$work/out")" = "0 added, 0 replaced, 0 removed, $count unchanged" ] &&
  pass "a second apply changes nothing" ||
  fail "a second apply: $(cat "$work/out" "$work/err"), $(($(uploads) - before)) uploads"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
