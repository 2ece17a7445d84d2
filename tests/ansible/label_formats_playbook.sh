#!/usr/bin/env bash
# Runs the module sorvane.labels.label_formats with ansible-playbook against localhost
# (connection local) on a scratch copy of the sample tree and a private CUPS server:
# check mode predicts the first run and changes nothing; the first run changes; the second
# reports no change and touches no file and no PPD; after the queue is made again a run reports
# a change, puts the page sizes back and touches no driver file; a bad entry, and one with a
# value past its limit, fails with its reason and changes nothing.
#
# usage: label_formats_playbook.sh VNLABELADM COLLECTIONS_DIR SAMPLE_TREE
# Exit 77 (skipped) when ansible-playbook or the CUPS programs are missing.
set -uo pipefail

program=$(readlink -f "$1")
collections=$(readlink -f "$2")
sample=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" ansible-playbook /usr/sbin/cupsd lpadmin lpoptions lpstat python3

work=$(mktemp -d /tmp/vnansible.XXXXXX)
# shellcheck source=../cups/private_cupsd.sh
. "$here/../cups/private_cupsd.sh"
# shellcheck source=../cups/server_checks.sh
. "$here/../cups/server_checks.sh"

start_server
queue=shelf
lpadmin -p "$queue" -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" ||
  { echo "FAIL: lpadmin"; exit 1; }
ppd=$conf/ppd/$queue.ppd
root=$work/root
cp -r "$sample" "$root"
rm -rf "$root/ppd"
mkdir -p "$root/lm7100d/inf/customtape"

# shellcheck source=playbook_env.sh
. "$(dirname "$0")/playbook_env.sh"
cat >"$work/playbook.yml" <<'PLAY'
- hosts: localhost
  gather_facts: false
  tasks:
    - name: label formats
      sorvane.labels.label_formats:
        model: lm7100d
        queue: "{{ queue }}"
        root: "{{ root }}"
        executable: "{{ program }}"
        prune: true
        formats: "{{ formats }}"
      environment:
        CUPS_SERVER: "{{ cups_server }}"
      register: result
      ignore_errors: true
    - name: the result, for the test to read
      ansible.builtin.copy:
        content: "{{ result | to_json }}"
        dest: "{{ result_file }}"
      check_mode: false
PLAY
good='[{"name": "Shelf labels", "width": 62, "length": 100, "gap": 3, "top": 1.5, "bottom": 1.5,
        "left": 1.5, "right": 1.5, "type": "die-cut"},
       {"name": "Receipt", "width": 58, "length": 12},
       {"name": "Marked", "width": 50, "length": 30, "type": "marks", "mark": 3, "mark_offset": 1}]'
bad='[{"name": "Shelf labels", "width": 62, "length": 100},
      {"name": "Stub", "width": 58, "length": 5}]'

# Runs the playbook with formats $1 and further ansible-playbook options; the module's result
# goes to $work/result.json.
play() {
  local formats=$1
  shift
  rm -f "$work/result.json"
  python3 - "$work/vars.json" "$formats" "$queue" "$root" "$program" "$CUPS_SERVER" \
    "$work/result.json" <<'PY'
import json, sys
path, formats, queue, root, program, server, result = sys.argv[1:]
json.dump({"formats": json.loads(formats), "queue": queue, "root": root, "program": program,
           "cups_server": server, "result_file": result}, open(path, "w"))
PY
  ansible-playbook -i localhost, -c local -e "@$work/vars.json" \
    -e ansible_python_interpreter=/usr/bin/python3 "$@" "$work/playbook.yml" \
    >"$work/play.out" 2>"$work/play.err"
  [ -s "$work/result.json" ] || { cat "$work/play.out" "$work/play.err"; echo '{}' >"$work/result.json"; }
}
# A field of the last result, as JSON.
field() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1])).get(sys.argv[2])))' "$work/result.json" "$1"; }
# Every file of the tree with its inode, size and modification time, and the queue's PPD.
snapshot() {
  (cd "$root" && find . -type f -printf '%i %s %T@ %p\n' | sort)
  stat -c '%i %s %Y %n' "$ppd"
  md5sum "$ppd"
}

