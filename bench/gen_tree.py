#!/usr/bin/env python3
"""Writes a model tree with many custom label formats, the way years of vnpapertoollpr runs
would leave it: the function-definition file with one label entry per format after
"[CustomTape]" (newest first), the paper information file, the imaging-area and paper-dimension
tables with one line per format (oldest first), a settings file that selects the middle format,
a media command file per format in customtape/, and a companion program that succeeds at once.

The media command files are the label tool's own: it is run once per distinct size in a scratch
tree (--label-tool) and its files are kept in --media-cache for the next tree.

Prints, one per line as NAME=value, what the benchmark needs to know about the tree: the
paths, the middle format's name and identifier, and the lines and media command file that an
add of "Bench new" writes. With --json it writes no tree, only the formats in the form that
`vnlabeladm apply` reads.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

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
    # 90 distinct sizes, so that the media command files come from 90 runs of the label tool.
    name = "Shelf label %06d" % i
    width = 20 + 10 * (i % 9)
    length = 12 + 20 * (i // 9 % 10)
    return name, width, length, label_id(name, width, length, i)


def tool_args(width, length):
    return ["-w", str(width), "-h", str(length), "-g", "%g" % GAP, "-t", "%g" % MARGIN,
            "-b", "%g" % MARGIN, "-l", "%g" % MARGIN, "-r", "%g" % MARGIN, "-S", "1"]


def media_files(sizes, label_tool, cache, model):
    """Path of the label tool's media command file for each (width, length), made on demand."""
    os.makedirs(cache, exist_ok=True)
    paths = {size: os.path.join(cache, "%dx%d.bin" % size) for size in sizes}
    missing = [size for size, path in sorted(paths.items()) if not os.path.exists(path)]
    if missing:
        if not label_tool:
            sys.exit("media command files for %d sizes are not in %s: give --label-tool"
                     % (len(missing), cache))
        with tempfile.TemporaryDirectory() as scratch:
            write_tree(scratch, model, [], None, "/bin/true", {})
            env = dict(os.environ, SORVANE_ROOT=scratch)
            for width, length in missing:
                name = "Size %dx%d" % (width, length)
                subprocess.run([label_tool, "-P", "lp", "-n", name] + tool_args(width, length),
                               env=env, check=True, stdout=subprocess.DEVNULL)
                shutil.copyfile(os.path.join(scratch, model, "inf", "customtape", name + ".bin"),
                                paths[(width, length)])
    return paths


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


def tree_paths(root, model):
    inf = os.path.join(root, model, "inf")
    return {
        "FUNC": os.path.join(inf, "vn%sfunc" % model),
        "RC": os.path.join(inf, "vn%src" % model),
        "PAPERINF": os.path.join(inf, "paperinf%ssv1" % model),
        "IMAGING": os.path.join(inf, "ImagingArea"),
        "DIMENSION": os.path.join(inf, "PaperDimension"),
        "CUSTOMTAPE": os.path.join(inf, "customtape"),
    }


