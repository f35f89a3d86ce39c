#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""md5b64sum against GNU md5sum, scenario by scenario; or, with --algorithm, md5b64sum -a
sha1 against sha1sum and -a sha256 against sha256sum, the same way.

Each scenario (a command line, the lists it reads, what standard input holds or whether it
is closed, whether standard output is closed) runs as `md5sum ARGS`, as `md5b64sum --hex
ARGS`, and as `md5b64sum ARGS` with the lists' digests in Base64 (md5sum's hex output then
converted to Base64 to compare). Standard output, standard error (program name replaced)
and the exit status must be equal, but for the differences listed in DELIBERATE.

A table of written scenarios runs first, then random ones from a seed:
  sum_vs_md5sum.py --program build/test/md5b64sum [--seed N] [--count N]
  sum_vs_md5sum.py --program build/test/md5b64sum --algorithm sha256 --oracle /usr/bin/sha256sum
"""

import argparse
import base64
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

# Files of the work directory: name -> content. "-" is standard input, not a file.
FILES = {
    b"a": b"a",
    b"b": b"b\n",
    b"c": b"c",
    b"x": b"x",
    b"*c": b"not c",
    b" lead": b"lead",
    b"two  blanks": b"blanks",
    b"back\\slash": b"slash",
    b"line\nfeed": b"feed",
    b"cr\rname": b"cr",
    b"caf\xc3\xa9": b"cafe",
    b"\xff": b"ff",
    b"m": b"25893",  # its Base64 digest begins with "MD5"
    b"paren)name": b"paren",
    b"tab\there": b"tab",
    b"empty": b"",
}
MISSING = b"gone"
DIRECTORY = b"dir"
UNREADABLE = b"locked"
STDIN_TEXT = b"standard input\n"

# Where md5b64sum differs from md5sum on purpose. Each entry: why, and a rewrite of one line
# of md5b64sum's standard error, given md5sum's line in the same place, that takes the
# difference away; it returns the line unchanged when the two differ otherwise.
def _list_not_read(want, have):
    # Only where md5sum said "read error" of the same name, and we gave the reason.
    w = re.match(rb"^(%s: .*): read error$" % ALGORITHM.oracle, want)
    h = re.match(rb"^(%s: .*): (Is a directory|Bad file descriptor)$" % ALGORITHM.oracle, have)
    return want if w and h and w.group(1) == h.group(1) else have


DELIBERATE = [
    (
        "A list that cannot be read: md5sum says 'read error', md5b64sum gives the system's "
        "reason ('Is a directory', 'Bad file descriptor'), which tells the user more.",
        _list_not_read,
    ),
]


# md5b64sum quotes names in messages as md5sum does in the C locale, whatever the locale:
# md5sum runs in that one. (Listed here rather than in DELIBERATE: it is a setting, not a
# rewrite of what either program wrote.)
ENVIRONMENT = dict(os.environ, LC_ALL="C")


class Algorithm:
    """The algorithm under test: its hashlib name, the word of its tagged lines, and the
    oracle's name as it writes it in messages."""

    def __init__(self, name, oracle):
        self.name = name
        self.tag = name.upper().encode()
        self.oracle = oracle
        self.hex_digits = 2 * hashlib.new(name).digest_size


ALGORITHM = Algorithm("md5", b"md5sum")


def md5(data):
    return hashlib.new(ALGORITHM.name, data).digest()


class Forms:
    """How a digest is written in a list: hex for md5sum, Base64 for the Base64 run."""

    def __init__(self, b64, upper=False):
        self.b64 = b64
        self.upper = upper

    def text(self, raw):
        if self.b64:
            return base64.b64encode(raw)
        hexed = raw.hex().encode()
        return hexed.upper() if self.upper else hexed


def digest_of(name, good=True):
    if name == b"-":
        content = STDIN_TEXT
    else:
        content = FILES.get(name, b"whatever")
    return md5(content if good else content + b"!")


def escape(name):
    return name.replace(b"\\", b"\\\\").replace(b"\n", b"\\n").replace(b"\r", b"\\r")


