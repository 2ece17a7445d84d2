#!/usr/bin/env bash
# Runs the module sorvane.labels.label_formats_info with ansible-playbook against localhost
# (connection local): it gathers the formats the label tool added to one scratch copy of the
# sample tree, changing nothing there (in check mode too), and label_formats applies them to a
# second copy, which then has the same lines and media command files (identifiers aside); a
# second apply changes nothing. A format not complete in the driver files makes the gathering
# fail, naming it, with the other formats still returned; a model without label formats fails in
# one line.
#
# usage: label_formats_info_playbook.sh BIN_DIR COLLECTIONS_DIR SAMPLE_TREE
# BIN_DIR holds vnlabeladm and the name vnpapertoollpr_lm7100d. Exit 77 (skipped) when
# ansible-playbook or python3 is missing.
set -uo pipefail

bin=$(readlink -f "$1")
collections=$(readlink -f "$2")
sample=$(readlink -f "$3")

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" ansible-playbook python3

work=$(mktemp -d /tmp/vnansibleinfo.XXXXXX)
trap 'rm -rf "$work"' EXIT
# shellcheck source=playbook_env.sh
. "$(dirname "$0")/playbook_env.sh"
sample_sides
add() {
  SORVANE_ROOT=$work/source "$bin/vnpapertoollpr_lm7100d" -P lp -n "$@" >"$work/out" 2>&1 ||
    { cat "$work/out"; echo "FAIL: the label tool did not add $1"; exit 1; }
}
add 'Shelf labels' -w 62 -h 100 -g 3 -t 1.5 -b 1.5 -l 1.5 -r 1.5 -S 1
add 'Étiquette' -w 57.15 -h 30.5 -t 0.25 -l 2.05 -r 3 -S 2 -m 3.5 -o 1.25 -e 11
add 'Receipt' -w 58 -h 12.7 -l 0.333 -r 2.5
add 'Wide' -w 110 -h 50 -l 3 -r 3 -S 1 -g 2 -e 0

cat >"$work/playbook.yml" <<'PLAY'
- hosts: localhost
  gather_facts: false
  tasks:
    - &gather
      name: the formats of one root
      sorvane.labels.label_formats_info:
        model: "{{ model | default('lm7100d') }}"
        root: "{{ source }}"
        executable: "{{ program }}"
      register: gathered
      ignore_errors: true
    - <<: *gather
      name: the same in check mode
      check_mode: true
      register: checked
    - &apply
      name: applied to the other root
      sorvane.labels.label_formats:
        model: lm7100d
        root: "{{ target }}"
        executable: "{{ program }}"
        prune: true
        formats: "{{ gathered.label_formats }}"
      register: applied
      when: not gathered.failed
    - <<: *apply
      name: applied again
      register: again
    - name: the results, for the test to read
      ansible.builtin.copy:
        content: "{{ {'gathered': gathered, 'checked': checked, 'applied': applied, 'again': again} | to_json }}"
        dest: "{{ result_file }}"
PLAY
# play [VARIABLE=VALUE...]: the playbook, with these variables as well.
play() {
  rm -f "$work/result.json"
  ansible-playbook -i localhost, -c local -e ansible_python_interpreter=/usr/bin/python3 \
    -e "source=$work/source target=$work/target program=$bin/vnlabeladm result_file=$work/result.json $*" \
    "$work/playbook.yml" >"$work/play.out" 2>"$work/play.err"
  [ -s "$work/result.json" ] || { cat "$work/play.out" "$work/play.err"; echo '{}' >"$work/result.json"; }
}
# A value of the results, as JSON: field TASK KEY.
field() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])).get(sys.argv[2], {}); print(json.dumps(r.get(sys.argv[3])))' "$work/result.json" "$1" "$2"; }
snapshot() { (cd "$work/source" && find . -type f -printf '%i %s %T@ %p\n' | sort && find . -type f -exec md5sum {} + | sort); }
# The model's driver lines and media command files with each identifier replaced by its name, the
# tables' lines sorted: what two roots with the same formats share.
by_name() {
  python3 - "$1/lm7100d/inf" <<'PY'
import os, re, sys
inf = sys.argv[1]
func = open(os.path.join(inf, 'vnlm7100dfunc'), encoding='utf-8').read()
names = dict(re.findall(r'(VnL[0-9A-F]{12})/([^\n]*)', func))
def named(text):
    return re.sub(r'VnL[0-9A-F]{12}', lambda m: '<' + names.get(m.group(0), '?') + '>', text)
print(named(func))
for table in ('paperinflm7100dsv1', 'ImagingArea', 'PaperDimension'):
    print('\n'.join(sorted(named(open(os.path.join(inf, table), encoding='utf-8').read()).splitlines())))
for media in sorted(os.listdir(os.path.join(inf, 'customtape'))):
    print(media, open(os.path.join(inf, 'customtape', media), 'rb').read().hex())
PY
}

