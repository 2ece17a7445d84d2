#!/usr/bin/env bash
# A label format that IPP clients cannot choose, against a private CUPS server: the label tool
# adds one of 62.5 x 100.5 mm, which reaches the queue as 62 x 100 mm beside the built-in
# 62x100mm, and one of a size of its own. The server's IPP answer offers one media size fewer
# than the PPD has page sizes; `check --queue` names the first format only, as a warning (the
# queue and the files agree: exit 0), in its text and in its JSON.
#
# usage: ipp_lookalike_cups.sh BIN_DIR SAMPLE_TREE
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpstat python3

work=$(mktemp -d /tmp/vnipp.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
lpadmin -p "$queue" -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" 2>"$work/lpadmin.err" ||
  { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }

# The media sizes the server offers IPP clients for the queue (Get-Printer-Attributes).
ipp_media() {
  python3 - "$port" "$queue" <<'PY'
import struct, sys, urllib.request
port, queue = sys.argv[1], sys.argv[2]
uri = "ipp://127.0.0.1:%s/printers/%s" % (port, queue)
def attr(tag, name, value):
    return struct.pack(">BH", tag, len(name)) + name.encode() + struct.pack(">H", len(value)) + value.encode()
body = struct.pack(">BBHI", 2, 0, 0x000B, 1) + b"\x01" + attr(0x47, "attributes-charset", "utf-8") \
    + attr(0x48, "attributes-natural-language", "en") + attr(0x45, "printer-uri", uri) \
    + attr(0x44, "requested-attributes", "media-supported") + b"\x03"
request = urllib.request.Request("http://127.0.0.1:%s/printers/%s" % (port, queue), body,
                                 {"Content-Type": "application/ipp"})
data = urllib.request.urlopen(request, timeout=10).read()
pos, name, media = 9, None, []
while pos < len(data) and data[pos] != 3:
    tag = data[pos]
    pos += 1
    if tag < 0x10:
        continue
    (length,) = struct.unpack(">H", data[pos:pos + 2]); pos += 2
    if length:
        name = data[pos:pos + length].decode(); pos += length
    (length,) = struct.unpack(">H", data[pos:pos + 2]); pos += 2
    if name == "media-supported":
        media.append(data[pos:pos + length].decode())
    pos += length
print("\n".join(media))
PY
}

root=$work/root
cp -r "$sample" "$root"
mkdir "$root/lm7100d/lpd"
cp "$bin/vnpapertoolcups" "$root/lm7100d/lpd/"
[ "$(ipp_media | wc -l)" -eq 4 ] || fail "the sample queue offers IPP clients: $(ipp_media)"
for format in "Wide|-w 62.5 -h 100.5 -t 1.5 -b 1.5 -l 1.5 -r 1.5" "Tape 58|-w 58 -h 20 -l 3 -r 3"; do
  # shellcheck disable=SC2086
  SORVANE_ROOT=$root "$bin/vnpapertoollpr_lm7100d" -P "$queue" -n "${format%%|*}" ${format#*|} \
    >"$work/out" 2>&1 || { cat "$work/out"; echo "FAIL: the label tool did not add ${format%%|*}"; exit 1; }
done
wide=$(grep -o '^VnL[0-9A-F]\{12\}/Wide$' "$root/lm7100d/inf/vnlm7100dfunc" | cut -c1-15)

# Six page sizes in the PPD, five media sizes over IPP: the server itself drops one.
offered=$(ipp_media | wc -l)
[ "$(grep -c '^\*PageSize [^ ]*/' "$work/conf/ppd/$queue.ppd")" -eq 6 ] && [ "$offered" -eq 5 ] &&
  pass "CUPS offers IPP clients $offered media sizes for 6 page sizes" ||
  fail "CUPS offers IPP clients: $(ipp_media)"

adm() { "$bin/vnlabeladm" --model lm7100d --root "$root" --queue "$queue" check "$@" >"$work/out" 2>"$work/err"; }
adm
status=$?
warning="queue $queue: warning: IPP clients cannot tell label format \"Wide\" ($wide) from page size 62x100mm: CUPS shows both as 62 x 100 mm and offers them only one"
[ "$status" -eq 0 ] && grep -qxF "$warning" "$work/out" && [ "$(grep -c warning "$work/out")" -eq 1 ] &&
  pass "check names the format IPP clients cannot choose, exit 0" ||
  fail "check gave $status: $(cat "$work/out" "$work/err")"
adm --json
status=$?
got=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["warnings"])' "$work/out" 2>&1)
[ "$status" -eq 0 ] && [ "$got" = "['$warning']" ] && pass "check --json lists the warning" ||
  fail "check --json gave $status: $got"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