# A list line is a function of the digest form, so that one list serves every run.
def untagged(name, sep=b"  ", good=True, lead=b"", esc=None, end=b"\n"):
    if esc is None:
        esc = b"\n" in name or b"\r" in name
    shown = escape(name) if esc else name
    return lambda f: lead + (b"\\" if esc else b"") + f.text(digest_of(name, good)) + sep + shown + end


def tagged(name, style=b"MD5 (%s) = %s", good=True, lead=b"", esc=None, end=b"\n"):
    # The styles are written for MD5 and stand for the algorithm under test.
    style = style.replace(b"MD5", ALGORITHM.tag).replace(b"md5", ALGORITHM.tag.lower())
    if esc is None:
        esc = b"\n" in name or b"\r" in name
    shown = escape(name) if esc else name
    return lambda f: lead + (b"\\" if esc else b"") + style.replace(b"%s", shown, 1).replace(
        b"%s", f.text(digest_of(name, good)), 1
    ) + end


def raw(text):
    return lambda f: text


class Scenario:
    def __init__(self, args, lists=None, stdin=None, stdin_list=None, close_stdin=False,
                 close_stdout=False, jobs=None, title=""):
        self.args = args
        self.lists = lists or {}
        self.stdin = stdin
        self.stdin_list = stdin_list
        self.close_stdin = close_stdin
        self.close_stdout = close_stdout
        self.jobs = jobs
        self.title = title

    def describe(self):
        parts = [self.title] if self.title else []
        parts.append("args=%r" % self.args)
        for name, lines in self.lists.items():
            parts.append("%r=%r" % (name, b"".join(line(Forms(False)) for line in lines)))
        if self.stdin_list is not None:
            parts.append("stdin=%r" % b"".join(line(Forms(False)) for line in self.stdin_list))
        if self.close_stdin:
            parts.append("stdin closed")
        if self.close_stdout:
            parts.append("stdout closed")
        if self.jobs:
            parts.append("md5b64sum -j%s" % self.jobs)
        return "; ".join(parts)


def run(command, scenario, forms, workdir):
    for name, lines in scenario.lists.items():
        with open(os.path.join(workdir, os.fsdecode(name)), "wb") as out:
            out.write(b"".join(line(forms) for line in lines))
    stdin_data = STDIN_TEXT
    if scenario.stdin_list is not None:
        stdin_data = b"".join(line(forms) for line in scenario.stdin_list)
    elif scenario.stdin is not None:
        stdin_data = scenario.stdin

    def closing():
        if scenario.close_stdin:
            os.close(0)
        if scenario.close_stdout:
            os.close(1)

    # md5sum names itself by its argv[0].
    result = subprocess.run(
        [os.path.basename(command[0])] + command[1:] + scenario.args,
        executable=command[0],
        input=None if scenario.close_stdin else stdin_data,
        stdin=subprocess.DEVNULL if scenario.close_stdin else None,
        capture_output=True,
        cwd=workdir,
        preexec_fn=closing,
        env=ENVIRONMENT,
        timeout=60,
    )
    return result.returncode, result.stdout, result.stderr


def hex_output_to_base64(out, zero):
    digits = b"{%d}" % ALGORITHM.hex_digits
    HEX_LINE = re.compile(rb"^(\\?)([0-9a-f]" + digits + rb")( [ *].*)$", re.S)
    HEX_TAG = re.compile(rb"^(\\?" + ALGORITHM.tag + rb" \(.*\) = )([0-9a-f]" + digits + rb")$", re.S)
    end = b"\0" if zero else b"\n"
    records = out.split(end)
    converted = []
    for record in records:
        match = HEX_LINE.match(record)
        if match:
            record = match.group(1) + base64.b64encode(bytes.fromhex(match.group(2).decode())) + match.group(3)
        else:
            match = HEX_TAG.match(record)
            if match:
                record = match.group(1) + base64.b64encode(bytes.fromhex(match.group(2).decode()))
        converted.append(record)
    return end.join(converted)


