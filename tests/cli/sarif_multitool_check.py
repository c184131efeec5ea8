"""check --format sarif validated by the SARIF Multitool (@microsoft/sarif-multitool,
pinned below), installed from the npm registry into a folder of the build tree.
No error result is allowed; warnings (advice on style) are printed. A log with
a required property taken out must give an error, so a validator that passes
everything is noticed.

Usage: sarif_multitool_check.py PELSCAN_CLI BMPSUITE_DIR INSTALL_DIR
(77: no npm, or the registry cannot be reached)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

MULTITOOL = "@microsoft/sarif-multitool@5.7.0"
# Names a URI has to percent-encode: a space, '&', '#', and bytes that are not UTF-8.
NAMES = [b"plain.bmp", b"two words & #1.bmp", b"\x83\x65\x83\x58.bmp", b"sub/bad.bmp"]
SOURCES = ["g/pal8.bmp", "b/badfilesize.bmp", "q/pal8rletrns.bmp", "b/badrle.bmp"]


def install(prefix):
    tool = prefix / "node_modules" / ".bin" / "sarif-multitool"
    if not tool.exists():
        done = subprocess.run(["npm", "install", "--prefix", str(prefix), "--no-audit",
                               "--no-fund", MULTITOOL], capture_output=True, text=True)
        if done.returncode != 0:
            print(done.stderr)
            print("the npm registry cannot be reached: skipped")
            sys.exit(77)
    # The platform package sets its program's mode in a postinstall script that
    # newer npm versions leave unrun until approved.
    for program in prefix.glob("node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"):
        program.chmod(0o755)
    return tool


def validate(tool, log, scratch):
    out = scratch / "validation.sarif"
    out.unlink(missing_ok=True)
    done = subprocess.run([str(tool), "validate", str(log), "-o", str(out)],
                          capture_output=True, text=True, check=False, timeout=300)
    assert out.exists(), done.stdout + done.stderr
    run = json.loads(out.read_text())["runs"][0]
    assert run["invocations"][0]["executionSuccessful"], run["invocations"]
    return run["results"]


def main():
    if shutil.which("npm") is None:
        print("no npm: skipped")
        sys.exit(77)
    cli, suite, prefix = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    tool = install(prefix)
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        tree = os.path.join(os.fsencode(scratch), b"tree")
        for name, source in zip(NAMES, SOURCES):
            path = os.path.join(tree, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(suite / source, path)
        log = scratch / "check.sarif"
        subprocess.run([cli, "check", "--format", "sarif", "-o", str(log), "-r", tree], check=False)
        levels = {}
        for result in validate(tool, log, scratch):
            where = result["message"].get("arguments", [""])[0]
            print(f"{result.get('level', 'warning')} {result['ruleId']} at {where}")
            levels.setdefault(result.get("level", "warning"), []).append(result["ruleId"])
        assert "error" not in levels, levels["error"]

        broken = json.loads(log.read_text())
        del broken["runs"][0]["tool"]["driver"]["name"]
        log.write_text(json.dumps(broken))
        assert any(r.get("level") == "error" for r in validate(tool, log, scratch)), \
            "the validator gives no error on a log without the tool's name"
    print("sarif multitool: no error")


if __name__ == "__main__":
    main()
