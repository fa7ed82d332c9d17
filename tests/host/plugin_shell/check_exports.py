#!/usr/bin/env python3
"""Checks that a plug-in's dynamic symbol table defines exactly the expected
entry points: nm -D --defined-only lists them and nothing else."""
import argparse
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nm", default="nm")
    ap.add_argument("--plugin", required=True)
    ap.add_argument("--expect", nargs="+", required=True)
    a = ap.parse_args()
    out = subprocess.run([a.nm, "-D", "--defined-only", a.plugin], check=True,
                         capture_output=True, text=True).stdout
    defined = sorted(line.split()[-1] for line in out.splitlines() if line.strip())
    expected = sorted(a.expect)
    if defined != expected:
        extra = [s for s in defined if s not in expected]
        missing = [s for s in expected if s not in defined]
        print(f"{a.plugin}: exports differ from its entry points")
        for s in extra:
            print(f"  exported but not an entry point: {s}")
        for s in missing:
            print(f"  entry point not exported: {s}")
        return 1
    print(f"{a.plugin}: exports {' '.join(defined)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
