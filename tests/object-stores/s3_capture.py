# SPDX-License-Identifier: MIT
"""A small S3 look-alike on 127.0.0.1 that records the x-amz-checksum-* headers a client
sends. It answers PutObject, CreateMultipartUpload, UploadPart and CompleteMultipartUpload
well enough for the AWS CLI, echoing each checksum header as S3 does, and keeps no data.
Bounded: a request count, a body size and a socket timeout; stop() ends it.
"""
import hashlib
import http.server
import itertools
import threading
import urllib.parse

CHECKSUM_PREFIX = "x-amz-checksum-"


class Capture:
    def __init__(self, max_requests=2000, max_body=64 << 20, timeout=60):
        self.records = []
        self.faults = []
        self.lock = threading.Lock()
        self.max_requests = max_requests
        self.max_body = max_body
        self.upload_ids = itertools.count(1)
        capture = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"  # answers the CLI's Expect: 100-continue

            def setup(self):
                self.timeout = timeout
                super().setup()

            def log_message(self, *args):
                pass

            def do_PUT(self):
                capture.handle(self)

            do_POST = do_PUT

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        host, self.port = self.server.server_address[:2]
        if host != "127.0.0.1":
            raise RuntimeError("the listener is on %s, not loopback" % host)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(10)

    def reply(self, request, status, headers=(), body=b""):
        request.send_response(status)
        for name, value in headers:
            request.send_header(name, value)
        request.send_header("Content-Length", str(len(body)))
        request.end_headers()
        request.wfile.write(body)

    def handle(self, request):
        with self.lock:
            over = len(self.records) + len(self.faults) >= self.max_requests
        length = int(request.headers.get("Content-Length") or 0)
        if over or length > self.max_body or "chunked" in request.headers.get("Transfer-Encoding", ""):
            with self.lock:
                self.faults.append("%s %s refused (length %d)" % (request.command, request.path, length))
            request.close_connection = True
            return self.reply(request, 503 if over else 413)
        body = request.rfile.read(length)
        url = urllib.parse.urlsplit(request.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        key = urllib.parse.unquote(url.path.lstrip("/").partition("/")[2])
        sent = {name[len(CHECKSUM_PREFIX):].upper(): value for name, value in request.headers.items()
                if name.lower().startswith(CHECKSUM_PREFIX)}
        record = dict(key=key, checksums=sent, length=len(body),
                      algorithm=request.headers.get("x-amz-sdk-checksum-algorithm"))
        etag = '"%s"' % hashlib.md5(body).hexdigest()
        echoed = [("x-amz-checksum-" + name.lower(), value) for name, value in sent.items()]
        if request.command == "POST" and "uploads" in query:
            record.update(op="create", upload_id="upload-%d" % next(self.upload_ids),
                          algorithm=request.headers.get("x-amz-checksum-algorithm"))
            xml = ("<InitiateMultipartUploadResult><Bucket>b</Bucket><Key>%s</Key>"
                   "<UploadId>%s</UploadId></InitiateMultipartUploadResult>" % (key, record["upload_id"]))
            answer = (200, [("Content-Type", "application/xml")], xml.encode())
        elif request.command == "POST" and "uploadId" in query:
            record.update(op="complete", upload_id=query["uploadId"][0], body=body.decode())
            xml = ("<CompleteMultipartUploadResult><Bucket>b</Bucket><Key>%s</Key>"
                   "<ETag>&quot;0-0&quot;</ETag></CompleteMultipartUploadResult>" % key)
            answer = (200, [("Content-Type", "application/xml")], xml.encode())
        elif request.command == "PUT" and "partNumber" in query:
            record.update(op="part", upload_id=query["uploadId"][0], part=int(query["partNumber"][0]))
            answer = (200, [("ETag", etag)] + echoed, b"")
        elif request.command == "PUT" and not query:
            record.update(op="put")
            answer = (200, [("ETag", etag)] + echoed, b"")
        else:
            record.update(op="unknown " + request.command + " " + request.path)
            answer = (400, [], b"")
        with self.lock:
            self.records.append(record)
        self.reply(request, *answer)
