"""check --format junit read back by an XML parser: one testcase per file named
as the file, one failure for a file with errors, on names XML has to escape.

Usage: junit_read_back.py PELSCAN_CLI BMPSUITE_DIR
"""

import json
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# Suite file -> name in the tree; the names carry what XML must escape.
COPIES = [
    ("g/pal8.bmp", "a & b.bmp"),
    ("b/badrle.bmp", 'sub/x<y"z.bmp'),
    ("b/badbitcount.bmp", "sub/two words.bmp"),
    ("b/badfilesize.bmp", "it's > it.bmp"),
    ("q/pal8rletrns.bmp", "q.bmp"),
]


def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, check=False)


def main():
    cli, suite = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch) / "tree"
        for source, name in COPIES:
            (tree / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(suite / source, tree / name)

        junit = run(cli, "check", "--format", "junit", "-r", str(tree))
        lines = run(cli, "check", "--json", "-r", str(tree))
        assert junit.returncode == 1, f"an error finding gives 1, got {junit.returncode}"
        expected = {}
        for line in lines.stdout.decode().splitlines():
            record = json.loads(line)
            expected[record["file"]] = record["findings"]
        assert set(expected) == {str(tree / name) for _, name in COPIES}, expected.keys()

        root = ElementTree.fromstring(junit.stdout)
        cases = root.findall("./testsuite/testcase")
        names = [case.get("name") for case in cases]
        assert sorted(names) == sorted(expected), f"testcases {names}"
        for case in cases:
            findings = expected[case.get("name")]
            errors = [f for f in findings if f["severity"] == "error"]
            failures = case.findall("failure")
            assert len(failures) == (1 if errors else 0), case.get("name")
            if errors:
                failure = failures[0]
                assert failure.get("type") == " ".join(e["code"] for e in errors), case.get("name")
                assert failure.get("message") == " ".join(e["message"] for e in errors)
                assert len(failure.text.splitlines()) == len(errors)
            # Warnings and infos go to system-out, one line each.
            out = case.find("system-out")
            others = [f for f in findings if f["severity"] != "error"]
            assert len(out.text.splitlines() if out is not None else []) == len(others)
        assert any(case.findall("failure") for case in cases), "the tree has error findings"
    print("junit read back: ok")


if __name__ == "__main__":
    main()