def normalise(want_err, have_err):
    """md5b64sum's standard error with md5sum's name and the deliberate differences taken
    away, line by line against md5sum's."""
    want_lines = want_err.split(b"\n")
    have_lines = have_err.replace(b"md5b64sum", ALGORITHM.oracle).split(b"\n")
    for index, have in enumerate(have_lines):
        want = want_lines[index] if index < len(want_lines) else b""
        for _reason, rewrite in DELIBERATE:
            have = rewrite(want, have)
        have_lines[index] = have
    return b"\n".join(have_lines)


def compare(scenario, md5sum, program, workdir):
    """The differences found, as text; empty when the runs agree."""
    expected = run([md5sum], scenario, Forms(False), workdir)
    problems = []
    jobs = ["-j" + scenario.jobs] if scenario.jobs else []
    if ALGORITHM.name != "md5":
        jobs = [b"-a", ALGORITHM.name.encode()] + jobs
    zero = any(a in (b"-z", b"--zero") or (a.startswith(b"-") and not a.startswith(b"--") and b"z" in a)
               for a in scenario.args if a != b"--")
    runs = [
        ("hex", [program, b"--hex"] + jobs, Forms(False), expected[1]),
        ("hex upper-case lists", [program, b"--hex"] + jobs, Forms(False, upper=True), expected[1]),
        ("base64", [program] + jobs, Forms(True), hex_output_to_base64(expected[1], zero)),
    ]
    for label, command, forms, want_out in runs:
        if label.startswith("hex upper") and not scenario.lists and scenario.stdin_list is None:
            continue
        got = run(command, scenario, forms, workdir)
        want = (expected[0], want_out, expected[2])
        have = (got[0], got[1], normalise(expected[2], got[2]))
        if want != have:
            problems.append(
                "  %s run:\n    md5sum    status %d out %r err %r\n    md5b64sum status %d out %r err %r"
                % (label, want[0], want[1], want[2], have[0], have[1], have[2])
            )
    return "\n".join(problems)


