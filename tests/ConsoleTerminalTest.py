#!/usr/bin/env python3
"""Whether standard error is a terminal, as lctool decides before it shows progress: a
pseudo-terminal is one; a pipe, a file and the null device are none.

Usage: ConsoleTerminalTest.py PROBE
"""
import os
import pty
import subprocess
import sys
import tempfile
import unittest

PROBE = sys.argv[1]


def ProbeAnswer(stderr):
    return subprocess.run([PROBE], stdout=subprocess.PIPE, stderr=stderr, text=True, check=True).stdout.strip()


class ConsoleTerminalTest(unittest.TestCase):
    def test_a_terminal_is_told_from_a_pipe_a_file_and_the_null_device(self):
        primary, secondary = pty.openpty()
        reading, writing = os.pipe()
        try:
            with tempfile.TemporaryFile() as log, open(os.devnull, "wb") as null:
                rows = [
                    ("a pseudo-terminal, as a terminal window gives", secondary, "terminal"),
                    ("a pipe, as a build log or CI gives", writing, "none"),
                    ("a file the output is redirected to", log, "none"),
                    ("the null device, a character device but no terminal", null, "none"),
                ]
                for reason, stderr, answer in rows:
                    with self.subTest(reason):
                        self.assertEqual(ProbeAnswer(stderr), answer)
        finally:
            for descriptor in (primary, secondary, reading, writing):
                os.close(descriptor)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
