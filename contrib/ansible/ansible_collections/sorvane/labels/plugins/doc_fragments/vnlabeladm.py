# -*- coding: utf-8 -*-
# GNU General Public License v2.0 or later (see COPYING or https://www.gnu.org/licenses/gpl-2.0.txt)

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    # The options of module_utils/vnlabeladm.py, which every module of the collection takes.
    DOCUMENTATION = r'''
options:
  model:
    description: The model directory name, for example C(lm7100d).
    type: str
    required: true
  root:
    description: The driver's install root, when it is not C(/opt/velnor/Sorvane).
    type: path
  executable:
    description: The C(vnlabeladm) program to run; looked up on the C(PATH) unless a path.
    type: path
    default: vnlabeladm
'''
