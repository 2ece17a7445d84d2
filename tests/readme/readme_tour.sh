#!/usr/bin/env bash
# Replays the README's tour and compares what it prints with what the README shows.
#
# The tour is every ```console block that follows a line `<!-- tour -->` in README.md, in order.
# In a block, a line that begins with "$ " is a command (continued on the next line while it
# ends with a backslash); the lines up to the next command are its output, standard output and
# standard error together. The commands run one after another in one shell, in a directory laid
# out like the source tree after `scripts/demo --keep`: sample/, build/bin (the programs under
# test) and build/demo/env, which points the shell at them and at a private CUPS server with the
# queue lp. What differs from run to run counts as the same: the server's port (any
# 127.0.0.1:<port>), the last five digits of a label identifier, which come from the clock, and
# the scratch directory that `mktemp -d` makes (any /tmp/tmp.<ten letters or digits>).
#
# usage: readme_tour.sh README BIN_DIR SAMPLE_TREE
# Exit 77 (skipped) when the CUPS programs are missing.
set -uo pipefail

readme=$(readlink -f "$1")
bin_dir=$(readlink -f "$2")
sample=$(readlink -f "$3")

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" /usr/sbin/cupsd lpadmin lpoptions lpstat

work=$(mktemp -d /tmp/vntour.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$(dirname "$0")/../cups/private_cupsd.sh"
trap 'stop_server; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

# The tour's blocks, one after another.
awk '
  /^<!-- tour -->$/ { marked = 1; next }
  marked && /^```console$/ { inside = 1; marked = 0; blocks++; next }
  marked { stray = 1; exit }
  inside && /^```$/ { inside = 0; next }
  inside { print }
  END { if (stray) exit 4; if (inside) exit 2; if (blocks < 1) exit 3 }
' "$readme" >"$work/expected"
case $? in
  0) ;;
  2) echo "FAIL: a tour block in $readme is not closed"; exit 1 ;;
  4) echo "FAIL: a <!-- tour --> line in $readme is not followed by a \`\`\`console line"; exit 1 ;;
  *) echo "FAIL: $readme has no tour block (a \`\`\`console block after <!-- tour -->)"; exit 1 ;;
esac

# A script that prints each command as the README shows it, then runs it.
awk -v q="'" '
  function flush() {
    if (command == "") return
    text = command
    gsub(q, q "\\" q q, text)
    print "printf \"%s\\n\" " q "$ " text q
    print "{ " command
    print "} 2>&1"
    command = ""
  }
  continued { command = command "\n" $0; continued = /\\$/; next }
  /^\$ / { flush(); command = substr($0, 3); continued = /\\$/; next }
  END { flush() }
' "$work/expected" >"$work/tour.sh"

src=$work/src
mkdir -p "$src/build/demo" "$work/tmp"
ln -s "$bin_dir" "$src/build/bin"
cp -a "$sample" "$src/sample"

start_server
lpadmin -p lp -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" 2>"$work/lpadmin.err" ||
  { cat "$work/lpadmin.err"; echo "FAIL: lpadmin"; exit 1; }
cat >"$src/build/demo/env" <<ENV
export PATH="$src/build/bin:\$PATH"
export CUPS_SERVER=$CUPS_SERVER
ENV

(cd "$src" && TMPDIR=$work/tmp LC_ALL=C bash "$work/tour.sh") >"$work/actual" 2>&1 </dev/null

varying='s/127\.0\.0\.1:[0-9][0-9]*/127.0.0.1:<port>/g; s/\(VnL[0-9A-F]\{7\}\)[0-9A-F]\{5\}/\1<time>/g
  s#/tmp/tmp\.[A-Za-z0-9]\{10\}/#/tmp/tmp.<random>/#g'
# The tour's mktemp makes its directories in $work/tmp, where a reader's would be in /tmp.
if diff -u --label README.md --label "the tour's output" <(sed "$varying" "$work/expected") \
    <(sed "s#$work/tmp/#/tmp/#g; $varying" "$work/actual"); then
  echo "the tour gives what the README shows ($(grep -c '^\$ ' "$work/expected") commands)"
else
  echo "FAIL: the tour's output differs from the README (- README, + output)"
  exit 1
fi
