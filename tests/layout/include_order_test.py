#!/usr/bin/env python3
"""include_order.py on a copy of the sources with one wrong include planted at a time: each is
named, with its file, its line and where it points. Usage: include_order_test.py SOURCE_ROOT."""

import contextlib
import io
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_order  # noqa: E402

SOURCE_ROOT = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".")

# (file, the line planted at its end, what include_order says of it after "FILE:LINE: ").
PLANTED = (
    ("common/text/cp437.h", '#include "lock/directory_lock.h"',
     '#include "lock/directory_lock.h" points up, to common/lock (common/text may include'
     " common/text)"),
    ("common/base/run_time_error.cc", '#include "platform/platform.h"',
     '#include "platform/platform.h" points up, to common/platform (common/base may include'
     " common/base)"),
    ("common/config/config_tables.h", '#include "platform/platform.h"',
     '#include "platform/platform.h" points sideways, to common/platform (common/config may'
     " include common/base, common/text, common/config)"),
    ("common/text/ascii.cc", '#include "base/../files/output_file.h"',
     '#include "base/../files/output_file.h" points up, to common/files (common/text may include'
     " common/text)"),
    ("generator/chart.cc", '#include "../viewer/grid_text.h"',
     '#include "../viewer/grid_text.h" points sideways, to viewer (generator may include'
     " common/base, common/text, common/config, common/platform, common/dos, common/files,"
     " common/lock, generator)"),
    ("common/dos/dos_path.cc", '#include "dos_search.h"',
     '#include "dos_search.h" names a file of common/ without its folder'),
    ("viewer/preview.cc", '#include "nowhere.h"',
     '#include "nowhere.h" names no file of its own folder or of common/'),
    ("manager/store.cc", '#include "../tests/support/temp_directory.h"',
     '#include "../tests/support/temp_directory.h" reaches tests/support, outside the layout'),
)


class IncludeOrder(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.scratch.name)
        for top in ("common", "generator", "manager", "viewer", "tests/support"):
            shutil.copytree(SOURCE_ROOT / top, self.root / top)

    def tearDown(self):
        self.scratch.cleanup()

    def test_the_sources_as_they_are_pass(self):
        self.assertEqual(include_order.problems(self.root), [])

    def test_an_include_up_sideways_or_to_no_file_is_named_with_its_place(self):
        for name, planted, said in PLANTED:
            with self.subTest(file=name):
                path = self.root / name
                before = path.read_text(encoding="utf-8")
                path.write_text(before + planted + "\n", encoding="utf-8")
                line = len(before.splitlines()) + 1
                self.assertEqual(include_order.problems(self.root), [f"{name}:{line}: {said}"])
                path.write_text(before, encoding="utf-8")

    def test_a_file_outside_every_folder_of_the_layout_is_named(self):
        for name in ("common/stray.cc", "common/extra/stray.h"):
            with self.subTest(file=name):
                path = self.root / name
                path.parent.mkdir(exist_ok=True)
                path.write_text('#include "text/ascii.h"\n', encoding="utf-8")
                self.assertEqual(include_order.problems(self.root),
                                 [f"{name}: stands in no folder of the layout"])
                path.unlink()

    def test_the_command_fails_on_a_planted_include_naming_it_and_passes_without(self):
        def run():
            said = io.StringIO()
            with contextlib.redirect_stdout(said):
                status = include_order.main(["include_order.py", str(self.root)])
            return status, said.getvalue()

        self.assertEqual(run()[0], 0)
        path = self.root / "common/text/ascii.h"
        path.write_text(path.read_text(encoding="utf-8") + '#include "dos/dos_path.h"\n',
                        encoding="utf-8")
        status, said = run()
        self.assertEqual(status, 1)
        self.assertIn('common/text/ascii.h:', said)
        self.assertIn('#include "dos/dos_path.h" points up, to common/dos', said)


if __name__ == "__main__":
    unittest.main()
