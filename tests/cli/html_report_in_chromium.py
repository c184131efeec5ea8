"""check --format html loaded in headless Chromium: a row per file, each with an
inline thumbnail; the #severity=error fragment hides the rows without an error;
--lang en gives English headings, the default Japanese ones.

Usage: html_report_in_chromium.py PELSCAN_CLI BMPSUITE_DIR   (77: no chromium)
"""

import json
import shutil
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from pathlib import Path

CHROMIUM = "/usr/bin/chromium"
SAMPLES = ["g/pal8.bmp", "g/rgb24.bmp", "q/pal8rletrns.bmp", "b/badrle.bmp",
           "b/badbitcount.bmp", "b/badfilesize.bmp", "x/ba-bm.bmp"]


class Page(HTMLParser):
    """The rows of the file table as the browser left them, and the headings."""

    def __init__(self):
        super().__init__()
        self.rows, self.headings, self._in_rows, self._heading = [], [], False, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "table":
            self._in_rows = attrs.get("id") == "rows"
        elif tag == "tr" and self._in_rows and "data-file" in attrs:
            self.rows.append({"file": attrs["data-file"], "hidden": "hidden" in attrs, "imgs": []})
        elif tag == "img" and self._in_rows and self.rows:
            self.rows[-1]["imgs"].append(attrs.get("src") or "")
        elif tag in ("h1", "th"):
            self._heading = tag

    def handle_endtag(self, tag):
        if tag == "table":
            self._in_rows = False
        if tag == self._heading:
            self._heading = None

    def handle_data(self, data):
        if self._heading and data.strip():
            self.headings.append(data.strip())


def dump_dom(page, profile):
    command = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
               "--run-all-compositor-stages-before-draw", "--virtual-time-budget=3000",
               "--dump-dom", page]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, check=True)
    parsed = Page()
    parsed.feed(done.stdout)
    return parsed


def main():
    if not Path(CHROMIUM).exists():
        print("no chromium: skipped")
        sys.exit(77)
    cli, suite = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        files = []
        for sample in SAMPLES:
            files.append(scratch / "tree" / sample.replace("/", "-"))
            files[-1].parent.mkdir(exist_ok=True)
            shutil.copyfile(suite / sample, files[-1])
        names = [str(f) for f in files]
        lines = subprocess.run([cli, "check", "--json", *names], capture_output=True, text=True)
        with_error = {r["file"] for r in map(json.loads, lines.stdout.splitlines())
                      if any(f["severity"] == "error" for f in r["findings"])}
        assert with_error and with_error != set(names), "the sample needs both kinds"
        # A row has a thumbnail exactly when render can draw the file.
        drawable = {name for name in names
                    if subprocess.run([cli, "render", name, str(scratch / "t.png"), "--box", "64x64"],
                                      capture_output=True).returncode == 0}
        assert drawable != set(names), "the sample needs a file that cannot be drawn"

        for lang in ("ja", "en"):
            report = scratch / f"report-{lang}.html"
            subprocess.run([cli, "check", "--format", "html", "--lang", lang, "-o", str(report),
                            *names], check=False)
            page = dump_dom(report.as_uri(), scratch / f"profile-{lang}")
            assert [r["file"] for r in page.rows] == names, [r["file"] for r in page.rows]
            assert not any(r["hidden"] for r in page.rows), "no filter hides nothing"
            for row in page.rows:
                thumbnails = [src for src in row["imgs"] if src.startswith("data:image/png;base64,")]
                assert len(thumbnails) == len(row["imgs"]) == (row["file"] in drawable), row
            english = "BMP check report" in page.headings and "File" in page.headings
            assert english == (lang == "en"), (lang, page.headings)

            filtered = dump_dom(report.as_uri() + "#severity=error", scratch / f"filter-{lang}")
            shown = {r["file"] for r in filtered.rows if not r["hidden"]}
            assert shown == with_error, (shown, with_error)
    print("html report in chromium: ok")


if __name__ == "__main__":
    main()
