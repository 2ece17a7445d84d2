#!/usr/bin/env bash
# Runs the collection's modules with settings, installed as a user installs it: from the tarball
# that `ansible-galaxy collection build` makes. label_formats_info gathers the formats and the
# print settings of one scratch copy of the sample tree, label_formats applies both to a second
# copy, whose settings file then equals the first one's (identifiers aside); a second run
# changes nothing, check mode (a new format selected with other settings) changes no file in the
# tree, diff mode shows each changed setting before and after, a value the model refuses fails
# the task with its reason, and a model without label formats takes settings alone.
#
# usage: settings_playbook.sh BIN_DIR COLLECTION_DIR SAMPLE_TREE
# BIN_DIR holds vnlabeladm and the names vnpapertoollpr_lm7100d and vnprintconf_lm7100d;
# COLLECTION_DIR is the collection's source (the folder of galaxy.yml). Exit 77 (skipped) when
# ansible-playbook, ansible-galaxy or python3 is missing.
set -uo pipefail

bin=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
sample=$(readlink -f "$3")

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" ansible-playbook ansible-galaxy python3

work=$(mktemp -d /tmp/vnansiblesettings.XXXXXX)
trap 'rm -rf "$work"' EXIT
collections=$work/collections
# shellcheck source=playbook_env.sh
. "$(dirname "$0")/playbook_env.sh"
sample_sides
run() {
  SORVANE_ROOT=$work/source "$bin/$@" >"$work/out" 2>&1 || { cat "$work/out"; echo "FAIL: $*"; exit 1; }
}
run vnpapertoollpr_lm7100d -P lp -n 'Shelf labels' -w 62 -h 100 -g 3 -S 1
run vnprintconf_lm7100d -P lp -copy 3 -half DITHER -cutend OFF -media 'Shelf labels'

# The collection as a user gets it.
ansible-galaxy collection build "$source_dir" --output-path "$work/dist" >"$work/build.out" 2>&1 &&
  ansible-galaxy collection install "$work"/dist/sorvane-labels-*.tar.gz -p "$collections" \
    >"$work/install.out" 2>&1 ||
  { cat "$work/build.out" "$work/install.out"; echo "FAIL: the collection does not build and install"; exit 1; }

cat >"$work/playbook.yml" <<'PLAY'
- hosts: localhost
  gather_facts: false
  vars:
    common: &common
      model: lm7100d
      root: "{{ target }}"
      executable: "{{ program }}"
  tasks:
    - name: the formats and settings of one root
      sorvane.labels.label_formats_info:
        model: lm7100d
        root: "{{ source }}"
        executable: "{{ program }}"
      register: gathered
    - &apply
      name: applied to the other root
      sorvane.labels.label_formats:
        <<: *common
        prune: true
        formats: "{{ gathered.label_formats }}"
        settings: "{{ gathered.settings }}"
      register: applied
    - <<: *apply
      name: applied again
      register: again
    - name: a value the model refuses
      sorvane.labels.label_formats:
        <<: *common
        settings: {Copies: 1000}
      register: refused
      ignore_errors: true
    - name: a model without label formats
      sorvane.labels.label_formats:
        model: lm5010
        root: "{{ target }}"
        executable: "{{ program }}"
        settings: {Copies: 7, Vladst: ON}
      register: plain
    - name: the same again
      sorvane.labels.label_formats:
        model: lm5010
        root: "{{ target }}"
        executable: "{{ program }}"
        settings: {Copies: 7, Vladst: ON}
      register: plain_again
    - name: the results, for the test to read
      ansible.builtin.copy:
        content: "{{ {'gathered': gathered, 'applied': applied, 'again': again,
                      'refused': refused, 'plain': plain, 'plain_again': plain_again} | to_json }}"
        dest: "{{ result_file }}"
PLAY

# Check mode on its own play, so that the whole tree can be compared around it: a new format and
# its selection with other settings, which the play would change.
cat >"$work/check.yml" <<'PLAY'
- hosts: localhost
  gather_facts: false
  tasks:
    - name: a new format selected, and settings changed, in check and diff mode
      sorvane.labels.label_formats:
        model: lm7100d
        root: "{{ target }}"
        executable: "{{ program }}"
        formats: [{name: Box, width: 50, length: 30}]
        settings: {Copies: 5, CutAtEnd: ON, MediaSize: Box}
      check_mode: true
      diff: true
      register: checked
    - name: the result, for the test to read
      ansible.builtin.copy:
        content: "{{ {'checked': checked} | to_json }}"
        dest: "{{ result_file }}"
