#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v2.0 or later (see COPYING or https://www.gnu.org/licenses/gpl-2.0.txt)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: label_formats
short_description: Keep the custom label formats of a Sorvane label printer model as declared
description:
  - Makes the custom label formats of one printer model match I(formats), and with I(queue) the
    page sizes of that CUPS queue, by running C(vnlabeladm apply --json) on the managed host.
  - A format whose driver files (and page size on the queue) already are exactly what its
    geometry gives is left alone, with its identifier and files; a format whose geometry changed
    is replaced, and a settings selection of it moves to the new one; a new name is added.
  - A format whose driver files are as declared but whose page size the queue lost (a queue made
    again) or has wrong keeps its identifier, files and selection; only its page size is put
    back, and the task reports a change.
  - All changes of a run happen under the model's lock; each driver file is replaced at most once
    and the queue's PPD is sent back at most once.
version_added: 1.0.0
author: Sorvane label printer tools
extends_documentation_fragment:
  - sorvane.labels.vnlabeladm
options:
  queue:
    description:
      - The CUPS queue whose PPD gets the formats as page sizes. Without it the CUPS side is
        left alone.
      - The server is the one the CUPS client library picks on the managed host (C(CUPS_SERVER)
        in the task's environment, else C(client.conf)).
    type: str
  formats:
    description:
      - The label formats, one entry per format, with the sizes in millimetres of the label
        tool's C(-w -h -g -t -b -l -r -m -o -e) options.
    type: list
    elements: dict
    required: true
    suboptions:
      name:
        description: The format's name (1 to 80 bytes of UTF-8, no C(/), C(:) or control
          character, not holding C([CustomTape]), not a standard media size such as C(58X1)); the
          label tool's own check, through vnlabeladm apply.
        type: str
        required: true
      width:
        description: Label width, at least 1 and less than 256.
        type: float
        required: true
      length:
        description: Label length, at least 6.4 (12 for continuous tape) and at most 8199.
        type: float
        required: true
      gap:
        description: Space between two labels, at most 8199; for die-cut labels length and gap
          together at most 8199.
        type: float
      top:
        description: Top margin; with the bottom margin less than the length's whole millimetres.
        type: float
      bottom:
        description: Bottom margin; with the top margin less than the length's whole millimetres.
        type: float
      left:
        description: Left margin; with the right margin less than the width's whole millimetres.
        type: float
      right:
        description: Right margin; with the left margin less than the width's whole millimetres.
        type: float
      type:
        description: The media type (the label tool's C(-S 0/1/2)).
        type: str
        choices: [continuous, die-cut, marks]
        default: continuous
      mark:
        description: Length of the mark, for I(type=marks); at most 8199.
        type: float
      mark_offset:
        description: Offset of the mark, for I(type=marks); at most 8199.
        type: float
      energy:
        description: The energy rank (C(-e)), 0 to 255; the printer's default when not given.
        type: int
  prune:
    description: Also remove the formats of the model that I(formats) does not name.
    type: bool
    default: false
notes:
  - Supports check mode and diff mode.
'''

EXAMPLES = r'''
- name: Shelf labels and receipts, nothing else
  sorvane.labels.label_formats:
    model: lm7100d
    queue: shelf
    prune: true
    formats:
      - {name: Shelf labels, width: 62, length: 100, gap: 3, top: 1.5, bottom: 1.5,
         left: 1.5, right: 1.5, type: die-cut}
      - {name: Receipt, width: 58, length: 12}
'''

RETURN = r'''
added:
  description: Names of the formats added (or that would be, in check mode).
  returned: success
  type: list
  elements: str
replaced:
  description: Names of the formats whose geometry changed and that were replaced.
  returned: success
  type: list
  elements: str
removed:
  description: Names of the formats removed because I(prune) is set and I(formats) lacks them.
  returned: success
  type: list
  elements: str
unchanged:
  description: Names of the formats left alone.
  returned: success
  type: list
  elements: str
restored_page_sizes:
  description: Names of the formats whose driver files were as declared and whose page size was
    put back on the queue.
  returned: success
  type: list
  elements: str
stdout:
  description: What the program printed.
  returned: always
  type: str
'''

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.sorvane.labels.plugins.module_utils.vnlabeladm import (
    MODEL_OPTIONS, vnlabeladm_argv)

FORMAT_KEYS = ('name', 'width', 'length', 'gap', 'top', 'bottom', 'left', 'right', 'type',
               'mark', 'mark_offset', 'energy')


def declared(formats):
    """The entries as the program reads them: unset options are left out, so that the program
    applies its own defaults."""
    return [dict((k, f[k]) for k in FORMAT_KEYS if f.get(k) is not None) for f in formats]


def describe(entry):
    return entry['name'] + ': ' + json.dumps(dict((k, v) for k, v in entry.items() if k != 'name'),
                                             sort_keys=True)


def diff_of(report, entries):
    by_name = dict((e['name'], e) for e in entries)
    before, after = [], []
    for name in report.get('unchanged', []):
        before.append(describe(by_name[name]))
        after.append(describe(by_name[name]))
    for name in report.get('replaced', []):
        before.append(name + ': (the geometry in the driver files)')
        after.append(describe(by_name[name]))
    for name in report.get('restored_page_sizes', []):
        before.append(describe(by_name[name]) + ' (no such page size on the queue)')
        after.append(describe(by_name[name]))
    for name in report.get('removed', []):
        before.append(name + ': (the geometry in the driver files)')
    for name in report.get('added', []):
        after.append(describe(by_name[name]))
    return {'before': '\n'.join(sorted(before)) + '\n', 'after': '\n'.join(sorted(after)) + '\n'}


def main():
    format_options = dict(
        name=dict(type='str', required=True),
        width=dict(type='float', required=True),
        length=dict(type='float', required=True),
        gap=dict(type='float'),
        top=dict(type='float'),
        bottom=dict(type='float'),
        left=dict(type='float'),
        right=dict(type='float'),
        type=dict(type='str', choices=['continuous', 'die-cut', 'marks'], default='continuous'),
        mark=dict(type='float'),
        mark_offset=dict(type='float'),
        energy=dict(type='int'),
    )
    module = AnsibleModule(
        argument_spec=dict(
            MODEL_OPTIONS,
            queue=dict(type='str'),
            formats=dict(type='list', elements='dict', required=True, options=format_options),
            prune=dict(type='bool', default=False),
        ),
        supports_check_mode=True,
    )
    p = module.params
    argv = vnlabeladm_argv(module)
    if p['queue']:
        argv += ['--queue', p['queue']]
    argv += ['apply', '-', '--json']
    if p['prune']:
        argv.append('--prune')
    if module.check_mode:
        argv.append('--check')

    entries = declared(p['formats'])
    rc, out, err = module.run_command(argv, data=json.dumps(entries), binary_data=True)
    report = None
    if out.strip():
        try:
            report = json.loads(out)
        except ValueError:
            report = None
    if rc != 0 or report is None:
        message = err.strip() or out.strip() or 'vnlabeladm ended with status %d' % rc
        module.fail_json(msg=message, rc=rc, stdout=out, stderr=err, cmd=argv,
                         changed=bool(report and report.get('changed')))

    result = dict(changed=bool(report.get('changed')), stdout=out)
    for key in ('added', 'replaced', 'removed', 'unchanged', 'restored_page_sizes'):
        result[key] = report.get(key, [])
    if module._diff:
        result['diff'] = diff_of(report, entries)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
