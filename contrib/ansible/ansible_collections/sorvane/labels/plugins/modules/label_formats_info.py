#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v2.0 or later (see COPYING or https://www.gnu.org/licenses/gpl-2.0.txt)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: label_formats_info
short_description: Gather the custom label formats of a Sorvane label printer model
description:
  - Returns the custom label formats of one printer model as I(label_formats), in the form that
    the I(formats) option of M(sorvane.labels.label_formats) takes, by running
    C(vnlabeladm export) on the managed host. A playbook can gather one host's formats and
    apply them to others.
  - Each format has the values that give its driver files back exactly, so that applying the
    list to the same model changes nothing. Keys whose value is the default (a gap or margin of
    0, continuous tape, the printer's energy rank) are left out.
  - A format that is not complete in the driver files, or whose media command file holds sensor
    settings (which the list cannot declare), is left out; the task then fails, naming it, and
    still returns the other formats. Repair the model first (C(vnlabeladm repair)), or accept
    the list with C(failed_when).
  - Never changes anything.
version_added: 1.1.0
author: Sorvane label printer tools
extends_documentation_fragment:
  - sorvane.labels.vnlabeladm
notes:
  - Supports check mode; it reads only, so a run in check mode returns the same.
seealso:
  - module: sorvane.labels.label_formats
'''

EXAMPLES = r'''
- name: The formats of the reference printer server
  sorvane.labels.label_formats_info:
    model: lm7100d
  register: reference
  delegate_to: printserver1

- name: The same formats on every other printer server
  sorvane.labels.label_formats:
    model: lm7100d
    queue: shelf
    prune: true
    formats: "{{ reference.label_formats }}"
'''

RETURN = r'''
label_formats:
  description:
    - The model's label formats in the order of its function-definition file, each with the
      keys C(name), C(width) and C(length) and, where they are not the default, C(gap), C(top),
      C(bottom), C(left), C(right), C(type), C(mark), C(mark_offset) and C(energy).
  returned: always, an empty list when the program could not be run or its output read
  type: list
  elements: dict
  sample:
    - {name: Shelf labels, width: 62, length: 100, gap: 3, top: 1.5, bottom: 1.5, left: 1.5,
       right: 1.5, type: die-cut}
    - {name: Receipt, width: 58, length: 12}
settings:
  description:
    - The model's print settings, every parameter that vnprintconf sets by its key in the
      settings file (C(Copies), C(CutAtEnd), ... C(MediaSize)): numbers as numbers, list values
      as vnprintconf's command texts, C(MediaSize) as a standard size or a label format's name.
      The C(settings) option of M(sorvane.labels.label_formats) takes them as they are.
  returned: always, an empty dict when the program could not be run or its output read
  type: dict
  sample: {Copies: 1, CutAtEnd: 'ON', Halftone: ERROR, MediaSize: Shelf labels}
stderr:
  description: What the program printed about formats it left out or wrote with the nearest
    values.
  returned: always
  type: str
'''

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.sorvane.labels.plugins.module_utils.vnlabeladm import (
    MODEL_OPTIONS, vnlabeladm_argv)


def main():
    module = AnsibleModule(argument_spec=dict(MODEL_OPTIONS), supports_check_mode=True)
    argv = vnlabeladm_argv(module) + ['export']

    rc, out, err = module.run_command(argv)
    document = None
    try:
        document = json.loads(out)
    except ValueError:
        document = None
    if not isinstance(document, dict):
        document = {}
    formats = document.get('formats', [])
    settings = document.get('settings')
    if rc != 0 or not isinstance(formats, list) or not isinstance(settings, dict):
        message = err.strip() or out.strip() or 'vnlabeladm ended with status %d' % rc
        module.fail_json(msg=message, rc=rc, stderr=err, cmd=argv, changed=False,
                         label_formats=formats if isinstance(formats, list) else [],
                         settings=settings if isinstance(settings, dict) else {})
    for line in err.splitlines():
        module.warn(line)
    module.exit_json(changed=False, label_formats=formats, settings=settings, stderr=err)

if __name__ == '__main__':
    main()
