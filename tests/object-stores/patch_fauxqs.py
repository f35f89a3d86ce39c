# SPDX-License-Identifier: MIT
"""Edits an installed fauxqs: it listens on 127.0.0.1 only (its code binds 0.0.0.0); it
takes request bodies up to 256 MiB (its 11 MiB limit is below rclone's one-PUT uploads,
up to 200 MiB); and it stores an empty PUT (it answers 500 to one, having no body to read).
Fails loudly when its code is not as expected.

usage: patch_fauxqs.py PATH/TO/fauxqs
"""
import os
import sys

EDITS = [
    ("dist/app.js", 'app.listen({ port, host: "0.0.0.0" })', 'app.listen({ port, host: "127.0.0.1" })'),
    ("dist/app.js", "bodyLimit: 11 * 1_048_576,", "bodyLimit: 256 * 1_048_576,"),
    ("dist/s3/actions/putObject.js", "Buffer.from(request.body);", "Buffer.from(request.body ?? []);"),
]

for name, old, new in EDITS:
    path = os.path.join(sys.argv[1], name)
    with open(path) as f:
        text = f.read()
    if text.count(new) == 1 and old not in text:
        continue  # edited by an earlier run
    if text.count(old) != 1:
        sys.exit("FAIL: %s: expected one '%s', found %d" % (path, old, text.count(old)))
    with open(path, "w") as f:
        f.write(text.replace(old, new))
with open(os.path.join(sys.argv[1], "dist/app.js")) as f:
    if "0.0.0.0" in f.read():
        sys.exit("FAIL: fauxqs still names 0.0.0.0")
print("fauxqs: listens on 127.0.0.1, takes bodies up to 256 MiB and empty PUTs")