def written_scenarios(unreadable):
    S = Scenario
    many = [untagged(n) for n in (b"a", b"b", b"c")]
    out = [
        # One blank and a one-character name, as BSD's md5 -r writes; a tab as the blank.
        S([b"-c", b"L"], {b"L": [untagged(b"a", b" ", good=False), untagged(b"b")]}, title="one blank"),
        S([b"-c", b"L"], {b"L": [untagged(b"a", b"\t"), untagged(b"b", b"\t")]}),
        S([b"-c", b"L"], {b"L": [untagged(b"x", b" "), untagged(b"c", b" *")]}, title="x then *c"),
        S([b"-c", b"L"], {b"L": [untagged(b"c", b" *"), untagged(b"x", b" ")]}),
        S([b"-c", b"L"], {b"L": [untagged(b"c", b"  "), untagged(b" lead", b" ")]}),
        S([b"-c", b"L", b"M"], {b"L": [untagged(b"x", b" ")], b"M": [untagged(b"c", b" *")]},
          title="the form carries over to the next list"),
        S([b"-c", b"L"], {b"L": [raw(b"z" * 32 + b" x\n"), untagged(b"c", b" *")]}),
        S([b"-c", b"--warn", b"L"], {b"L": [untagged(b"a", b"\t\t"), untagged(b"a", b"\t*"), untagged(b"a", b"\t ")]}),
        S([b"-c", b"L"], {b"L": [untagged(b" lead", b"  "), untagged(b" lead", b" *")]}),
        # Tagged forms.
        S([b"-c", b"L"], {b"L": [tagged(b"a"), tagged(b"b", b"MD5(%s)= %s"), tagged(b"c", b"MD5(%s)=%s"),
                                 tagged(b"x", b"MD5 (%s)\t=\t%s"), tagged(b"paren)name")]}),
        S([b"-c", b"-w", b"L"], {b"L": [tagged(b"a", b"MD5  (%s) = %s"), tagged(b"a", b"MD5\t(%s) = %s"),
                                        tagged(b"a", b"md5 (%s) = %s"), tagged(b"a", b"MD5 (%s) = %s "),
                                        tagged(b"a", b"MD5 (%s) %s"), untagged(b"b")]}),
        S([b"-c", b"L"], {b"L": [tagged(b"a", lead=b" \t"), untagged(b"b", lead=b"\t")]}),
        # Names that need escaping, and names with a backslash left as they are.
        S([b"-c", b"L"], {b"L": [untagged(b"line\nfeed"), tagged(b"line\nfeed"), untagged(b"cr\rname"),
                                 untagged(b"back\\slash", esc=True), untagged(b"back\\slash", esc=False),
                                 tagged(b"back\\slash", esc=True)]}),
        S([b"-c", b"-w", b"L"], {b"L": [raw(b"\\" + b"0" * 32 + b"  a\\q\n"), raw(b"\\" + b"0" * 32 + b"  a\\\n"),
                                        untagged(b"line\nfeed", good=False)]}),
        S([b"-c", b"L"], {b"L": [untagged(b"caf\xc3\xa9"), untagged(b"\xff", b" *"), untagged(b"tab\there"),
                                 untagged(b"two  blanks"), untagged(b"*c", b" *")]}),
        # Comments, empty lines, CR LF, blanks only, zero bytes.
        S([b"-c", b"--warn", b"L"], {b"L": [raw(b"# comment\n"), raw(b"\n"), raw(b"  \n"), raw(b" # not one\n"),
                                            raw(b"\r\n"), untagged(b"a", end=b"\r\n"), tagged(b"b", end=b"\r\n"),
                                            untagged(b"c", end=b"")]}),
        S([b"-c", b"L"], {b"L": [untagged(b"a", end=b"\r\r\n"), raw(b"\0\n"), raw(b"#\0\n"), untagged(b"b")]}),
        # A Base64 digest that begins with "MD5", and lines that begin with it but are not tagged.
        S([b"-c", b"L"], {b"L": [untagged(b"m"), untagged(b"m", b" "), tagged(b"m")]}),
        # Option combinations and orders.
        S([b"-c", b"--quiet", b"L"], {b"L": many + [untagged(b"x", good=False)]}),
        S([b"-c", b"--status", b"L"], {b"L": many + [untagged(b"x", good=False)]}),
        S([b"-c", b"--status", b"L"], {b"L": many}),
        S([b"-c", b"--quiet", b"--status", b"--warn", b"L"], {b"L": many + [raw(b"junk\n")]}),
        S([b"-c", b"--warn", b"--quiet", b"L"], {b"L": many + [raw(b"junk\n")]}),
        S([b"-c", b"--strict", b"L"], {b"L": many + [raw(b"junk\n")]}),
        S([b"-c", b"--strict", b"L"], {b"L": many}),
        S([b"-c", b"--ignore-missing", b"L"], {b"L": many + [untagged(MISSING)]}),
        S([b"-c", b"--ignore-missing", b"L"], {b"L": [untagged(MISSING)]}),
        S([b"-c", b"--ignore-missing", b"L"], {b"L": [untagged(DIRECTORY), untagged(MISSING)]}),
        S([b"-c", b"L"], {b"L": [untagged(MISSING), untagged(DIRECTORY), untagged(b"a")]}),
        S([b"-c", b"L", b"nolist", b"dir"], {b"L": many}),
        S([b"-c", b"E"], {b"E": []}),
        S([b"-c", b"-z", b"L"], {b"L": many}),
        S([b"-c", b"-t", b"L"], {b"L": many}),
        S([b"-c", b"-b", b"--tag", b"L"], {b"L": many}),
        S([b"-c", b"--tag", b"-t", b"L"], {b"L": many}),
        # Beginnings md5sum takes for its own options, though the program's added options
        # (--checksum-type, --hex) begin alike.
        S([b"--c", b"L"], {b"L": many}),
        S([b"--chec", b"--stat", b"L"], {b"L": many + [untagged(b"x", good=False)]}),
        S([b"--ignore-missing", b"a"]),
        S([b"--strict", b"a"]),
        S([b"-t", b"--tag", b"a", b"b"]),
        S([b"--tag", b"-t", b"a"]),
        S([b"-b", b"--tag", b"a"]),
        S([b"--tag", b"-b", b"a", b"line\nfeed"]),
        S([b"--tag", b"--text", b"--tag", b"a"]),
        S([b"-b", b"a", b"back\\slash", b"line\nfeed", b"cr\rname"]),
        S([b"-z", b"a", b"line\nfeed", b"back\\slash"]),
        S([b"-z", b"--tag", b"line\nfeed"]),
        S([b"--", b"-c", b"a"]),
        S([b"a", b"--", b"-", b"--tag"]),
        S([b"a", MISSING, DIRECTORY, b"b"]),
        S([b"a", b"-", b"b"]),
        S([]),
        S([b"-c", b"-"], stdin_list=many + [untagged(b"-")]),
        S([b"-c"], stdin_list=many),
        S([b"-c", b"L"], {b"L": many + [untagged(b"-"), untagged(b"-")]}),
        # Standard input closed.
        S([b"-c", b"L"], {b"L": many + [untagged(b"-")] + many * 400}, close_stdin=True,
          title="closed standard input, a long list"),
        S([b"a", b"-", b"b"], close_stdin=True),
        S([b"-c"], close_stdin=True),
        S([b"-c", b"L"], {b"L": many}, close_stdin=True),
        S([b"a"], close_stdin=True),
        # Standard output closed.
        S([b"a"], close_stdout=True),
        S([b"-c", b"L"], {b"L": many}, close_stdout=True),
        S([b"-c", b"--status", b"L"], {b"L": many}, close_stdout=True),
        S([b"-c", b"--quiet", b"L"], {b"L": many}, close_stdout=True),
        S([b"-c", b"--quiet", b"L"], {b"L": many + [untagged(b"a", good=False)]}, close_stdout=True),
        # Several at once.
        S([b"-c", b"L"], {b"L": many * 50 + [untagged(MISSING)] + many * 50}, jobs="4"),
        # Names far longer than the output's buffer (and than a path may be), in each part of
        # a run that writes them: the error, the result line and the list's own name.
        S([b"-c", b"L"], {b"L": [untagged(b"n" * 100000), untagged(b"a"), tagged(b"\\" * 70000)]}),
        S([b"-c", b"L"], {b"L": [untagged(b"n" * 100000, good=False), untagged(b"b")]}, jobs="2"),
        S([b"-c", b"--quiet", b"L" * 5000]),
        S(list(FILES) + [MISSING, b"-"], jobs="3"),
    ]
    if unreadable:
        out += [
            S([b"-c", b"L"], {b"L": [untagged(UNREADABLE), untagged(b"a")]}),
            S([b"-c", b"--ignore-missing", b"L"], {b"L": [untagged(UNREADABLE)]}),
            S([b"-c", UNREADABLE]),
            S([b"a", UNREADABLE]),
        ]
    return out


