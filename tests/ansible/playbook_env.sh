# Source it with $work (a scratch directory) and $collections set: it points ansible-playbook at
# the collection and keeps its temporary files, settings and retry files in $work. It counts
# failed checks (fail and pass print one line each) unless the script's frame already does, and
# gives sample_sides.
export ANSIBLE_COLLECTIONS_PATH=$collections ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote \
  ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_CONFIG=$work/ansible.cfg
: >"$work/ansible.cfg"

if ! declare -F fail >/dev/null; then
  failures=0
  fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
  }
  pass() { echo "ok: $*"; }
fi

# Two scratch copies of the tree $sample, $work/source and $work/target, each with a companion
# program that accepts every request.
sample_sides() {
  local side
  for side in source target; do
    cp -r "$sample" "$work/$side"
    mkdir -p "$work/$side/lm7100d/lpd" "$work/$side/lm7100d/inf/customtape"
    printf '#!/bin/sh\nexit 0\n' >"$work/$side/lm7100d/lpd/vnpapertoolcups"
    chmod +x "$work/$side/lm7100d/lpd/vnpapertoolcups"
  done
}
