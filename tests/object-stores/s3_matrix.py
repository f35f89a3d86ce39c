# SPDX-License-Identifier: MIT
"""Uploads files with real S3 clients to an S3 server on 127.0.0.1, reads each
ETag back with head-object, and checks md5b64sum against it both ways: the ETag
it prints under the matching uploader's rule, and `-c` on the quoted remote ETags
with no part size given. A model of each uploader's rule (uploader_rules) predicts
every ETag as well. Prints the matrix; the status is 1 on any mismatch.

usage: s3_matrix.py PROGRAM PORT WORKDIR FILE...
"""
import os
import subprocess
import sys

import uploader_rules as rules
from aws_env import aws_env

MiB = rules.MiB
BUCKET = "md5b64-etags"
# Every request and every client run is bounded.
RUN_SECONDS = 300

program, port, work = sys.argv[1], sys.argv[2], sys.argv[3]
files = sys.argv[4:]
files_dir = os.path.dirname(os.path.abspath(files[0]))  # holds FILE... only
names = [os.path.basename(f) for f in files]
endpoint = "http://127.0.0.1:%s" % port

env = aws_env(os.path.join(work, "aws-config"), os.path.join(work, "aws-credentials"))
env.update(
    RCLONE_CONFIG=os.path.join(work, "rclone.conf"),
    RCLONE_CONFIG_FAUX_TYPE="s3",
    RCLONE_CONFIG_FAUX_PROVIDER="Other",
    RCLONE_CONFIG_FAUX_ENDPOINT=endpoint,
    RCLONE_CONFIG_FAUX_ACCESS_KEY_ID="md5b64",
    RCLONE_CONFIG_FAUX_SECRET_ACCESS_KEY="md5b64-secret",
    RCLONE_CONFIG_FAUX_REGION="us-east-1",
)
# The AWS CLI's configuration writes sizes as 5MB, meaning MiB.
with open(env["AWS_CONFIG_FILE"], "w") as f:
    f.write("[default]\n")
    for mib in (5, 16):
        f.write("[profile parts%d]\ns3 =\n  multipart_chunksize = %dMB\n" % (mib, mib))
# A profile named on the command line takes its keys from this file, not the environment.
with open(env["AWS_SHARED_CREDENTIALS_FILE"], "w") as f:
    for profile in ("default", "parts5", "parts16"):
        f.write("[%s]\naws_access_key_id = md5b64\naws_secret_access_key = md5b64-secret\n" % profile)
open(env["RCLONE_CONFIG"], "w").close()
s3cmd_config = os.path.join(work, "s3cmd.cfg")
with open(s3cmd_config, "w") as f:
    f.write(
        "[default]\naccess_key = md5b64\nsecret_key = md5b64-secret\n"
        "host_base = 127.0.0.1:%s\nhost_bucket = 127.0.0.1:%s\nuse_https = False\n"
        "bucket_location = us-east-1\nsignature_v2 = False\nsocket_timeout = 60\n"
        "check_ssl_certificate = False\n" % (port, port)
    )

AWS = ["/usr/bin/aws", "--endpoint-url", endpoint, "--cli-connect-timeout", "10",
       "--cli-read-timeout", "120"]


def run(command, **kw):
    return subprocess.run(command, env=env, capture_output=True, text=True,
                          timeout=RUN_SECONDS, **kw)


def must(command):
    r = run(command)
    if r.returncode != 0:
        sys.exit("FAIL: %s: status %d\n%s%s" % (" ".join(command), r.returncode, r.stdout, r.stderr))
    return r.stdout


# Each uploader sends the folder of files in one run, under PREFIX/; each file by the same
# rule as alone.
def aws_upload(profile):
    def upload(prefix):
        must(AWS + ["--profile", profile, "s3", "cp", "--recursive", "--only-show-errors",
                    files_dir, "s3://%s/%s/" % (BUCKET, prefix)])
    return upload


def s3cmd_upload(prefix):
    must(["s3cmd", "-c", s3cmd_config, "--no-progress", "--recursive", "put", files_dir + "/",
          "s3://%s/%s/" % (BUCKET, prefix)])


def rclone_upload(prefix):
    must(["rclone", "--timeout", "60s", "--contimeout", "10s", "--retries", "1",
          "--s3-no-check-bucket", "copy", files_dir, "faux:%s/%s" % (BUCKET, prefix)])


# uploader, its upload, its model, md5b64sum's options for it (the first is the
# uploader's own rule; later ones are other spellings that must agree).
UPLOADERS = [
    ("aws", aws_upload("default"), rules.aws_cli_part_size, [["--etag"]]),
    ("aws 5MB", aws_upload("parts5"), lambda s: rules.aws_cli_part_size(s, 5 * MiB),
     [["--etag", "--part-size=5M"], ["--etag", "--part-size=5MiB"]]),
    ("aws 16MB", aws_upload("parts16"), lambda s: rules.aws_cli_part_size(s, 16 * MiB),
     [["--etag", "--part-size=16M"], ["--etag", "--part-size=16MB"]]),
    # s3cmd's rule is also the plain "parts of SIZE above SIZE" at 15 MiB.
    ("s3cmd", s3cmd_upload, rules.s3cmd_part_size, [["--etag=s3cmd"], ["--etag=15M"]]),
    # rclone sends files below 200 MiB in one PUT: the plain MD5.
    ("rclone", rclone_upload, rules.rclone_part_size, [["--etag=rclone"], ["--hex"]]),
]


