#!/usr/bin/python
# -*- coding: utf-8 -*-
# GNU General Public License v2.0 or later (see COPYING or https://www.gnu.org/licenses/gpl-2.0.txt)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: label_formats
short_description: Keep the label formats and print settings of a Sorvane printer model as declared
description:
  - Makes the custom label formats of one printer model match I(formats), with I(queue) the
    page sizes of that CUPS queue, and its print settings match I(settings), by running
    C(vnlabeladm apply --json) on the managed host.
  - A format whose driver files (and page size on the queue) already are exactly what its
    geometry gives is left alone, with its identifier and files; a format whose geometry changed
    is replaced, and a settings selection of it moves to the new one; a new name is added.
  - A format whose driver files are as declared but whose page size the queue lost (a queue made
    again) or has wrong keeps its identifier, files and selection; only its page size is put
    back, and the task reports a change.
  - I(settings) sets the print settings that C(vnprintconf) sets, by their keys in the settings
    file; the keys it leaves out keep their values. Each value is held to C(vnprintconf)'s rules
    for the model; a value the model refuses fails the task with the key, the value and what the
    model allows, and nothing changes. C(MediaSize) may name a format of I(formats): it is
    selected by the identifier the run gives it. The settings file is rewritten only when a
    value changes, as C(vnprintconf) writes it.
  - All changes of a run happen under the model's lock; each driver file is replaced at most once
    and the queue's PPD is sent back at most once.
  - The models without label formats (lm5060n, lm5010) take I(settings) alone.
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
      - Left out, the model's formats are left as they are (and I(prune) does nothing).
    type: list
    elements: dict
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
  settings:
    description:
      - Print settings by their keys in the settings file (C(Copies), C(CutLabel), C(CutAtEnd),
        C(Trimtape), C(Compress), C(Vladst), C(Brightness), C(Contrast), C(Halftone),
        C(MirrorPrinting), C(RotatePrinting), C(Peeler), C(Quality), C(Resolution), C(Feed),
        C(MediaSize), C(Collate)): numbers for the numeric ones, C(vnprintconf)'s command texts
        (C(ON), C(DITHER), C(58X1)) for the others, and for C(MediaSize) a standard size or a
        label format's name.
      - YAML reads an unquoted C(ON) or C(OFF) as a boolean; a boolean is taken as C(ON) or
        C(OFF).
      - The I(settings) that M(sorvane.labels.label_formats_info) returns are taken as they are.
    type: dict
    version_added: 1.2.0
  prune:
    description: Also remove the formats of the model that I(formats) does not name.
    type: bool
    default: false
notes:
  - Supports check mode and diff mode. The diff shows each changed, added or removed format and
    each changed setting, the host's values before and the declared ones after.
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

- name: Select the shelf labels, two copies, dithered
  sorvane.labels.label_formats:
    model: lm7100d
    formats:
      - {name: Shelf labels, width: 62, length: 100, gap: 3, type: die-cut}
    settings:
      Copies: 2
      Halftone: DITHER
      MediaSize: Shelf labels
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
settings:
  description: The settings that changed (or would, in check mode), each with its C(old) and
    C(new) value.
  returned: success, when I(settings) is given
  type: dict
  sample: {Copies: {old: 1, new: 2}}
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


DEFAULTS = {'gap': 0, 'top': 0, 'bottom': 0, 'left': 0, 'right': 0, 'type': 'continuous'}


def declared(formats):
    """The entries as the program reads them: unset options are left out, so that the program
    applies its own defaults."""
    return [dict((k, f[k]) for k in FORMAT_KEYS if f.get(k) is not None) for f in formats]


def declared_settings(settings):
    """The settings as the program reads them; YAML's booleans for an unquoted ON or OFF are
    taken as the texts."""
    return dict((k, ('ON' if v else 'OFF') if isinstance(v, bool) else v)
                for k, v in settings.items())


def shown(entry):
    """An entry as export writes it: whole numbers without decimals, defaults left out."""
    kept = {}
    for key, value in entry.items():
        if isinstance(value, float) and value.is_integer():
            value = int(value)
        if key != 'name' and DEFAULTS.get(key, object()) == value:
            continue
        kept[key] = value
    return kept


def describe(entry):
    entry = shown(entry)
    return entry['name'] + ': ' + json.dumps(dict((k, v) for k, v in entry.items() if k != 'name'),
                                             sort_keys=True)


def host_formats(module, argv):
    """The model's formats by name as the host holds them, from export; none when it cannot be
    read."""
    out = module.run_command(argv + ['export'])[1]
    try:
        document = json.loads(out)
    except ValueError:
        document = {}
    if not isinstance(document, dict):
        document = {}
    formats = document.get('formats')
    by_name = dict((f.get('name'), f) for f in formats if isinstance(f, dict)) \
        if isinstance(formats, list) else {}
    return by_name


def diff_of(report, entries, host):
    by_name = dict((e['name'], e) for e in entries)

    def on_host(name):
        if name in host:
            return describe(host[name])
        return name + ': (not complete in the driver files)'

    before, after = [], []
    for name in report.get('unchanged', []):
        before.append(on_host(name))
        after.append(on_host(name))
    for name in report.get('replaced', []):
        before.append(on_host(name))
        after.append(describe(by_name[name]))
    for name in report.get('restored_page_sizes', []):
        before.append(on_host(name) + ' (no such page size on the queue)')
        after.append(on_host(name))
    for name in report.get('removed', []):
        before.append(on_host(name))
    for name in report.get('added', []):
        after.append(describe(by_name[name]))
    for key, change in sorted(report.get('settings', {}).items()):
        before.append('settings: %s: %s' % (key, json.dumps(change.get('old'))))
        after.append('settings: %s: %s' % (key, json.dumps(change.get('new'))))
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
            formats=dict(type='list', elements='dict', options=format_options),
            settings=dict(type='dict'),
            prune=dict(type='bool', default=False),
        ),
        supports_check_mode=True,
    )
    p = module.params
    model_argv = vnlabeladm_argv(module)
    argv = list(model_argv)
    if p['queue']:
        argv += ['--queue', p['queue']]
    argv += ['apply', '-', '--json']
    if p['prune']:
        argv.append('--prune')
    if module.check_mode:
        argv.append('--check')

    document = {}
    entries = []
    if p['formats'] is not None:
        entries = declared(p['formats'])
        document['formats'] = entries
    if p['settings'] is not None:
        document['settings'] = declared_settings(p['settings'])
    # The host's values for the diff, read before anything changes.
    host = host_formats(module, model_argv) if module._diff else {}
    rc, out, err = module.run_command(argv, data=json.dumps(document), binary_data=True)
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
    if 'settings' in report:
        result['settings'] = report['settings']
    if module._diff:
        result['diff'] = diff_of(report, entries, host)
    module.exit_json(**result)

if __name__ == '__main__':
    main()
