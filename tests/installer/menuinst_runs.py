#!/usr/bin/env python3
"""Runs the menuinst program against registry files in a fresh folder.

Each case builds a work folder holding
  - an installation folder with ztvorn/aVornSrfLoader.lsp in it,
  - a REGEDIT4 file that CADHOST_REGISTRY names (the suite's Install_Dir,
    the .dwg association and its open command),
  - stand-in CAD programs: shell scripts named like the CAD hosts that write
    their own path and arguments, one a line, to started.txt beside them,
then runs menuinst with an answer on its standard input and checks the exit
code, the loader, the start-up script, the question and what was started.
A started program keeps menuinst's output pipes, so the run returns only
when it has finished: nothing is timed.

  menuinst_runs.py --list
  menuinst_runs.py --menuinst PATH [--cadhost PATH] --case NAME [--keep]
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

CAPTION = "Install VornSoftware Menus"
INITIAL_LOADER = "; the suite's loader\n"
RECORDER = '#!/bin/sh\nprintf \'%s\\n\' "$0" "$@" > "$(dirname "$0")/started.txt"\n'

CASES = {}


def case(fn):
    CASES[fn.__name__] = fn
    return fn


class Failure(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failure(what)


def expect_eq(got, want, what):
    if got != want:
        raise Failure(f"{what}:\n  got  {got!r}\n  want {want!r}")


def lisp(text):
    """A text as it stands inside a LISP string."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def reg(text):
    """A text as it stands inside a REGEDIT4 string."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


class Work:
    def __init__(self, menuinst, root):
        self.menuinst = menuinst
        self.dir = tempfile.mkdtemp(prefix="menuinst-", dir=root)

    def path(self, rel):
        return os.path.join(self.dir, rel)

    def install(self, name="Suite", ztvorn=True, sep="/"):
        """Makes the installation folder; answers it with its separator.

        With a backslash for separator the folder is a text only: ztvorn
        below it is the one folder named after the whole text."""
        folder = self.path(name) + sep
        if sep == "/":
            os.makedirs(folder, exist_ok=True)
        if ztvorn:
            os.makedirs(folder + "ztvorn", exist_ok=True)
            with open(self.loader(folder), "w") as f:
                f.write(INITIAL_LOADER)
        return folder

    @staticmethod
    def loader(folder):
        return folder + "ztvorn/aVornSrfLoader.lsp"

    @staticmethod
    def script(folder):
        return folder + "ztvorn/gocad.scr"

    def program(self, rel, text=RECORDER):
        path = self.path(rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, stat.S_IRWXU)
        return path

    def registry(self, install_dir=None, command=None, progid="Vorn.Drawing",
                 dwg=True, crlf=False):
        lines = ["REGEDIT4", ""]
        lines.append(r"[HKEY_CURRENT_USER\SOFTWARE\VornSoftware\VornSuite]")
        lines.append('"Version"="1.0"')
        if install_dir is not None:
            lines.append(f'"Install_Dir"="{reg(install_dir)}"')
        lines.append("")
        if dwg:
            lines += [r"[HKEY_CLASSES_ROOT\.dwg]", f'@="{reg(progid)}"', ""]
        if command is not None:
            lines += [f"[HKEY_CLASSES_ROOT\\{progid}\\shell\\open\\command]",
                      f'@="{reg(command)}"', ""]
        end = "\r\n" if crlf else "\n"
        with open(self.path("test.reg"), "w", newline="") as f:
            f.write(end.join(lines))
        return self.path("test.reg")

    def run(self, answer="", registry=True):
        """Runs menuinst with the registry file made (registry True), a
        given path for CADHOST_REGISTRY, or without it (False)."""
        env = dict(os.environ)
        env.pop("CADHOST_REGISTRY", None)
        if registry is True:
            env["CADHOST_REGISTRY"] = self.path("test.reg")
        elif registry:
            env["CADHOST_REGISTRY"] = registry
        return subprocess.run([self.menuinst], input=answer, env=env, cwd=self.dir,
                              capture_output=True, text=True, timeout=300)

    @staticmethod
    def started(program):
        """The recorded path and arguments of a stand-in program, or None."""
        rec = os.path.join(os.path.dirname(program), "started.txt")
        if not os.path.exists(rec):
            return None
        return read(rec).split("\n")[:-1]


def question(program):
    return f'[msgbox {CAPTION}] Do you want to install the VornSoftware menus in \n"{program}"\n'


def expect_files(folder, runs=1):
    """The loader got the two lines `runs` times; the script holds the LOAD line."""
    lines = f'(setq ztpath "{lisp(folder)}")\n(dovornsrfpath)\n'
    expect_eq(read(Work.loader(folder)), INITIAL_LOADER + lines * runs, "loader")
    expect_eq(read(Work.script(folder)),
              f'(LOAD "{lisp(Work.loader(folder))}")\n;;End of script', "start-up script")


def expect_asked_and_started(w, result, folder, program):
    expect_eq(result.returncode, 0, "exit code")
    expect_files(folder)
    expect(question(program) in result.stdout, f"question missing from:\n{result.stdout}")
    expect_eq(w.started(program), [program, "/b", Work.script(folder)], "started with")


@case
def quoted_open_command(w):
    folder = w.install()
    program = w.program("Program Files/Cad/pcad.exe")
    w.registry(folder, f'"{program}" "%1"')
    expect_asked_and_started(w, w.run("yes\n"), folder, program)


@case
def unquoted_open_command(w):
    # The registry file has CR LF line ends, as a Windows export has.
    folder = w.install()
    program = w.program("PCAD/pcad.exe")
    w.registry(folder, f"{program} %1 /nologo", crlf=True)
    expect_asked_and_started(w, w.run("yes\n"), folder, program)


@case
def backslashes_in_folder(w):
    # A folder named D:\Suite\ keeps the Windows example's bytes: its
    # backslashes doubled in the LISP texts, single in the parameters.
    folder = w.install("D:\\Suite", sep="\\")
    program = w.program("bin/bricscad.exe")
    w.registry(folder, f'"{program}" "%1"')
    result = w.run("yes\n")
    expect_asked_and_started(w, result, folder, program)
    expect('(setq ztpath "' + w.dir + '/D:\\\\Suite\\\\")\n' in read(Work.loader(folder)),
           "doubled backslashes in the loader")


@case
def quotes_in_folder(w):
    # A folder whose name holds double quotes (and a backslash before one):
    # escaped in the LISP texts and on the command line, the CAD program gets
    # the script's path as it is.
    folder = w.install('My "Suite\\" 2')
    program = w.program("bin/acad.exe")
    w.registry(folder, f'"{program}" "%1"')
    expect_asked_and_started(w, w.run("yes\n"), folder, program)


def installed(w, program_rel):
    """A fresh work folder below w's: the suite installed and the stand-in
    program registered for drawings with a quoted open command."""
    sub = Work(w.menuinst, w.dir)
    folder = sub.install()
    program = sub.program(program_rel)
    sub.registry(folder, f'"{program}" "%1"')
    return sub, folder, program


def expect_nothing_started(sub, result, folder, program, asked, what):
    """Exit code 0 and both files written, but the program not started."""
    expect_eq(result.returncode, 0, f"{what}: exit code")
    if asked:
        expect(question(program) in result.stdout, f"{what}: asked")
    else:
        expect_eq(result.stdout, "", f"{what}: nothing asked")
    expect_eq(sub.started(program), None, f"{what}: not started")
    expect_files(folder)


@case
def excluded_folders_are_not_asked(w):
    for name in ["Carlson 2024/acad.exe", "MicroSurvey/FieldGenius/bricscad.exe",
                 "PCAD/PCAD.EXE"]:
        sub, folder, program = installed(w, name)
        expect_nothing_started(sub, sub.run("yes\n"), folder, program, False, name)


@case
def two_runs_append_twice(w):
    sub, folder, _ = installed(w, "Cad/acad.exe")
    for _ in range(2):
        expect_eq(sub.run("no\n").returncode, 0, "exit code")
    expect_files(folder, runs=2)


@case
def answer_no_starts_nothing(w):
    for answer in ["no\n", ""]:  # No, or the end of input
        sub, folder, program = installed(w, "Cad/icad.exe")
        expect_nothing_started(sub, sub.run(answer), folder, program, True, repr(answer))


@case
def unreadable_suite_key_exits_1(w):
    folder = w.install()
    program = w.program("Cad/acad.exe")
    command = f'"{program}" "%1"'
    for what, install_dir in [
            ("no Install_Dir", None),
            ("Install_Dir longer than 254 bytes", folder + "x" * (255 - len(folder)))]:
        w.registry(install_dir, command)
        result = w.run("yes\n")
        expect_eq(result.returncode, 1, f"{what}: exit code")
        expect_eq(result.stdout + result.stderr, "", f"{what}: nothing shown")
        expect_eq(read(Work.loader(folder)), INITIAL_LOADER, f"{what}: loader untouched")
        expect(not os.path.exists(Work.script(folder)), f"{what}: no script")
        expect_eq(w.started(program), None, f"{what}: not started")


@case
def no_registry_says_why(w):
    # Without a registry (CADHOST_REGISTRY unset, naming no file or a file
    # that is no registry) menuinst exits 1 and says why on standard error.
    folder = w.install()
    program = w.program("Cad/acad.exe")
    w.registry(folder, f'"{program}" "%1"')
    not_registry = w.path("notes.txt")
    with open(not_registry, "w") as f:
        f.write("Install_Dir is in the registry\n")
    missing = w.path("missing.reg")
    prefix = "menuinst: no registry to read the installation folder from: "
    for what, registry, reason in [
            ("unset", False, "CADHOST_REGISTRY is not set (it names the REGEDIT4 file that "
                             "stands for the Windows registry)"),
            ("missing file", missing, f"cannot read {missing}, the registry file "
                                      "CADHOST_REGISTRY names: No such file or directory"),
            ("not a registry file", not_registry,
             f"{not_registry}, the registry file CADHOST_REGISTRY names, does not begin with "
             "the line REGEDIT4")]:
        result = w.run("yes\n", registry=registry)
        expect_eq(result.returncode, 1, f"{what}: exit code")
        expect_eq(result.stderr, prefix + reason + "\n", f"{what}: message")
        expect_eq(result.stdout, "", f"{what}: nothing asked")
        expect_eq(read(Work.loader(folder)), INITIAL_LOADER, f"{what}: loader untouched")
        expect(not os.path.exists(Work.script(folder)), f"{what}: no script")
        expect_eq(w.started(program), None, f"{what}: not started")


@case
def unreadable_association_exits_1(w):
    # The loader lines are written before the association is read.
    for what, dwg in [("no .dwg key", False), ("no open command", True)]:
        sub = Work(w.menuinst, w.dir)
        folder = sub.install()
        sub.registry(folder, None, dwg=dwg)
        result = sub.run("yes\n")
        expect_eq(result.returncode, 1, f"{what}: exit code")
        expect_eq(result.stdout, "", f"{what}: nothing asked")
        expect_eq(read(Work.loader(folder)),
                  INITIAL_LOADER + f'(setq ztpath "{lisp(folder)}")\n(dovornsrfpath)\n',
                  f"{what}: loader lines")
        expect(not os.path.exists(Work.script(folder)), f"{what}: no script")


@case
def unwritable_files_exit_1(w):
    program = w.program("Cad/acad.exe")
    command = f'"{program}" "%1"'

    folder = w.install("NoZtvorn", ztvorn=False)
    w.registry(folder, command)
    result = w.run("yes\n")
    expect_eq(result.returncode, 1, "no loader: exit code")
    expect(f"menuinst: cannot append to the loader {Work.loader(folder)}: " in result.stderr,
           f"no loader: message {result.stderr!r}")

    folder = w.install("ScriptIsAFolder")
    os.makedirs(Work.script(folder))
    w.registry(folder, command)
    result = w.run("yes\n")
    expect_eq(result.returncode, 1, "no script: exit code")
    expect(f"menuinst: cannot create the start-up script {Work.script(folder)}: "
           in result.stderr, f"no script: message {result.stderr!r}")
    expect_eq(result.stdout, "", "no script: nothing asked")
    expect_eq(w.started(program), None, "no script: not started")


@case
def starts_cadhost(w):
    # cadhost registered for drawings under a recognised name (a link named
    # acad.exe), started by menuinst with /b and the start-up script, which
    # loads the loader; the loader's function prints the folder that the
    # appended lines set. cadhost writes its transcript to menuinst's output.
    run_cadhost(w, "Suite")


@case
def starts_cadhost_from_folder_with_quotes(w):
    run_cadhost(w, 'The "Suite"')


def run_cadhost(w, name):
    expect(w.cadhost, "needs --cadhost")
    folder = w.install(name)
    with open(Work.loader(folder), "a") as f:
        f.write('(defun dovornsrfpath ()\n'
                '  (princ "menus loaded from ")\n'
                '  (princ ztpath)\n'
                '  (princ))\n')
    program = w.path("bin/acad.exe")
    os.makedirs(os.path.dirname(program))
    os.symlink(os.path.abspath(w.cadhost), program)
    w.registry(folder, f'{program} "%1"')
    result = w.run("yes\n")
    expect_eq(result.returncode, 0, "exit code")
    expect(question(program) in result.stdout, f"question missing from:\n{result.stdout}")
    transcript = result.stdout.split(question(program), 1)[1]
    expect(f'(LOAD "{lisp(Work.loader(folder))}")' in transcript,
           f"script not run:\n{transcript}")
    expect(f"menus loaded from {folder}" in transcript, f"loader not run:\n{transcript}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--menuinst")
    ap.add_argument("--cadhost")
    ap.add_argument("--case")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    a = ap.parse_args()
    if a.list:
        print(";".join(CASES))
        return 0
    w = Work(os.path.abspath(a.menuinst), None)
    w.cadhost = a.cadhost
    try:
        CASES[a.case](w)
    except Failure as e:
        print(f"{a.case}: {e}")
        return 1
    finally:
        if a.keep:
            print("work folder:", w.dir)
        else:
            shutil.rmtree(w.dir, ignore_errors=True)
    print(f"{a.case}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
