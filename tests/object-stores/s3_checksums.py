# SPDX-License-Identifier: MIT
"""The AWS CLI as the oracle for md5b64sum -a. The CLI computes each checksum it supports
(CRC32, CRC32C, SHA1, SHA256) for `s3api put-object` and for each `s3api upload-part` of a
multipart upload, in parts of 8 MiB (its default) and of 5 MiB; a recording listener on
127.0.0.1 (s3_capture) keeps the x-amz-checksum-* headers it sends. md5b64sum must print
the same: whole files, each part, the composite (derived from the CLI's part values: the
algorithm over the raw part checksums, Base64, -N) and, for the CRCs, the full-object value
(the CLI's value of the whole file). CRC64NVME, which this CLI lacks, is checked against a
bit-at-a-time Python model. `md5b64sum -c` must pass lists of these values and fail them
on a changed byte. The S3 server (fauxqs) is asked what it stored, and any checksum it
reports is compared too. Prints per algorithm what agreed and how; status 1 on any fault.

usage: s3_checksums.py PROGRAM FAUXQS_PORT WORKDIR FILE...
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checksum_models as models  # noqa: E402 (found through the path above)
import uploader_rules as rules  # noqa: E402
from aws_env import aws_env  # noqa: E402
from s3_capture import Capture  # noqa: E402

MiB = rules.MiB
CLI_ALGORITHMS = ["CRC32", "CRC32C", "SHA1", "SHA256"]
ALGORITHMS = CLI_ALGORITHMS + ["CRC64NVME"]
# Part sizes: label, the CLI's chunk size, md5b64sum's options for the same rule.
CHUNKS = [("8MiB", 8 * MiB, []), ("5MiB", 5 * MiB, ["--part-size=5M"])]
BUCKET = "md5b64-checksums"
RUN_SECONDS = 300

program, fauxqs_port, work = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
files = [os.path.abspath(f) for f in sys.argv[4:]]
files_dir = os.path.dirname(files[0])
names = [os.path.basename(f) for f in files]
sizes = {n: os.path.getsize(f) for n, f in zip(names, files)}

env = aws_env()


def aws(port, *args):
    command = ["/usr/bin/aws", "--endpoint-url", "http://127.0.0.1:%s" % port,
               "--cli-connect-timeout", "10", "--cli-read-timeout", "120", "--output", "json"]
    r = subprocess.run(command + list(args), env=env, capture_output=True, text=True,
                       timeout=RUN_SECONDS)
    if r.returncode != 0:
        raise RuntimeError("aws %s: status %d\n%s%s" % (" ".join(args), r.returncode, r.stdout, r.stderr))
    return json.loads(r.stdout) if r.stdout.strip() else {}


def field(algorithm):
    """The CLI's name of a checksum in its JSON: ChecksumCRC32 and so on."""
    return "Checksum" + algorithm


# The parts each multipart upload sends, as files for upload-part's --body.
parts = {}  # (chunk label, name) -> [part file]
for label, chunk, _ in CHUNKS:
    for path, name in zip(files, names):
        part_size = rules.aws_cli_part_size(sizes[name], chunk)
        if part_size is None:
            continue
        folder = os.path.join(work, "parts-" + label)
        os.makedirs(folder, exist_ok=True)
        parts[label, name] = []
        for number, piece in enumerate(models.pieces(path, part_size), 1):
            part = os.path.join(folder, "%s.part%d" % (name, number))
            with open(part, "wb") as f:
                f.write(piece)
            parts[label, name].append(part)


def put(port, algorithm, path, key):
    return aws(port, "s3api", "put-object", "--bucket", BUCKET, "--key", key, "--body", path,
               "--checksum-algorithm", algorithm)


