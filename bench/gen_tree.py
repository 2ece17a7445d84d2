#!/usr/bin/env python3
"""Writes a model tree with many custom label formats, the way years of vnpapertoollpr runs
would leave it: the function-definition file with one label entry per format after
"[CustomTape]" (newest first), the paper information file, the imaging-area and paper-dimension
tables with one line per format (oldest first), a settings file that selects the middle format,
an empty customtape directory, and a companion program that succeeds at once.

Prints, one per line as NAME=value, what the benchmark needs to know about the tree: the
paths, the middle format's name and identifier, and the lines an add of "Bench new" writes.
"""

import argparse
import os
import shutil
import sys

STANDARD_SIZES = ["76x26", "51x26", "102x50", "102x152", "58X1", "76X1", "90X1", "102X1"]

SELECTION = """#selection values of the model
[SelectionItem]
Copies = {"1~999"}
Language = {us,canada,other}
CutLabel = {"1~99"}
CutAtEnd = {OFF,ON}
Trimtape = {OFF,ON}
Compress = {OFF,ON}
Vladst = {OFF,ON}
Brightness = {"-5~5"}
Contrast = {"-5~5"}
Halftone = {ERROR, BINARY, DITHER}
MirrorPrinting = {OFF,ON}
RotatePrinting = {OFF,ON}
Peeler = {OFF,ON}
Quality = {SPEED,QUALITY}
Resolution = {203}
Feed = {"-10~10"}
MediaSize = {%s}
Collate = {OFF,ON}
""" % ",".join(STANDARD_SIZES)

MARGIN = 1.5
GAP = 3.0


def dots(mm):
    return int(mm / 25.4 * 203)


def points(mm):
    return "%.2f" % (mm / 25.4 * 72)


def label_id(name, width, length, serial):
    # The identifier rule: name length, width, length, then the moment of the add; a distinct
    # serial in place of the moment (seconds low 4 bits, microseconds low 16 bits) keeps every
    # identifier of the tree distinct.
    return "VnL%02X%02X%03X%01X%04X" % (len(name.encode()), width & 0xFF, length & 0xFFF,
                                       (serial >> 16) & 0xF, serial & 0xFFFF)


def label(i):
    name = "Shelf label %06d" % i
    width = 20 + i % 81
    length = 12 + i % 200
    return name, width, length, label_id(name, width, length, i)


def paperinf_line(ident, name, width, length):
    return "%s/%s:\t%d\t%d\n" % (ident, name, dots(width - 2 * MARGIN), dots(length - 2 * MARGIN))


def imaging_line(ident, width, length):
    return "%s:\t%s\t%s\t%s\t%s\n" % (ident, points(MARGIN), points(MARGIN),
                                      points(width - MARGIN), points(length - MARGIN))


def dimension_line(ident, width, length):
    return "%s:\t%s\t%s\n" % (ident, points(width), points(length))


def write(path, text):
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="install root to create")
    parser.add_argument("--count", type=int, required=True, help="number of label formats")
    parser.add_argument("--model", default="lm7100d")
    parser.add_argument("--companion", default="/bin/true",
                        help="program copied in as the companion (must exit 0)")
    args = parser.parse_args()
    if not 1 <= args.count <= 1 << 20:
        sys.exit("count must lie between 1 and %d, so that identifiers stay distinct" % (1 << 20))

    model = args.model
    inf = os.path.join(args.root, model, "inf")
    lpd = os.path.join(args.root, model, "lpd")
    os.makedirs(os.path.join(inf, "customtape"), exist_ok=True)
    os.makedirs(lpd, exist_ok=True)
    companion = os.path.join(lpd, "vnpapertoolcups")
    shutil.copyfile(args.companion, companion)
    os.chmod(companion, 0o755)

    labels = [label(i) for i in range(args.count)]
    middle = labels[args.count // 2]

    paths = {
        "FUNC": os.path.join(inf, "vn%sfunc" % model),
        "RC": os.path.join(inf, "vn%src" % model),
        "PAPERINF": os.path.join(inf, "paperinf%ssv1" % model),
        "IMAGING": os.path.join(inf, "ImagingArea"),
        "DIMENSION": os.path.join(inf, "PaperDimension"),
    }

    entries = "".join("%s/%s\n" % (ident, name) for name, _, _, ident in reversed(labels))
    write(paths["FUNC"], SELECTION + "[CustomTape]\n" + entries)

    write(paths["RC"], "".join([
        "[%s]\n" % model, "Copies=1\n", "CutLabel=1\n", "CutAtEnd=ON\n", "Trimtape=OFF\n",
        "Compress=OFF\n", "Vladst=OFF\n", "Brightness=0\n", "Contrast=0\n", "Halftone=ERROR\n",
        "MirrorPrinting=OFF\n", "RotatePrinting=OFF\n", "Peeler=OFF\n", "Quality=SPEED\n",
        "Resolution=203\n", "Feed=0\n", "MediaSize=%s\n" % middle[3], "Collate=OFF\n"]))

    write(paths["PAPERINF"], "".join(
        paperinf_line(ident, name, width, length) for name, width, length, ident in labels))
    write(paths["IMAGING"], "".join(
        imaging_line(ident, width, length) for _, width, length, ident in labels))
    write(paths["DIMENSION"], "".join(
        dimension_line(ident, width, length) for _, width, length, ident in labels))

    # The add that the benchmark times: "Bench new", 62 by 100 mm, margins 1.5, gap 3. Its
    # identifier is made at run time; the peer appends lines of the same shape.
    new_name, new_width, new_length = "Bench new", 62, 100
    new_id = label_id(new_name, new_width, new_length, (1 << 20) - 1)
    for key, value in sorted(paths.items()):
        print("%s=%s" % (key, value))
    print("MIDDLE_NAME=%s" % middle[0])
    print("MIDDLE_ID=%s" % middle[3])
    print("NEW_NAME=%s" % new_name)
    print("NEW_ARGS=-w %d -h %d -g %g -t %g -b %g -l %g -r %g -S 1" % (
        new_width, new_length, GAP, MARGIN, MARGIN, MARGIN, MARGIN))
    print("NEW_FUNC_LINE=%s/%s" % (new_id, new_name))
    print("NEW_PAPERINF_LINE=%s" % paperinf_line(new_id, new_name, new_width, new_length).rstrip("\n"))
    print("NEW_IMAGING_LINE=%s" % imaging_line(new_id, new_width, new_length).rstrip("\n"))
    print("NEW_DIMENSION_LINE=%s" % dimension_line(new_id, new_width, new_length).rstrip("\n"))


if __name__ == "__main__":
    main()
