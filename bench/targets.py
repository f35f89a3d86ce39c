#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the speed targets as one table: what each asks, what this run measured, and
whether it is met. Every ratio is taken within one run, ours against a peer or against our
own single stream, so that a busy machine moves both sides alike.

Usage: targets.py BENCH.json WHOLE_RUN.txt [FILES.tsv]

BENCH.json is md5b64_bench's JSON output, WHOLE_RUN.txt what md5b64_whole_run printed, and
FILES.tsv the lines that bench/sum-vs-peers.sh and bench/sum-jobs.sh append to the file named
by MD5B64_TARGETS_OUT: "target<TAB>measured<TAB>ratio<TAB>at least" (a ratio above the
least is met). Targets whose rows are missing (a path this processor lacks, the file
benchmarks not run) say so instead of a result.
"""
import json
import re
import sys

MIB = 1 << 20


def load_rows(path):
    with open(path) as results:
        data = json.load(results)
    rows = {}
    for row in data["benchmarks"]:
        # With repetitions, keep the median only.
        if row.get("run_type") == "aggregate" and row.get("aggregate_name") != "median":
            continue
        rows[row.get("run_name", row["name"])] = row
    return rows


def speed_ratio(rows, ours, base):
    """Our speed over the base row's, or None when either row is missing."""
    if ours not in rows or base not in rows:
        return None
    return rows[ours]["bytes_per_second"] / rows[base]["bytes_per_second"]


class Table:
    def __init__(self):
        self.lines = []

    def add(self, target, measured, met):
        self.lines.append(f"| {target} | {measured} | {met} |")

    def ratio(self, target, ratio, least, what=""):
        """A row met when the ratio is at least `least`; `what` names the rows compared."""
        if ratio is None:
            self.add(target, "not measured here" + (f" ({what})" if what else ""), "-")
            return
        shown = f"{ratio:.2f}x" + (f" ({what})" if what else "")
        self.add(target, shown, "yes" if ratio >= least else "**no**")

    def worst(self, target, pairs, least, rows):
        """The lowest of several ratios, each `(label, ours, base)`, against one least."""
        found = [(label, speed_ratio(rows, ours, base)) for label, ours, base in pairs]
        found = [(label, r) for label, r in found if r is not None]
        if not found:
            self.ratio(target, None, least)
            return
        label, low = min(found, key=lambda item: item[1])
        detail = ", ".join(f"{name} {r:.2f}x" for name, r in found)
        self.add(target, f"lowest {low:.2f}x ({detail})", "yes" if low >= least else "**no**")