PLAY

rc_by_name() {
  python3 - "$1/lm7100d/inf" <<'PY'
import os, re, sys
inf = sys.argv[1]
names = dict(re.findall(r'(VnL[0-9A-F]{12})/([^\n]*)', open(os.path.join(inf, 'vnlm7100dfunc')).read()))
rc = open(os.path.join(inf, 'vnlm7100drc')).read()
print(re.sub(r'VnL[0-9A-F]{12}', lambda m: '<' + names.get(m.group(0), '?') + '>', rc), end='')
PY
}
field() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])).get(sys.argv[2], {}); print(json.dumps(r.get(sys.argv[3]), sort_keys=True))' "$work/result.json" "$1" "$2"; }
play() {
  rm -f "$work/result.json"
  ansible-playbook -i localhost, -c local -e ansible_python_interpreter=/usr/bin/python3 \
    -e "source=$work/source target=$work/target program=$bin/vnlabeladm result_file=$work/result.json" \
    "$1" >"$work/play.out" 2>"$work/play.err"
  [ -s "$work/result.json" ] || { cat "$work/play.out" "$work/play.err"; echo "FAIL: the play $1 did not finish"; exit 1; }
}
# Every file of the tree with its inode, time of change and content.
tree_state() { find "$1" -type f -printf '%p %i %T@ ' -exec sha256sum {} \; | sort; }

play "$work/playbook.yml"

settings=$(field gathered settings)
grep -q '"Copies": 3' <<<"$settings" && grep -q '"MediaSize": "Shelf labels"' <<<"$settings" &&
  pass "label_formats_info returns the settings" || fail "gathered settings: $settings"
[ "$(field applied changed)" = true ] && grep -q '"Halftone": {"new": "DITHER", "old": "ERROR"}' <<<"$(field applied settings)" &&
  pass "label_formats applied them: $(field applied settings)" || fail "applied: $(field applied settings) $(cat "$work/play.out")"
[ "$(rc_by_name "$work/source")" = "$(rc_by_name "$work/target")" ] &&
  pass "the other root has the same settings file" ||
  fail "the settings files differ: $(diff <(rc_by_name "$work/source") <(rc_by_name "$work/target"))"
[ "$(field again changed)" = false ] && [ "$(field again settings)" = '{}' ] &&
  pass "a second run changes nothing" || fail "again: $(field again changed) $(field again settings)"

[ "$(field refused failed)" = true ] && grep -q 'Copies: 1000: out of setting range (1 ~ 999)' <<<"$(field refused msg)" &&
  pass "a refused value fails the task: $(field refused msg)" || fail "refused: $(field refused failed) $(field refused msg)"

[ "$(field plain changed)" = true ] && [ "$(field plain_again changed)" = false ] &&
  grep -q '^Copies=7$' "$work/target/lm5010/inf/vnlm5010rc" && grep -q '^Vladst=ON$' "$work/target/lm5010/inf/vnlm5010rc" &&
  pass "a model without label formats takes settings alone" || fail "plain: $(field plain changed) $(field plain_again changed) $(field plain msg)"

before=$(tree_state "$work/target")
play "$work/check.yml"
[ "$(field checked changed)" = true ] && [ "$(field checked added)" = '["Box"]' ] &&
  grep -q '"MediaSize": {"new": "Box", "old": "Shelf labels"}' <<<"$(field checked settings)" &&
  grep -q 'Copies: 3' <<<"$(field checked diff)" && grep -q 'Copies: 5' <<<"$(field checked diff)" &&
  grep -q 'CutAtEnd: \\"ON\\"' <<<"$(field checked diff)" && grep -q 'Box: ' <<<"$(field checked diff)" &&
  pass "check mode reports the change, diff mode shows it: $(field checked diff)" ||
  fail "checked: $(field checked changed) $(field checked added) $(field checked settings) $(field checked diff)"
[ "$before" = "$(tree_state "$work/target")" ] && pass "check mode changed no file" ||
  fail "check mode changed a file: $(diff <(echo "$before") <(tree_state "$work/target"))"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