def printed(options):
    """md5b64sum's ETags of all files under OPTIONS, by name, or its error."""
    r = subprocess.run([program] + options + names, cwd=files_dir, capture_output=True,
                       text=True, timeout=RUN_SECONDS)
    if r.returncode != 0:
        error = (r.stderr.strip().splitlines() or ["status %d" % r.returncode])[0]
        return {}, "error: " + error
    got = {}
    for line in r.stdout.splitlines():
        digest, _, name = line.partition("  ")
        got[name] = digest
    return got, None


def check_list(lines, expected):
    """Runs `md5b64sum -c` on LINES; returns a fault or None. EXPECTED is the word
    each line must get (OK or FAILED), in order."""
    path = os.path.join(work, "etags.list")
    with open(path, "w") as f:
        f.writelines(lines)
    r = subprocess.run([program, "-c", path], cwd=files_dir, capture_output=True, text=True,
                       timeout=RUN_SECONDS)
    want_status = 0 if all(w == "OK" for w in expected) else 1
    got = [l.rpartition(": ")[2] for l in r.stdout.splitlines()]
    if r.returncode != want_status or got != expected:
        return "status %d (want %d), results %s (want %s); %s" % (
            r.returncode, want_status, got, expected,
            (r.stderr.strip().splitlines() or [""])[0])
    return None


failures = []
rows = []
lists = []
must(AWS + ["s3api", "create-bucket", "--bucket", BUCKET])
for label, upload, model, option_sets in UPLOADERS:
    server = {}
    prefix = label.replace(" ", "-")
    upload(prefix)
    for name in names:
        server[name] = must(AWS + ["s3api", "head-object", "--bucket", BUCKET, "--key",
                                   "%s/%s" % (prefix, name), "--query", "ETag", "--output",
                                   "text"]).strip()
    # The server keeps objects in memory.
    must(AWS + ["s3", "rm", "--recursive", "--only-show-errors", "s3://%s/%s/" % (BUCKET, prefix)])
    for options in option_sets:
        got, error = printed(options)
        if error:
            failures.append("%s (%s): md5b64sum: %s" % (label, " ".join(options), error))
        for path, name in zip(files, names):
            remote = server[name].strip('"')
            predicted = rules.etag(path, model(os.path.getsize(path)))
            mine = got.get(name, error or "missing")
            verdict = []
            if predicted != remote:
                verdict.append("model!=server")
            if mine != remote:
                verdict.append("printed!=server")
            rows.append((name, label, " ".join(options), remote, mine, predicted,
                         " ".join(verdict) or "ok"))
            # One line for a whole run that failed, above.
            if verdict and not (error and verdict == ["printed!=server"]):
                failures.append("%s %s (%s): %s" % (name, label, " ".join(options),
                                                     " ".join(verdict)))
    # Checking the remote ETags as head-object prints them, quotes and all, with no part size.
    quoted = ['%s  %s\n' % (server[n], n) for n in names]
    fault = check_list(quoted, ["OK"] * len(names))
    lists.append((label, "-c on %d quoted ETags" % len(names), fault or "ok"))
    if fault:
        failures.append("%s: -c: %s" % (label, fault))

# Wrong ETags must fail, beside a right one: a false OK is the worst fault. Built from
# the AWS CLI's defaults: a changed digit of a multipart and of a plain ETag, the right
# digest with one part too many, and the plain MD5 written as one part.
by_size = {os.path.getsize(p): (p, n) for p, n in zip(files, names)}
p17, n17 = by_size[17 * MiB]
p5, n5 = by_size[5 * MiB]
p8, n8 = by_size[8 * MiB]
multi = rules.etag(p17, rules.aws_cli_part_size(17 * MiB))
plain = rules.etag(p5, None)
flip = lambda t: ("0" if t[0] != "0" else "1") + t[1:]
digest, count = multi.split("-")
wrong = [
    '"%s"  %s\n' % (multi, n17),
    '"%s"  %s\n' % (flip(multi), n17),
    '"%s-%d"  %s\n' % (digest, int(count) + 1, n17),
    '"%s"  %s\n' % (flip(plain), n5),
    '"%s-1"  %s\n' % (rules.etag(p8, None), n8),
]
fault = check_list(wrong, ["OK", "FAILED", "FAILED", "FAILED", "FAILED"])
lists.append(("wrong ETags", "-c: 1 right, 4 wrong lines", fault or "ok"))
if fault:
    failures.append("wrong ETags: -c: %s" % fault)

header = ("file", "uploader", "md5b64sum options", "server ETag", "printed", "model", "check")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
widths[4] = min(widths[4], 40)
for r in [header] + rows:
    print(" | ".join(str(c)[:w].ljust(w) for c, w in zip(r, widths)).rstrip())
print()
for r in lists:
    print(" | ".join(r))
if failures:
    print("\n%d mismatches:" % len(failures), file=sys.stderr)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    sys.exit(1)
print("\nall %d ETags and %d lists agree" % (len(rows), len(lists)))
