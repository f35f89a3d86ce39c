# SPDX-License-Identifier: MIT
"""Put Blob to the Azure Blob emulator on 127.0.0.1 with md5b64sum's digest as
Content-MD5: the emulator must store it (201), and must refuse a wrong one (400),
so that its acceptance means something.

usage: azure_content_md5.py PROGRAM PORT FILE...
"""
import base64
import hashlib
import hmac
import os
import subprocess
import sys
import urllib.error
import urllib.request
from email.utils import formatdate

# The emulator's documented development account.
ACCOUNT = "devstoreaccount1"
KEY = base64.b64decode(
    "Eby8vdM02xNOcqFlqUwJPLlmEtlCDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw==")
VERSION = "2021-10-04"
CONTAINER = "md5b64"

program, port = sys.argv[1], sys.argv[2]
files = sys.argv[3:]


def request(method, path, query="", body=b"", headers=None):
    """A SharedKey-signed request; returns (status, body)."""
    headers = dict(headers or {})
    # urllib would add a form type of its own, outside the signature.
    headers.setdefault("Content-Type", "application/octet-stream")
    headers["x-ms-date"] = formatdate(usegmt=True)
    headers["x-ms-version"] = VERSION
    ms = "".join("%s:%s\n" % (k, headers[k]) for k in sorted(h for h in headers if h.startswith("x-ms-")))
    resource = "/%s%s" % (ACCOUNT, path)
    for pair in sorted(query.split("&")) if query else []:
        name, _, value = pair.partition("=")
        resource += "\n%s:%s" % (name.lower(), value)
    to_sign = "\n".join([
        method, "", "", str(len(body)) if body else "", headers.get("Content-MD5", ""),
        headers.get("Content-Type", ""), "", "", "", "", "", "",
    ]) + "\n" + ms + resource
    signature = base64.b64encode(hmac.new(KEY, to_sign.encode(), hashlib.sha256).digest()).decode()
    headers["Authorization"] = "SharedKey %s:%s" % (ACCOUNT, signature)
    url = "http://127.0.0.1:%s%s%s" % (port, path, "?" + query if query else "")
    req = urllib.request.Request(url, data=body, method=method, headers=headers)
    try:
        with urllib.request.urlopen(req, timeout=60) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


failures = []
status, text = request("PUT", "/%s/%s" % (ACCOUNT, CONTAINER), "restype=container")
if status != 201:
    sys.exit("FAIL: create container: %d %s" % (status, text[:300]))

print("file | Content-MD5 (md5b64sum) | hashlib | put | wrong put")
for path in files:
    name = os.path.basename(path)
    r = subprocess.run([program, name], cwd=os.path.dirname(os.path.abspath(path)),
                       capture_output=True, text=True, timeout=120)
    # md5b64sum prints "BASE64  NAME".
    printed = r.stdout.split(" ")[0] if r.returncode == 0 else "error %d" % r.returncode
    with open(path, "rb") as f:
        body = f.read()
    reference = base64.b64encode(hashlib.md5(body).digest()).decode()
    wrong = base64.b64encode(hashlib.md5(body + b"x").digest()).decode()
    blob = "/%s/%s/%s" % (ACCOUNT, CONTAINER, name)
    common = {"x-ms-blob-type": "BlockBlob", "Content-Type": "application/octet-stream"}
    good, _ = request("PUT", blob, body=body, headers=dict(common, **{"Content-MD5": printed}))
    bad, answer = request("PUT", blob + "-wrong", body=body,
                          headers=dict(common, **{"Content-MD5": wrong}))
    request("DELETE", blob)
    print("%s | %s | %s | %d | %d" % (name, printed, reference, good, bad))
    if printed != reference:
        failures.append("%s: md5b64sum printed %s, hashlib gives %s" % (name, printed, reference))
    if good != 201:
        failures.append("%s: Put Blob with md5b64sum's Content-MD5 got %d, want 201" % (name, good))
    if bad != 400:
        failures.append("%s: Put Blob with a wrong Content-MD5 got %d, want 400: %s"
                        % (name, bad, answer[:200]))

if failures:
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    sys.exit(1)
print("Content-MD5: %d files accepted with md5b64sum's value, refused with a wrong one" % len(files))