# --- check mode predicts the first run and changes nothing -------------------------------------
before=$(snapshot)
play "$good" --check --diff
[ "$(field changed)" = true ] && pass "check mode reports a change" || fail "check mode: $(cat "$work/result.json") $(cat "$work/play.err")"
predicted=$(field added)
[ "$predicted" = '["Shelf labels", "Receipt", "Marked"]' ] && pass "check mode predicts $predicted" || fail "check mode predicts $predicted"
field diff | grep -q 'Receipt' && pass "diff mode shows the formats" || fail "no diff: $(field diff)"
[ "$(snapshot)" = "$before" ] && pass "check mode changed nothing" || fail "check mode changed files"

# --- the first run changes ---------------------------------------------------------------------
sent=$(uploads)
play "$good"
[ "$(uploads)" = $((sent + 1)) ] && pass "first run sent the PPD once" || fail "first run sent the PPD $(($(uploads) - sent)) times"
[ "$(field changed)" = true ] && pass "first run changes" || fail "first run: $(cat "$work/result.json") $(cat "$work/play.err")"
[ "$(field added)" = "$predicted" ] && pass "first run did what check mode said" || fail "first run added $(field added)"
for name in 'Shelf labels' Receipt Marked; do
  grep -q "^VnL[0-9A-F]\{12\}/$name\$" "$root/lm7100d/inf/vnlm7100dfunc" || fail "$name not in the function-definition file"
  [ -s "$root/lm7100d/inf/customtape/$name.bin" ] || fail "no media command file for $name"
  lpoptions -p "$queue" -l | grep '^PageSize' | grep -q "$(grep "/$name\$" "$root/lm7100d/inf/vnlm7100dfunc" | cut -c1-15)" ||
    fail "queue does not offer $name"
done
pass "the formats are in the driver files and on the queue"

# --- the second run reports no change and touches nothing --------------------------------------
before=$(snapshot)
sent=$(uploads)
play "$good"
[ "$(field changed)" = false ] && pass "second run reports no change" || fail "second run: $(cat "$work/result.json")"
[ "$(field unchanged)" = "$predicted" ] || fail "second run leaves $(field unchanged) alone"
[ "$(snapshot)" = "$before" ] && pass "second run touched no file" || { fail "second run touched files"; diff <(echo "$before") <(snapshot); }
[ "$(uploads)" = "$sent" ] && pass "second run sent no PPD" || fail "second run sent the PPD"

# --- the queue made again: the page sizes go back, the driver files stay ------------------------
lpadmin -x "$queue" && lpadmin -p "$queue" -E -v file:/dev/null -P "$sample/ppd/vnlabel.ppd" ||
  fail "making the queue again"
files=$(cd "$root" && find . -type f -printf '%i %s %T@ %p\n' | sort)
sent=$(uploads)
play "$good"
[ "$(field changed)" = true ] && [ "$(field restored_page_sizes)" = "$predicted" ] &&
  pass "a run after the queue was made again puts back $(field restored_page_sizes)" ||
  fail "after the queue was made again: $(cat "$work/result.json") $(cat "$work/play.err")"
[ "$(uploads)" = $((sent + 1)) ] || fail "it sent the PPD $(($(uploads) - sent)) times"
[ "$(cd "$root" && find . -type f -printf '%i %s %T@ %p\n' | sort)" = "$files" ] &&
  pass "it touched no driver file" || fail "it touched driver files"
before=$(snapshot)

# --- a bad entry fails with its reason and changes nothing -------------------------------------
play "$bad"
[ "$(field failed)" = true ] && pass "a bad entry fails" || fail "bad entry: $(cat "$work/result.json")"
msg=$(field msg)
case $msg in
  *'entry 2 (\"Stub\")'*'12 mm'*) pass "the failure names the entry and the reason: $msg" ;;
  *) fail "the failure says $msg" ;;
esac
[ "$(snapshot)" = "$before" ] && pass "a bad entry changed nothing" || fail "a bad entry changed files"

# --- a value past what the printer's media record holds fails naming the limit ----------------
play '[{"name": "Long", "width": 50, "length": 70000}]'
msg=$(field msg)
case $msg in
  *'entry 1 (\"Long\"): length must be at most 8199 mm'*) pass "the failure names the limit: $msg" ;;
  *) fail "a length past the limit: $(cat "$work/result.json")" ;;
esac
[ "$(snapshot)" = "$before" ] && pass "a value past its limit changed nothing" || fail "a value past its limit changed files"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