def write_tree(root, model, labels, selected, companion, media):
    """labels: (name, width, length, identifier), oldest first; selected: the identifier that
    the settings file's MediaSize names, or None for 90X1; media: (width, length) -> the path of
    its media command file."""
    paths = tree_paths(root, model)
    lpd = os.path.join(root, model, "lpd")
    os.makedirs(paths["CUSTOMTAPE"], exist_ok=True)
    os.makedirs(lpd, exist_ok=True)
    shutil.copyfile(companion, os.path.join(lpd, "vnpapertoolcups"))
    os.chmod(os.path.join(lpd, "vnpapertoolcups"), 0o755)

    entries = "".join("%s/%s\n" % (ident, name) for name, _, _, ident in reversed(labels))
    write(paths["FUNC"], SELECTION + "[CustomTape]\n" + entries)

    write(paths["RC"], "".join([
        "[%s]\n" % model, "Copies=1\n", "CutLabel=1\n", "CutAtEnd=ON\n", "Trimtape=OFF\n",
        "Compress=OFF\n", "Vladst=OFF\n", "Brightness=0\n", "Contrast=0\n", "Halftone=ERROR\n",
        "MirrorPrinting=OFF\n", "RotatePrinting=OFF\n", "Peeler=OFF\n", "Quality=SPEED\n",
        "Resolution=203\n", "Feed=0\n", "MediaSize=%s\n" % (selected or "90X1"), "Collate=OFF\n"]))

    write(paths["PAPERINF"], "".join(
        paperinf_line(ident, name, width, length) for name, width, length, ident in labels))
    write(paths["IMAGING"], "".join(
        imaging_line(ident, width, length) for _, width, length, ident in labels))
    write(paths["DIMENSION"], "".join(
        dimension_line(ident, width, length) for _, width, length, ident in labels))
    for name, width, length, _ in labels:
        shutil.copyfile(media[(width, length)], os.path.join(paths["CUSTOMTAPE"], name + ".bin"))
    return paths


def write_json(path, labels):
    with open(path, "w") as f:
        json.dump([{"name": name, "width": width, "length": length, "gap": GAP,
                    "top": MARGIN, "bottom": MARGIN, "left": MARGIN, "right": MARGIN,
                    "type": "die-cut"} for name, width, length, _ in labels], f, indent=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", help="install root to create")
    parser.add_argument("--count", type=int, required=True, help="number of label formats")
    parser.add_argument("--model", default="lm7100d")
    parser.add_argument("--companion", default="/bin/true",
                        help="program copied in as the companion (must exit 0)")
    parser.add_argument("--label-tool", help="vnpapertoollpr under the model's name, to make "
                        "the media command files that --media-cache lacks")
    parser.add_argument("--media-cache",
                        help="directory of the label tool's media command files, one per size")
    parser.add_argument("--json", metavar="FILE",
                        help="write the formats as a JSON array here instead of a tree")
    args = parser.parse_args()
    if not 0 <= args.count <= 1 << 20:
        sys.exit("count must lie between 0 and %d, so that identifiers stay distinct" % (1 << 20))

    labels = [label(i) for i in range(args.count)]
    if args.json:
        write_json(args.json, labels)
        return
    if not args.root or not args.media_cache:
        parser.error("--root and --media-cache are needed for a tree")
    middle = labels[args.count // 2] if labels else None
    # The add that the benchmark times: "Bench new", 62 by 100 mm, margins 1.5, gap 3. Its
    # identifier is made at run time; the peer appends lines of the same shape.
    new_name, new_width, new_length = "Bench new", 62, 100
    new_id = label_id(new_name, new_width, new_length, (1 << 20) - 1)

    sizes = {(width, length) for _, width, length, _ in labels} | {(new_width, new_length)}
    media = media_files(sizes, args.label_tool, args.media_cache, args.model)
    paths = write_tree(args.root, args.model, labels, middle and middle[3], args.companion, media)

    for key, value in sorted(paths.items()):
        print("%s=%s" % (key, value))
    if middle:
        print("MIDDLE_NAME=%s" % middle[0])
        print("MIDDLE_ID=%s" % middle[3])
    print("NEW_NAME=%s" % new_name)
    print("NEW_ARGS=%s" % " ".join(tool_args(new_width, new_length)))
    print("NEW_MEDIA=%s" % media[(new_width, new_length)])
    print("NEW_FUNC_LINE=%s/%s" % (new_id, new_name))
    print("NEW_PAPERINF_LINE=%s" % paperinf_line(new_id, new_name, new_width, new_length).rstrip("\n"))
    print("NEW_IMAGING_LINE=%s" % imaging_line(new_id, new_width, new_length).rstrip("\n"))
    print("NEW_DIMENSION_LINE=%s" % dimension_line(new_id, new_width, new_length).rstrip("\n"))


if __name__ == "__main__":
    main()
