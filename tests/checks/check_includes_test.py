#!/usr/bin/env python3
"""scripts/check-includes on a tree of two layers: what it lets through and what it stops."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-includes"


def check(include, table="src/low:\nsrc/high: src/low\n", *options):
    """The checker's exit code and output on a tree where src/low/low.cpp has the given line."""
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        (root / "cmake").mkdir()
        (root / "cmake" / "layers.txt").write_text(table)
        for layer in ("low", "high"):
            (root / "src" / layer).mkdir(parents=True)
            (root / "src" / layer / f"{layer}.h").write_text("#pragma once\n")
        (root / "src" / "high" / "high.cpp").write_text('#include "low/low.h"\n#include <low/low.h>\n')
        (root / "src" / "low" / "low.cpp").write_text(f'#include "low.h"\n{include}\n')
        run = subprocess.run([sys.executable, CHECKER, *options, root], capture_output=True, text=True)
        return run.returncode, run.stdout


class CheckIncludesTest(unittest.TestCase):
    def test_a_wrong_way_include_fails_however_it_is_written(self):
        for include in ('#include "high/high.h"', "#include <high/high.h>", "#  include <high/high.h>"):
            with self.subTest(include):
                code, out = check(include)
                self.assertEqual(code, 1, out)
                self.assertIn("src/low may not include src/high", out)

    def test_standard_headers_and_downward_includes_pass(self):
        for include in ("#include <vector>", "#include <sys/types.h>", '#include "low/low.h"'):
            with self.subTest(include):
                code, out = check(include)
                self.assertEqual(code, 0, out)

    def test_a_quoted_include_of_no_file_fails(self):
        code, out = check('#include "high/missing.h"')
        self.assertEqual(code, 1, out)
        self.assertIn("no such file in the tree", out)

    def test_folders_that_include_each_other_fail_though_an_exception_allows_it(self):
        table = "src/low:\nsrc/high: src/low\nsrc/low -> src/high/high.h: a reason\n"
        for options in ((), ("--cycles",)):
            with self.subTest(options):
                code, out = check('#include "high/high.h"', table, *options)
                self.assertEqual(code, 1, out)
                self.assertIn("cycle: src/high -> src/low -> src/high", out)
                self.assertIn('src/low/low.cpp:2: #include "high/high.h"', out)

    def test_table_lines_that_point_round_fail(self):
        code, out = check("#include <vector>", "src/low: src/high\nsrc/high: src/low\n", "--cycles")
        self.assertEqual(code, 1, out)
        self.assertIn("the lines point round in a cycle: src/high -> src/low -> src/high", out)

    def test_only_cycles_are_reported_with_the_option(self):
        self.assertEqual(check("#include <fmt/format.h>")[0], 1)
        code, out = check("#include <fmt/format.h>", "src/low:\nsrc/high: src/low\n", "--cycles")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