SEPARATORS = [b"  ", b" *", b" ", b"\t", b"\t*", b"\t ", b"\t\t", b"   "]
TAG_STYLES = [b"MD5 (%s) = %s", b"MD5(%s)= %s", b"MD5(%s)=%s", b"MD5 (%s)  =\t%s", b"MD5  (%s) = %s"]
OPTIONS_CHECK = [b"--quiet", b"--status", b"--warn", b"-w", b"--strict", b"--ignore-missing", b"--qu"]
OPTIONS_SUM = [b"-b", b"-t", b"--tag", b"-z", b"--binary", b"--text", b"-bz", b"-tz"]


def random_line(rng, names):
    name = rng.choice(names)
    kind = rng.random()
    lead = rng.choice([b"", b"", b"", b" ", b"\t "])
    end = rng.choice([b"\n"] * 6 + [b"\r\n"])
    good = rng.random() < 0.8
    esc = None if rng.random() < 0.8 else (b"\n" in name or b"\r" in name or rng.random() < 0.5)
    if kind < 0.55:
        return untagged(name, rng.choice(SEPARATORS), good, lead, esc, end)
    if kind < 0.8:
        return tagged(name, rng.choice(TAG_STYLES), good, lead, esc, end)
    return raw(rng.choice([b"# comment\n", b"\n", b"  \n", b"junk\n", b"0123\n", b"MD5 (a)\n",
                           b"\\" + b"f" * 32 + b"  a\\x\n", b"d41d8cd98f00b204e9800998ecf8427e \n"]))


