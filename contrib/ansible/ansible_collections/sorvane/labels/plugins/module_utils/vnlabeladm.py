# -*- coding: utf-8 -*-
# GNU General Public License v2.0 or later (see COPYING or https://www.gnu.org/licenses/gpl-2.0.txt)
"""What the collection's modules share: the options that say which vnlabeladm to run on which
model and driver tree, and the start of its command line."""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import os

# The options model, root and executable, which every module of the collection takes.
MODEL_OPTIONS = dict(
    model=dict(type='str', required=True),
    root=dict(type='path'),
    executable=dict(type='path', default='vnlabeladm'),
)


def vnlabeladm_argv(module):
    """The program (looked up on the PATH unless a path) with --model and, when given, --root."""
    p = module.params
    program = p['executable']
    if os.path.sep not in program:
        program = module.get_bin_path(program, required=True)
    argv = [program, '--model', p['model']]
    if p['root']:
        argv += ['--root', p['root']]
    return argv
