"""A generated collection through check --json and report, every form read back
by its reader: JUnit by xmllint with the xunit schema and by an XML parser
(its counts are the failing files), CSV by Python's csv module, SARIF and the
JSON lines by a JSON parser. report gives check --format's bytes, and over
lines it cannot read (wrong types, cut lines, other commands' lines) it names
each one, leaves it out, writes the report whole and exits with 3.

Usage: collection_reports.py PELSCAN_CLI BMPSUITE_DIR SCHEMA_DIR
"""

import base64
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SKIPPED = 3

# Names that each form has to guard or escape, as bytes (some are not UTF-8).
ODD_NAMES = [
    b"two words.bmp",
    b"a,b.bmp",
    b'say "hi".bmp',
    b"it's.bmp",
    b"line\nbreak.bmp",
    b"tab\there.bmp",
    b"cr\rhere.bmp",
    b"nonchar \xef\xbf\xbe.bmp",
    b"nonchar \xef\xbf\xbf.bmp",
    b"=HYPERLINK(\"evil.example\").bmp",
    b"+1.bmp",
    b"-1.bmp",
    b"@SUM(A1).bmp",
    b"latin1 \xe9t\xe9.bmp",
    b"sjis \x83\x65\x83\x58.bmp",
    b"control \x01.bmp",
    b"<&>.bmp",
]


def run(cli, *args, stdin=None):
    return subprocess.run([cli, *args], capture_output=True, check=False, input=stdin)


def make_collection(suite, tree):
    """A few dozen files: the suite's good and broken ones, some copied under odd names."""
    sources = sorted((suite / "g").glob("*.bmp"))[:12] + sorted((suite / "b").glob("*.bmp"))
    tree.mkdir()
    for source in sources:
        shutil.copyfile(source, tree / source.name)
    for number, name in enumerate(ODD_NAMES):
        source = sources[number % len(sources)]
        shutil.copyfile(source, os.path.join(os.fsencode(tree), name))
    # A file cut inside its headers and one with no bytes at all.
    (tree / "cut.bmp").write_bytes((suite / "g" / "pal8.bmp").read_bytes()[:30])
    (tree / "empty.bmp").write_bytes(b"")


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def read_junit(text, schema, scratch, name):
    path = Path(scratch) / name
    path.write_bytes(text)
    checked = subprocess.run(["xmllint", "--noout", "--schema", str(schema), str(path)],
                             capture_output=True, check=False)
    expect(checked.returncode == 0, f"{name} fails junit-10.xsd: {checked.stderr.decode()}")
    return ElementTree.fromstring(text)


def check_junit_counts(root, records, skipped):
    suite = root.find("testsuite")
    cases = suite.findall("testcase")
    failing = sum(1 for r in records if any(f["severity"] == "error" for f in r["findings"]))
    for element in (root, suite):
        expect(int(element.get("tests")) == len(records) + skipped, element.attrib)
        expect(int(element.get("failures")) == failing, element.attrib)
        expect(element.get("errors") == "0", element.attrib)
    expect(int(suite.get("skipped")) == skipped, suite.attrib)
    expect(len(cases) == len(records) + skipped, len(cases))
    expect(sum(len(c.findall("failure")) for c in cases) == failing, "one failure a failing file")
    expect(all(len(c.findall("failure")) <= 1 for c in cases), "at most one failure a case")
    expect(sum(len(c.findall("skipped")) for c in cases) == skipped, "skipped cases")
    # Every name that XML could not hold is found again from its property.
    properties = [p.find("property").get("value") for p in suite.findall("properties")]
    exact = {base64.b64decode(v) for v in properties}
    for record in records:
        if "file_bytes" in record:
            expect(base64.b64decode(record["file_bytes"]) in exact, record["file"])


def check_csv(text, records):
    rows = list(csv.reader(io.StringIO(text.decode("utf-8", "replace"), newline="")))
    expect(rows[0] == "file,format,puid,well_formed,valid,severity,code,offset,message".split(","),
           rows[0])
    for row in rows[1:]:
        for cell in row:
            expect(not cell or cell[0] not in "=+-@\t\r", f"a formula cell: {row}")
    names = {row[0] for row in rows[1:]}
    for record in records:
        name = record["file"]
        shown = "'" + name if name[:1] in ("=", "+", "-", "@", "\t", "\r") else name
        expect(shown in names or "file_bytes" in record, f"{shown!r} not in the CSV")