def multipart(port, algorithm, part_files, key):
    upload = aws(port, "s3api", "create-multipart-upload", "--bucket", BUCKET, "--key", key,
                 "--checksum-algorithm", algorithm)["UploadId"]
    listed = []
    for number, part in enumerate(part_files, 1):
        answer = aws(port, "s3api", "upload-part", "--bucket", BUCKET, "--key", key, "--upload-id",
                     upload, "--part-number", str(number), "--body", part,
                     "--checksum-algorithm", algorithm)
        listed.append({"PartNumber": number, "ETag": answer["ETag"],
                       field(algorithm): answer.get(field(algorithm), "")})
    return aws(port, "s3api", "complete-multipart-upload", "--bucket", BUCKET, "--key", key,
               "--upload-id", upload, "--multipart-upload", json.dumps({"Parts": listed}))


def model_values(path, algorithms):
    with open(path, "rb") as f:
        data = f.read()
    return {a: models.checksum(a, data) for a in algorithms}


failures = []
# The Python models run beside the CLI (the pure-Python CRCs take a while).
modelling = concurrent.futures.ProcessPoolExecutor(1)
model_jobs = {p: modelling.submit(model_values, p, ALGORITHMS) for p in files}
model_jobs.update((p, modelling.submit(model_values, p, CLI_ALGORITHMS))
                  for ps in parts.values() for p in ps)

def probe(algorithm, path):
    """What fauxqs reports of an object the CLI put with ALGORITHM: any checksum, else why not."""
    key = "probe/%s" % algorithm
    put(fauxqs_port, algorithm, path, key)
    head = aws(fauxqs_port, "s3api", "head-object", "--bucket", BUCKET, "--key", key,
               "--checksum-mode", "ENABLED")
    reported = {k: v for k, v in head.items() if k.startswith("Checksum")}
    notes = [] if reported else ["head-object --checksum-mode ENABLED reports no checksum"]
    try:
        attributes = aws(fauxqs_port, "s3api", "get-object-attributes", "--bucket", BUCKET,
                         "--key", key, "--object-attributes", "Checksum", "ObjectParts")
        reported.update(attributes.get("Checksum", {}))
        if "Checksum" not in attributes:
            notes.append("get-object-attributes reports no checksum")
    except RuntimeError as e:
        notes.append("get-object-attributes fails: %s" % str(e).splitlines()[2].partition(". ")[0])
    return reported, notes


# What the CLI sends, through the recording listener; and what fauxqs keeps.
aws(fauxqs_port, "s3api", "create-bucket", "--bucket", BUCKET)
probed = next(p for p, n in zip(files, names) if sizes[n] > 0)
with Capture() as capture, concurrent.futures.ThreadPoolExecutor(4) as pool:
    probes = {a: pool.submit(probe, a, probed) for a in CLI_ALGORITHMS}
    jobs = list(probes.values())
    for algorithm in CLI_ALGORITHMS:
        for path, name in zip(files, names):
            jobs.append(pool.submit(put, capture.port, algorithm, path, "whole/%s/%s" % (algorithm, name)))
        for (label, name), part_files in parts.items():
            jobs.append(pool.submit(multipart, capture.port, algorithm, part_files,
                                    "parts-%s/%s/%s" % (label, algorithm, name)))
    for job in jobs:
        try:
            job.result()
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            failures.append("CLI: %s" % e)
    records, faults = list(capture.records), list(capture.faults)
failures += ["listener: %s" % f for f in faults]

sent_whole = {}  # (algorithm, name) -> Base64 the CLI sent
sent_parts = {}  # (label, algorithm, name) -> {part number: Base64}
uploads = {r["upload_id"]: r["key"] for r in records if r["op"] == "create"}
for r in records:
    if r["op"] not in ("put", "part"):
        if r["op"] not in ("create", "complete"):
            failures.append("listener: %s" % r["op"])
        continue
    key = r["key"] if r["op"] == "put" else uploads.get(r["upload_id"], "?/?/?")
    where, algorithm, name = key.split("/")
    if list(r["checksums"]) != [algorithm]:
        failures.append("%s: the CLI sent %s, not one x-amz-checksum-%s"
                        % (key, r["checksums"] or "no checksum", algorithm.lower()))
        continue
    value = r["checksums"][algorithm]
    if r["op"] == "put":
        sent_whole[algorithm, name] = value
    else:
        sent_parts.setdefault((where[len("parts-"):], algorithm, name), {})[r["part"]] = value

