# Source it with $work (a scratch directory) and $collections set: it points ansible-playbook at
# the collection and keeps its temporary files, settings and retry files in $work.
export ANSIBLE_COLLECTIONS_PATH=$collections ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote \
  ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_CONFIG=$work/ansible.cfg
: >"$work/ansible.cfg"