before=$(snapshot)
play
names='["Wide", "Receipt", "\u00c9tiquette", "Shelf labels"]'
gathered=$(python3 -c 'import json,sys; print(json.dumps([f["name"] for f in json.load(open(sys.argv[1]))["gathered"]["label_formats"]]))' "$work/result.json" 2>&1)
[ "$gathered" = "$names" ] && [ "$(field gathered changed)" = false ] &&
  pass "label_formats_info gathers $gathered" || fail "gathered: $gathered $(cat "$work/play.out")"
[ "$(field gathered label_formats)" = "$(field checked label_formats)" ] && [ "$(field checked changed)" = false ] &&
  pass "check mode gathers the same" || fail "check mode gathered $(field checked label_formats)"
[ "$(snapshot)" = "$before" ] && pass "gathering changed nothing" || fail "gathering changed the source root"
[ "$(field applied changed)" = true ] && [ "$(field applied added)" = "$names" ] &&
  pass "label_formats added them to the other root" || fail "applied: $(field applied added) $(cat "$work/play.out")"
[ "$(field again changed)" = false ] && [ "$(field again unchanged)" = "$names" ] &&
  pass "a second apply changes nothing" || fail "again: $(field again changed) $(field again unchanged)"
if [ "$(by_name "$work/source")" = "$(by_name "$work/target")" ]; then
  pass "the other root has the same lines and media command files"
else
  fail "the roots differ: $(diff <(by_name "$work/source") <(by_name "$work/target"))"
fi
grep -q '"mark_offset": 1.3' <<<"$(field gathered label_formats)" || fail "no mark offset in $(field gathered label_formats)"

# --- a format not complete in the driver files -------------------------------------------------
rm "$work/source/lm7100d/inf/customtape/Receipt.bin"
play
msg=$(field gathered msg)
[ "$(field gathered failed)" = true ] && grep -q 'Receipt.*left out: not complete in the driver files' <<<"$msg" &&
  pass "a format not complete fails the gathering: $msg" || fail "incomplete: $(field gathered failed) $msg"
[ "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["gathered"]["label_formats"]))' "$work/result.json")" = 3 ] &&
  pass "and the other three formats are returned" || fail "returned $(field gathered label_formats)"

# --- a model without label formats: its settings and no formats ---------------------------------
play model=lm5010
[ "$(field gathered failed)" = false ] && [ "$(field gathered label_formats)" = '[]' ] &&
  grep -q '"MediaSize": "58X1"' <<<"$(field gathered settings)" &&
  pass "a model without label formats gives its settings alone" ||
  fail "lm5010: $(field gathered failed) $(field gathered msg) $(field gathered settings)"

# --- an unknown model: one line naming the label models, not the usage ---------------------------
play model=lm9999
msg=$(field gathered msg)
[ "$msg" = '"vnlabeladm: \"lm9999\" is no printer model; the models are lm7100d, lm7120dn, lm7300d, lm7320dn, lm7350dnwb, lm5060n and lm5010"' ] &&
  pass "an unknown model is one line: $msg" || fail "lm9999: $msg"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
