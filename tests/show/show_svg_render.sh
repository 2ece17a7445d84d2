#!/usr/bin/env bash
# Renders the drawings of `vnlabeladm show --svg` with a real SVG renderer (rsvg-convert) to PNG at
# 10 pixels a millimetre and reads the pictures back: for a wide label (past the head's ends), a
# narrow one, one on marked media and continuous tape, the picture has the drawing's size, and the
# fill of each area (drawn in a colour of its own) lies where the format's geometry puts it: the
# label, its printable area inside its margins, the next label one pitch further down (length and
# gap), the label centred under the 104.1 mm print head, and the marks at their offset.
#
# usage: show_svg_render.sh BIN_DIR SAMPLE_TREE
# BIN_DIR holds vnlabeladm and the name vnpapertoollpr_lm7100d. Exit 77 (skipped) when
# rsvg-convert or python3 is missing.
set -uo pipefail

bin=$(readlink -f "$1")
sample=$(readlink -f "$2")
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" rsvg-convert python3

work=$(mktemp -d /tmp/vnshow.XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root
cp -r "$sample" "$root"
mkdir -p "$root/lm7100d/lpd"
printf '#!/bin/sh\nexit 0\n' >"$root/lm7100d/lpd/vnpapertoolcups"
chmod +x "$root/lm7100d/lpd/vnpapertoolcups"

# name, then the label tool's options; the checks read the geometry from the same options.
formats=(
  "Wide|-w 110 -h 50 -l 3 -r 3 -t 2 -b 1 -S 1 -g 2"
  "Narrow|-w 12 -h 30.5 -l 0.5 -r 2 -t 1 -b 0.25 -S 1 -g 1.5"
  "Marked|-w 57.15 -h 30.5 -t 0.25 -l 2.05 -r 3 -S 2 -m 3.5 -o 1.25"
  "Tape|-w 58 -h 40 -t 2 -b 3 -l 1 -r 4"
)
failures=0
for entry in "${formats[@]}"; do
  name=${entry%%|*}
  read -r -a options <<<"${entry#*|}"
  SORVANE_ROOT=$root "$bin/vnpapertoollpr_lm7100d" -P lp -n "$name" "${options[@]}" >"$work/out" 2>&1 ||
    { cat "$work/out"; echo "FAIL: the label tool did not add $name"; exit 1; }
  "$bin/vnlabeladm" --model lm7100d --root "$root" show "$name" --svg >"$work/$name.svg" 2>"$work/err" ||
    { cat "$work/err"; echo "FAIL: show $name --svg"; failures=$((failures + 1)); continue; }
  rsvg-convert --dpi-x 254 --dpi-y 254 -f png -o "$work/$name.png" "$work/$name.svg" 2>"$work/err" ||
    { cat "$work/err"; echo "FAIL: rsvg-convert cannot render $name"; failures=$((failures + 1)); continue; }
  python3 - "$work/$name.svg" "$work/$name.png" "$name" "${options[@]}" <<'PY' || failures=$((failures + 1))
import itertools, re, struct, sys, zlib

svg, png, name, options = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
PX = 10  # pixels a millimetre at 254 dots per inch
opt = dict(zip(options[::2], options[1::2]))
mm = lambda key: float(opt.get(key, 0))
width, length = mm('-w'), mm('-h')
left, right, top, bottom = mm('-l'), mm('-r'), mm('-t'), mm('-b')
kind = int(opt.get('-S', 0))
gap = mm('-g') if kind == 1 else 0

def read_png(path):
    """The rows of a plain 8-bit RGB or RGBA PNG, as RGB bytes."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat = 8, b''
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, 'not plain 8-bit RGB(A)'
            bpp = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + size
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytes(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if f == 1:
            out = bytearray(stride)
            for k in range(bpp):
                out[k::bpp] = bytes(v & 255 for v in itertools.accumulate(line[k::bpp]))
            line = bytes(out)
        elif f == 2:
            line = bytes((a + b) & 255 for a, b in zip(line, prev))
        elif f in (3, 4):
            out = bytearray(line)
            for i in range(stride):
                a = out[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if f == 3:
                    out[i] = (out[i] + (a + b) // 2) & 255
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    out[i] = (out[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            line = bytes(out)
        prev = line
        rows.append(line if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
    return w, h, rows

w, h, rows = read_png(png)

def spans(row, colour, lo=0, hi=None):
    """The first and last pixel of a colour in a row (within pixels lo..hi), or None."""
    hi = w if hi is None else hi
    first = row.find(colour, 3 * lo, 3 * hi)
    while first != -1 and first % 3:
        first = row.find(colour, first + 1, 3 * hi)
    if first == -1:
        return None
    last = row.rfind(colour, 3 * lo, 3 * hi)
    while last % 3:
        last = row.rfind(colour, 3 * lo, last)
    return first // 3, last // 3

def box(*colours):
    """The bounding box (x0, y0, x1, y1) of the pixels of the fill colours."""
    found = None
    for y, row in enumerate(rows):
        for colour in colours:
            s = spans(row, bytes.fromhex(colour))
            if s:
                b = (s[0], y, s[1] + 1, y + 1)
                found = b if found is None else (min(found[0], b[0]), min(found[1], y), max(found[2], b[2]), y + 1)
    assert found, 'no pixel of ' + ' '.join(colours)
    return found

failed = []
def near(what, got, want, slack=2):
    if abs(got - want) > slack:
        failed.append('%s is %.1f px, not %.1f' % (what, got, want))

m = re.search(r'width="([0-9.]+)mm" height="([0-9.]+)mm"', open(svg).read())
near('the picture width', w, float(m.group(1)) * PX, 1)
near('the picture height', h, float(m.group(2)) * PX, 1)
label, printable = box('fdf1c7', '4a90d9'), box('4a90d9')
following, head = box('f3ecdc', 'b9d3ee'), box('4d5d6e')
near('the label width', label[2] - label[0], width * PX)
near('the label length', label[3] - label[1], length * PX)
near('the printable area from the left edge', printable[0] - label[0], left * PX)
near('the printable area from the top edge', printable[1] - label[1], top * PX)
near('the printable area width', printable[2] - printable[0], (width - left - right) * PX)
near('the printable area length', printable[3] - printable[1], (length - top - bottom) * PX)
near('the next label from this one', following[1] - label[1], (length + gap) * PX)
near('the head width', head[2] - head[0], 832 / 203 * 25.4 * PX)
# Centred on the head, to the dot (1.25 px) that the record's print offset rounds to.
near('the label centre against the head centre', (label[0] + label[2]) / 2, (head[0] + head[2]) / 2, 2.5)
if width > 104.1 and not (label[0] < head[0] and label[2] > head[2]):
    failed.append('the label does not reach past both ends of the head')
if kind == 2:
    # The rows of the mark beside the label's right edge; the first run is the label's own.
    mark_rows = [y for y, row in enumerate(rows) if spans(row, b'\xa0\x28\x2d', label[2], label[2] + 40)]
    assert mark_rows, 'no mark beside the label'
    run = next((i for i in range(1, len(mark_rows)) if mark_rows[i] != mark_rows[i - 1] + 1), len(mark_rows))
    # The record holds the mark in dots (1.25 px): its offset and length to half a dot.
    near('the mark from the top edge', mark_rows[0] - label[1], mm('-o') * PX, 3)
    near('the mark length', mark_rows[run - 1] + 1 - mark_rows[0], mm('-m') * PX, 3)
if failed:
    print('FAIL: %s: %s' % (name, '; '.join(failed)))
    sys.exit(1)
print('ok: %s: a %dx%d picture with every area where the geometry puts it' % (name, w, h))
PY
done
if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