def whole_run(path):
    """(time ratio, CPU-time ratio, memory ratio) from md5b64_whole_run's ratio line."""
    with open(path) as text:
        for line in text:
            found = re.match(r"\| ratio \| ([0-9.]+)x \| ([0-9.]+)x \| ([0-9.]+)x \|", line)
            if found:
                return tuple(float(x) for x in found.groups())
    return None


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    rows = load_rows(sys.argv[1])
    table = Table()
    mib = str(MIB)

    def peer(work, size, who="OpenSSL", peer_work=None):
        return f"md5b64/{work}/{size}", f"{who}/{peer_work or work}/{size}"

    # Single streams against the peers.
    table.ratio("MD5 ≥ 1.0x OpenSSL on 1 MiB", speed_ratio(rows, *peer("MD5/OneText", mib)), 1.0)
    table.ratio("MD4 ≥ 1.0x OpenSSL on 1 MiB", speed_ratio(rows, *peer("MD4/OneText", mib)), 1.0)
    table.ratio("SHA-1 ≥ 1.0x OpenSSL `SHA1` on 1 MiB",
                speed_ratio(rows, *peer("SHA1/OneCall", mib)), 1.0)
    table.ratio("SHA-256 ≥ 1.0x OpenSSL `SHA256` on 1 MiB",
                speed_ratio(rows, *peer("SHA256/OneCall", mib)), 1.0)
    table.ratio("MD2 ≥ 1.0x Crypto++ on 1 MiB",
                speed_ratio(rows, *peer("MD2/OneText", mib, "Crypto++")), 1.0)
    table.ratio("`EncodeText` ≥ 1.5x `EVP_EncodeBlock` on 1 MiB",
                speed_ratio(rows, *peer("Base64/Encode", mib)), 1.5)
    table.worst("decoding ≥ 1.0x `EVP_DecodeBlock` on 1 MiB",
                [("DecodeText", *peer("Base64/DecodeText", mib, peer_work="Base64/Decode")),
                 ("DecodeToStream",
                  *peer("Base64/DecodeToStream", mib, peer_work="Base64/Decode"))], 1.0, rows)
    table.ratio("16-byte `EncodeText` within 2x of `EVP_EncodeBlock` (≥ 0.5x)",
                speed_ratio(rows, *peer("Base64/Encode", "16")), 0.5)
    table.worst("short messages on a reused coder no slower than a reused `EVP_MD_CTX`",
                [(f"{md} {size} B", *peer(f"{md}/OneText", size))
                 for md in ("MD5", "MD4") for size in ("3", "64")], 1.0, rows)
    table.worst("a new coder per message no slower than `EVP_Digest`",
                [(f"{md} {size} B", *peer(f"{md}/NewCoder", size))
                 for md in ("MD5", "MD4") for size in ("3", "64")], 1.0, rows)

    # The library's one-call forms.
    table.worst("one-call Content-MD5 no slower than `EVP_Digest` + `EVP_EncodeBlock`",
                [(f"{size} B", *peer("ContentMD5/OneCall", size)) for size in ("3", "64")],
                1.0, rows)
    table.ratio("Base64 of 16 bytes into a buffer no slower than `EVP_EncodeBlock`",
                speed_ratio(rows, *peer("Base64Forms/EncodeInto", "16")), 1.0)
    table.worst("one-line Base64 forms at the classic encoder's speed (≥ 0.95x `EncodeText`)",
                [(form, f"md5b64/Base64Encode/{form}/{mib}", f"md5b64/Base64/Encode/{mib}")
                 for form in ("Standard", "StandardUnpadded", "Url", "UrlUnpadded")], 0.95, rows)
    table.worst("decoding forms at the classic decoder's speed (≥ 0.95x `DecodeToStream`)",
                [(form, f"md5b64/Base64Decode/{form}/{mib}",
                  f"md5b64/Base64/DecodeToStream/{mib}")
                 for form in ("StrictStandard", "StrictUrlUnpadded", "ForgivingStandard",
                              "StrictMime", "ForgivingMime", "ForgivingLf64")], 0.95, rows)
    table.worst("wrapped encoding against the one-line form (line breaks cost; no target)",
                [(form, f"md5b64/Base64Encode/{form}/{mib}",
                  f"md5b64/Base64Encode/Standard/{mib}") for form in ("Mime", "Lines64")],
                0.0, rows)

    # The CRCs on the path the machine takes; ISA-L's reflected CRC-64s stand in for CRC-64/NVME.
    table.ratio("CRC-32 ≥ 1.0x ISA-L `crc32_gzip_refl` on 1 MiB",
                speed_ratio(rows, *peer("CRC32/OneText", mib, "ISA-L")), 1.0)
    table.ratio("CRC-32C ≥ 1.0x ISA-L `crc32_iscsi` on 1 MiB",
                speed_ratio(rows, *peer("CRC32C/OneText", mib, "ISA-L")), 1.0)
    table.worst("CRC-64/NVME ≥ 1.0x ISA-L's reflected CRC-64s on 1 MiB",
                [(name, *peer("CRC64NVME/OneText", mib, "ISA-L", f"{name}/OneText"))
                 for name in ("CRC64ECMA", "CRC64ISO")], 1.0, rows)

    # Vector paths.
    for path, name, least in (("AVX512", "AVX-512", 7.0), ("AVX2", "AVX2", 4.5)):
        for work, peer_work, verb in (("Base64PathEncode", "Base64/Encode", "encoding"),
                                      ("Base64PathDecode", "Base64/Decode", "decoding")):
            table.ratio(f"1 MiB Base64 {verb} ≥ {least:g}x `EVP_{'En' if verb == 'encoding' else 'De'}"
                        f"codeBlock` with {name}",
                        speed_ratio(rows, f"md5b64/{work}/{path}/{mib}",
                                    f"OpenSSL/{peer_work}/{mib}"), least)
    for path, least in (("AVX-512", 6.0), ("AVX2", 3.5)):
        table.ratio(f"16 messages of 1 MiB in MD5 lanes with {path} ≥ {least:g}x our single stream",
                    speed_ratio(rows, f"md5b64/MD5Many16/{path}/{mib}",
                                f"md5b64/MD5Many16/Plain/{mib}"), least)

    # A whole run of the program.
    ratios = whole_run(sys.argv[2])
    if ratios is None:
        table.add("a whole run ≤ 1.05x the static C program", "not measured here", "-")
    else:
        time, _, memory = ratios
        table.add("a whole run ≤ 1.05x the static C program (median wall time)",
                  f"{time:.2f}x", "yes" if time <= 1.05 else "**no**")
        table.add("a whole run's peak memory ≤ 1.2x the static C program's",
                  f"{memory:.2f}x", "yes" if memory <= 1.2 else "**no**")

    # md5b64sum on files, from the scripts that time whole commands.
    files = []
    if len(sys.argv) == 4:
        with open(sys.argv[3]) as text:
            files = [line.rstrip("\n").split("\t") for line in text if line.strip()]
    if not files:
        table.add("md5b64sum on files (bench/sum-vs-peers.sh, bench/sum-jobs.sh)",
                  "not run (MD5B64_BENCH_FILES=0)", "-")
    for target, measured, ratio, least in files:
        table.add(target, measured, "yes" if float(ratio) >= float(least) else "**no**")

    print("| target | measured | met |")
    print("|---|---|---|")
    print("\n".join(table.lines))


if __name__ == "__main__":
    main()