def main():
    cli = os.path.abspath(sys.argv[1])
    suite, schemas = Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
    if shutil.which("xmllint") is None:
        print("xmllint is not installed")
        sys.exit(77)
    schema = schemas / "junit-10.xsd"
    with tempfile.TemporaryDirectory() as scratch:
        make_collection(suite, Path(scratch) / "tree")
        # Bare names, from inside the tree: a name's first character is its own.
        os.chdir(Path(scratch) / "tree")
        names = sorted(os.listdir(b"."))
        Path("../names").write_bytes(b"".join(name + b"\0" for name in names))
        listed = ("--files-from", "../names", "-0")
        lines = run(cli, "check", "--json", *listed)
        expect(lines.returncode == 1, "the collection has error findings")
        records = [json.loads(line) for line in lines.stdout.decode().splitlines()]
        expect(len(records) == len(names), "a line a file")
        Path("saved.jsonl").write_bytes(lines.stdout)

        for form in ("json", "csv", "junit", "sarif", "html"):
            check = run(cli, "check", "--format", form, *listed)
            pictures = ("--thumbnails",) if form == "html" else ()
            report = run(cli, "report", "--format", form, *pictures, "saved.jsonl")
            expect(report.stdout == check.stdout, f"report --format {form} differs from check")
            expect(report.returncode == check.returncode == 1, f"{form} status")
            expect(report.stderr == b"", report.stderr)
        check_junit_counts(read_junit(run(cli, "report", "--format", "junit", "saved.jsonl").stdout,
                                      schema, scratch, "whole.xml"), records, 0)
        check_csv(run(cli, "report", "--format", "csv", "saved.jsonl").stdout, records)
        json.loads(run(cli, "report", "--format", "sarif", "saved.jsonl").stdout)

        # Damaged lines among the good ones: every kind, each named and left out.
        good = lines.stdout.decode().splitlines(keepends=True)
        damaged = []
        faults = [
            lambda r: {**r, "well_formed": 1},
            lambda r: {**r, "valid": "true"},
            lambda r: {**r, "valid": None},
            lambda r: {**r, "well_formed": []},
            lambda r: {**r, "findings": {}},
            lambda r: {**r, "file": 3},
            lambda r: {**r, "format": "BMP"},
        ]
        kept = []
        for number, line in enumerate(good):
            if number < len(faults):
                damaged.append(json.dumps(faults[number](json.loads(line))) + "\n")
            elif number == len(faults):
                damaged.append(line[: len(line) // 2])  # cut: runs into the next line
            else:
                damaged.append(line)
                kept.append(json.loads(line))
        damaged.insert(3, run(cli, "header", "--json", str(suite / "g/pal8.bmp")).stdout.decode())
        damaged.insert(5, "not json\n")
        Path("damaged.jsonl").write_text("".join(damaged), encoding="utf-8", errors="surrogateescape")
        bad_lines = len(faults) + 3
        Path("kept.jsonl").write_text(
            "".join(line for line in good[len(faults) + 1:]), encoding="utf-8")

        for form in ("json", "csv"):
            report = run(cli, "report", "--format", form, "damaged.jsonl")
            expect(report.returncode == SKIPPED, f"{form}: status {report.returncode}")
            expect(report.stdout == run(cli, "report", "--format", form, "kept.jsonl").stdout,
                   f"{form}: the lines read give check's bytes")
            told = [l for l in report.stderr.decode().splitlines() if " skipped: " in l]
            expect(len(told) == bad_lines, report.stderr.decode())
            expect(report.stderr.decode().endswith(f"{bad_lines} lines could not be read\n"),
                   report.stderr.decode())
        junit = run(cli, "report", "--format", "junit", "damaged.jsonl")
        expect(junit.returncode == SKIPPED, junit.returncode)
        check_junit_counts(read_junit(junit.stdout, schema, scratch, "damaged.xml"), kept, bad_lines)
        sarif = json.loads(run(cli, "report", "--format", "sarif", "damaged.jsonl").stdout)
        notes = sarif["runs"][0]["invocations"][0]["toolExecutionNotifications"]
        expect(len(notes) == bad_lines, notes)
        html = run(cli, "report", "--format", "html", "--lang", "en", "damaged.jsonl").stdout
        expect(f"<th>lines that could not be read</th><td>{bad_lines}</td>".encode() in html, "html")
        expect(html.endswith(b"</html>\n"), "the page is whole")

        # cat shard* | report: the same from standard input, shards cut at their ends.
        half = len(good) // 2
        shards = "".join(good[:half])[:-20] + "".join(good[half:])
        piped = run(cli, "report", "--format", "json", stdin=shards.encode())
        expect(piped.returncode == SKIPPED, piped.returncode)
        expect(len(piped.stdout.decode().splitlines()) == len(good) - 1, "only the cut line is lost")
        expect(b"-: line %d skipped: " % half in piped.stderr, piped.stderr)
    print("collection reports: ok")


if __name__ == "__main__":
    main()