def random_scenario(rng, unreadable):
    names = list(FILES) + [MISSING, DIRECTORY, b"-"] + ([UNREADABLE] if unreadable else [])
    jobs = rng.choice([None] * 5 + ["1", "2", "8"])
    if rng.random() < 0.7:
        options = [b"-c"] + rng.sample(OPTIONS_CHECK, rng.randint(0, 3))
        rng.shuffle(options)
        lists = {}
        stdin_list = None
        files = []
        for index in range(rng.choice([1, 1, 1, 2])):
            lines = [random_line(rng, names) for _ in range(rng.randint(0, 6))]
            if rng.random() < 0.15 and stdin_list is None:
                stdin_list = lines
                files.append(b"-")
            else:
                list_name = b"L%d" % index
                lists[list_name] = lines
                files.append(list_name)
        if rng.random() < 0.1:
            files.append(rng.choice([MISSING, DIRECTORY]))
        args = options + files
        if rng.random() < 0.1:
            args = options + [b"--"] + files
        return Scenario(args, lists, stdin_list=stdin_list, jobs=jobs,
                        close_stdin=rng.random() < 0.05)
    options = rng.sample(OPTIONS_SUM, rng.randint(0, 3))
    files = rng.sample(names, rng.randint(0, 4))
    args = options + files
    rng.shuffle(args)
    return Scenario(args, jobs=jobs, close_stdin=rng.random() < 0.05)


def make_workdir(root):
    for name, content in FILES.items():
        with open(os.path.join(root, os.fsdecode(name)), "wb") as out:
            out.write(content)
    os.mkdir(os.path.join(root, os.fsdecode(DIRECTORY)))
    locked = os.path.join(root, os.fsdecode(UNREADABLE))
    with open(locked, "wb") as out:
        out.write(b"locked")
    os.chmod(locked, 0)
    try:
        with open(locked, "rb"):
            pass
        return False  # root reads it anyway: no unreadable file here
    except PermissionError:
        return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the md5b64sum to test")
    parser.add_argument("--algorithm", default="md5", choices=["md5", "sha1", "sha256"])
    parser.add_argument("--oracle", "--md5sum", help="the coreutils program of the algorithm")
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--count", type=int, default=1000, help="random scenarios after the written ones")
    parser.add_argument("--show", type=int, default=10, help="differences shown at most")
    options = parser.parse_args()
    global ALGORITHM
    oracle = options.algorithm + "sum"
    if options.oracle is None:
        options.oracle = shutil.which(oracle) or "/usr/bin/" + oracle
    # It names itself by its argv[0], which run() gives it as its file's name.
    ALGORITHM = Algorithm(options.algorithm, os.fsencode(os.path.basename(options.oracle)))

    version = subprocess.run([options.oracle, "--version"], capture_output=True).stdout.split(b"\n")[0]
    print("oracle: %s" % version.decode(errors="replace"))
    program = os.fsencode(os.path.abspath(options.program))
    md5sum = os.fsencode(options.oracle)
    failures = 0
    total = 0
    with tempfile.TemporaryDirectory(prefix="sum-vs-md5sum-") as workdir:
        unreadable = make_workdir(workdir)
        if not unreadable:
            print("note: running as a user who reads a mode-000 file; unreadable files left out")
        rng = random.Random(options.seed)
        scenarios = written_scenarios(unreadable)
        scenarios += [random_scenario(rng, unreadable) for _ in range(options.count)]
        for number, scenario in enumerate(scenarios):
            total += 1
            problems = compare(scenario, md5sum, program, workdir)
            if problems:
                failures += 1
                if failures <= options.show:
                    print("DIFFERENT #%d: %s\n%s" % (number, scenario.describe(), problems))
            for name in scenario.lists:
                os.remove(os.path.join(workdir, os.fsdecode(name)))
        os.chmod(os.path.join(workdir, os.fsdecode(UNREADABLE)), 0o600)
    print("%d of %d scenarios differ (seed %d)" % (failures, total, options.seed))
    for reason, _rewrite in DELIBERATE:
        print("deliberate difference, not counted: " + reason)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