model = {p: job.result() for p, job in model_jobs.items()}
modelling.shutdown()


def printed(options, paths, cwd):
    """md5b64sum's values under OPTIONS by name, or an error for each."""
    r = subprocess.run([program] + options + paths, cwd=cwd, capture_output=True, text=True,
                       timeout=RUN_SECONDS)
    if r.returncode != 0:
        error = "error: " + (r.stderr.strip().splitlines() or ["status %d" % r.returncode])[0]
        return {os.path.basename(p): error for p in paths}
    got = {}
    for line in r.stdout.splitlines():
        value, _, name = line.partition("  ")
        got[os.path.basename(name)] = value
    # A name with no line is a fault, not a value left uncompared.
    for p in paths:
        got.setdefault(os.path.basename(p), "error: no line printed")
    return got


# One row per value: algorithm, what, file, how the expected value was had, expected,
# the Python model's, md5b64sum's.
rows = []


def compare(algorithm, what, name, how, expected, python, mine):
    if expected is not None and python is None and mine is None:
        return  # nothing to compare it with
    verdict = []
    if expected is None:
        verdict.append("no expected value")
    if python is not None and python != expected:
        verdict.append("model!=" + how.split(" ")[0])
    if mine is not None and mine != expected:
        verdict.append("printed!=expected")
    rows.append((algorithm, what, name, how, expected or "-", python or "-", mine or "-",
                 " ".join(verdict) or "ok"))
    if verdict:
        failures.append("%s %s %s: %s" % (algorithm, what, name, " ".join(verdict)))


def in_parts(label, name):
    return (label, name) in parts


for algorithm in ALGORITHMS:
    by_cli = algorithm in CLI_ALGORITHMS
    how_whole = "CLI sent" if by_cli else "Python model"

    def run(options, paths):
        return printed(["-a", algorithm] + options, paths, files_dir)

    whole = {n: sent_whole.get((algorithm, n)) if by_cli else model[f][algorithm]
             for f, n in zip(files, names)}
    mine = run([], names)
    for path, name in zip(files, names):
        compare(algorithm, "whole", name, how_whole, whole[name],
                model[path][algorithm] if by_cli else None, mine.get(name))
    for label, chunk, options in CHUNKS:
        if by_cli:
            part_files = [p for (l, n), ps in parts.items() if l == label for p in ps]
            mine = run([], part_files)
            for (l, name), ps in parts.items():
                if l != label:
                    continue
                sent = sent_parts.get((label, algorithm, name), {})
                for number, part in enumerate(ps, 1):
                    compare(algorithm, "part %d/%d of %s" % (number, len(ps), label), name,
                            "CLI sent", sent.get(number), model[part][algorithm],
                            mine.get(os.path.basename(part)))
            # Files below the threshold go whole: their ETag-rule value is the whole one.
            mine = run(["--etag"] + options, names)
            for path, name in zip(files, names):
                if not in_parts(label, name):
                    compare(algorithm, "upload at " + label, name, how_whole, whole[name], None,
                            mine.get(name))
                    continue
                sent = sent_parts.get((label, algorithm, name), {})
                expected = (models.composite(algorithm, [sent[k] for k in sorted(sent)])
                            if len(sent) == len(parts[label, name]) else None)
                python = models.composite(algorithm, [model[p][algorithm] for p in parts[label, name]])
                compare(algorithm, "composite of %s" % label, name, "derived from CLI parts",
                        expected, python, mine.get(name))
        else:
            # S3 keeps CRC64NVME of the whole object only, however it was sent.
            mine = run(["--etag"] + options, names)
            for path, name in zip(files, names):
                compare(algorithm, "upload at " + label, name, how_whole, whole[name], None,
                        mine.get(name))
        if algorithm in models.CRCS:
            mine = run(["--etag", "--checksum-type=FULL_OBJECT"] + options, names)
            for path, name in zip(files, names):
                compare(algorithm, "full object at " + label, name, how_whole, whole[name],
                        None, mine.get(name))

