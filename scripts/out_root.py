"""Where the content generators read and write: this checkout, or the tree given by
`--root DIR` (a folder holding content/ and tests/scenarios/ as the checkout does), so a
copy of the content can be written again and compared with what is committed.

    python3 scripts/make_levels.py --root /tmp/copy

The option is taken out of sys.argv here, so each generator sees its own arguments alone."""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if "--root" in sys.argv:
    _at = sys.argv.index("--root")
    if _at + 1 >= len(sys.argv):
        sys.exit("--root needs a folder")
    ROOT = os.path.abspath(sys.argv[_at + 1])
    del sys.argv[_at:_at + 2]