# Any checksum fauxqs reports must be the one the model gives.
server_notes = []
for algorithm, job in probes.items():
    if job.exception():
        continue  # a CLI fault, above
    reported, notes = job.result()
    server_notes += ["%s: %s" % (algorithm, n) for n in notes]
    for k, v in reported.items():
        compare(algorithm, "fauxqs's " + k, os.path.basename(probed), "server reported",
                v, model[probed].get(k[len("Checksum"):]), None)

# md5b64sum -c on lists of these values: the tagged form without -a, the untagged with it;
# each must pass here and fail where one byte of the file is changed.
changed_dir = os.path.join(work, "changed")
os.makedirs(changed_dir, exist_ok=True)
for path, name in zip(files, names):
    if sizes[name]:
        shutil.copyfile(path, os.path.join(changed_dir, name))
        with open(os.path.join(changed_dir, name), "r+b") as f:
            f.seek(sizes[name] // 2)
            byte = f.read(1)[0]
            f.seek(sizes[name] // 2)
            f.write(bytes([byte ^ 0x01]))
lists = []


def check_list(algorithm, title, lines, options):
    path = os.path.join(work, "list-%s" % algorithm)
    for cwd, changed in ((files_dir, False), (changed_dir, True)):
        entries = [(line, name) for line, name in lines if not changed or sizes[name]]
        with open(path, "w") as f:
            f.writelines(line for line, _ in entries)
        expected = ["FAILED" if changed else "OK"] * len(entries)
        r = subprocess.run([program, "-c"] + options + [path], cwd=cwd, capture_output=True,
                           text=True, timeout=RUN_SECONDS)
        got = [l.rpartition(": ")[2] for l in r.stdout.splitlines()]
        want_status = 1 if changed else 0
        verdict = "ok"
        if r.returncode != want_status or got != expected:
            verdict = "status %d (want %d), %s (want %s): %s" % (
                r.returncode, want_status, got, expected,
                (r.stderr.strip().splitlines() or [""])[0])
            failures.append("%s -c %s%s: %s" % (algorithm, title, " changed" if changed else "", verdict))
        lists.append((algorithm, "%s, %s (%d lines)" % (
            " ".join(["-c"] + options), title + (", one byte changed" if changed else ""),
            len(entries)), verdict))


for algorithm in ALGORITHMS:
    values = [(r[2], r[4]) for r in rows if r[0] == algorithm and r[7] == "ok"
              and (r[1] == "whole" or r[1].startswith("composite"))]
    tagged = [("%s (%s) = %s\n" % (algorithm, n, v), n) for n, v in values]
    check_list(algorithm, "tagged", tagged, [])
    untagged = [("%s  %s\n" % (v, n), n) for n, v in values]
    check_list(algorithm, "untagged", untagged, ["-a", algorithm.lower()])

header = ("algorithm", "value", "file", "expected from", "expected", "python", "md5b64sum", "check")
widths = [min(max(len(str(r[i])) for r in rows + [header]), 46) for i in range(len(header))]
for r in [header] + rows:
    print(" | ".join(str(c)[:w].ljust(w) for c, w in zip(r, widths)).rstrip())
print()
for r in lists:
    print(" | ".join(r))
for note in server_notes:
    print("server: " + note)
print()
for algorithm in ALGORITHMS:
    mine = [r for r in rows if r[0] == algorithm]
    ways = {}
    for r in mine:
        ways.setdefault(r[3], 0)
        ways[r[3]] += 1
    agreed = sum(1 for r in mine if r[7] == "ok")
    if not mine:
        print("%s: nothing compared" % algorithm)
        continue
    print("%s: %d of %d values agree (%s)" % (
        algorithm, agreed, len(mine), ", ".join("%d %s" % (n, w) for w, n in ways.items())))
if failures:
    print("\n%d faults:" % len(failures), file=sys.stderr)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    sys.exit(1)
print("\nall %d values and %d lists agree" % (len(rows), len(lists)))
