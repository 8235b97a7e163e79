#!/usr/bin/env python3
"""End-to-end check of build/bin/contentpack on tests/fixtures/content-src: the package files read
back by an independent reader of the format (zlib's CRC-32, hashlib's SHA-256), the manifest, the
lists and the routes document; the same bytes from the same source; the enciphered variant
deciphered with the openssl tool; inspect and verify; and every refused source.

Usage: contentpack_check.py TOOL_DIR FIXTURE_DIR
"""
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

failures = []
KINDS = {".png": 1, ".json": 2, ".csv": 2, ".txt": 2, ".wav": 3, ".ttf": 4, ".otf": 4, ".mat": 5, ".tpl": 7}


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, *args, env=None):
    return subprocess.run([str(tool), *map(str, args)], capture_output=True, timeout=120, env=env)


def read_package(data):
    """The format's fields, checked as the description gives them."""
    magic, version, flags, count, length = struct.unpack_from("<4sHHIQ", data, 0)
    assert magic == b"PCPK" and version == 1 and flags in (0, 1), (magic, version, flags)
    assert length == len(data), (length, len(data))
    at, entries = 20, []
    for _ in range(count):
        (name_length,) = struct.unpack_from("<H", data, at)
        name = data[at + 2:at + 2 + name_length].decode()
        kind, offset, size = struct.unpack_from("<BQQ", data, at + 2 + name_length)
        at += 2 + name_length + 17
        entries.append((name, kind, offset, size))
    for name, kind, offset, size in entries:
        assert offset == at, (name, offset, at)
        at += size
    assert at == len(data) - 4
    (trailer,) = struct.unpack_from("<I", data, len(data) - 4)
    assert trailer == zlib.crc32(data[:-4]), "trailer"
    return {"scene": flags == 1, "entries": entries, "crc": trailer,
            "data": {name: data[offset:offset + size] for name, kind, offset, size in entries}}


def hash_of(data):
    return hashlib.sha256(data).hexdigest()[:32]


def keystream_cipher(data, password, salt):
    digest = hashlib.sha1(password.encode() + salt.encode()).digest()
    for _ in range(99):
        digest = hashlib.sha1(digest).digest()
    blocks = b"".join(struct.pack("<Q", n + 1) + bytes(8) for n in range((len(data) + 15) // 16))
    stream = subprocess.run(["openssl", "enc", "-aes-128-ecb", "-nopad", "-K", digest[:16].hex()], input=blocks,
                            capture_output=True, check=True).stdout
    return bytes(a ^ b for a, b in zip(data, stream))


def check_output_tree(out, source, printed):
    routes_source = json.loads((source / "routes.json").read_text())
    builds = {}
    for line in printed.splitlines():
        word, name, build_hash, count = line.split(" ")
        builds[name] = (build_hash, int(count.split("=")[1]))
    if sorted(builds) != sorted(p.name for p in (source / "builds").iterdir()) or list(builds) != sorted(builds):
        fail(f"build lines: {printed!r}")
    routes = json.loads((out / "manifest" / "manifest_routes").read_text())
    for item, given in zip(routes["items"], routes_source["items"]):
        if list(item) != ["type", "hash", "version", "targets"]:
            fail(f"routes members {list(item)}")
        if item["hash"] != builds[given["build"]][0] or item["version"] != given.get("version", "") or \
                item["targets"] != given.get("targets", []) or item["type"] != given["type"]:
            fail(f"routes item {item} from {given}")

    for name, (build_hash, count) in builds.items():
        folder = out / build_hash / "unknown"
        manifest_file = (folder / "unknown").read_bytes()
        if hash_of(manifest_file) != build_hash:
            fail(f"{name}: the build hash is not that of its manifest package")
        manifest_package = read_package(manifest_file)
        if [e[:2] for e in manifest_package["entries"]] != [("AssetBundleManifest", 6)]:
            fail(f"{name}: manifest package entries {manifest_package['entries']}")
        packages = json.loads(manifest_package["data"]["AssetBundleManifest"])["packages"]
        names = [p["name"] for p in packages]
        if names != sorted(names) or len(names) != count:
            fail(f"{name}: manifest names {names}")
        sizes, crcs = [], []
        for package in packages:
            data = (folder / package["name"]).read_bytes()
            parsed = read_package(data)
            if hash_of(data) != package["hash"]:
                fail(f"{package['name']}: hash")
            sizes.append(f"{package['name']} {len(data)}\n")
            crcs.append(f"{package['name']} {parsed['crc']}\n")
            src = source / "builds" / name / package["name"]
            files = sorted(p for p in src.iterdir() if not p.name.startswith("."))
            want = sorted((p.stem.lower(), KINDS.get(p.suffix.lower(), 0), p.read_bytes()) for p in files)
            got = [(e[0], e[1], parsed["data"][e[0]]) for e in parsed["entries"]]
            if got != want:
                fail(f"{package['name']}: entries {[(g[0], g[1]) for g in got]}")
            if parsed["scene"] != (src / ".scene").exists():
                fail(f"{package['name']}: scene flag")
        if (folder / "AssetSize").read_text() != "".join(sizes) or (folder / "AssetCrc").read_text() != "".join(crcs):
            fail(f"{name}: lists")
        if name == "main":
            item = next(p for p in packages if p["name"] == "avatar/items/t01/t01-top-0001-a")
            if item["dependencies"] != ["avatar/material/t01", "avatar/shared/palette"]:
                fail(f"transitive dependencies {item['dependencies']}")
    return builds


def tree(root):
    return {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


def expect_exit(tool, code, what, *args, env=None):
    result = run(tool, *args, env=env)
    lines = result.stderr.decode().splitlines()
    if result.returncode != code or len(lines) != 1:
        fail(f"{what}: exit {result.returncode}, stderr {lines}")
    return result


def refused_sources(tool, fixture, work):
    def mutated(name, change):
        source = work / ("src-" + name)
        shutil.copytree(fixture, source)
        change(source)
        return source

    main = "builds/main/"
    cases = {
        "bad entry name": lambda s: (s / main / "scene/room/r01/Bad Name.txt").write_text("x"),
        "duplicate entry names": lambda s: (s / main / "scene/room/r01/r01.json").write_text("{}"),
        "package inside another": lambda s: (s / main / "avatar/items/t01/loose.txt").write_text("x")
        or (s / main / "avatar/items/t01.txt").write_text("x") or (s / main / "audio/bgm/x.txt").write_text("x"),
        "package named the platform": lambda s: (s / main / "unknown").mkdir() or (s / main / "unknown/a.txt").write_text("x"),
        "package below the platform's name": lambda s: (s / main / "unknown/x").mkdir(parents=True)
        or (s / main / "unknown/x/a.txt").write_text("x"),
        "foreign dependency": lambda s: (s / main / "scene/room/r01/.deps").write_text("avatar/not-here\n"),
        "cycle": lambda s: (s / main / "avatar/shared/palette/.deps").write_text("avatar/items/t01/t01-top-0001-a\n"),
        "self dependency": lambda s: (s / main / "scene/room/r01/.deps").write_text("scene/room/r01\n"),
        "bad dependency name": lambda s: (s / main / "scene/room/r01/.deps").write_text("../escape\n"),
        "non-PNG texture": lambda s: (s / main / "scene/room/r01/fake.png").write_text("not a png"),
        "upper-case folder": lambda s: (s / main / "Scene/x").mkdir(parents=True) or (s / main / "Scene/x/a.txt").write_text("x"),
        "files in the build folder": lambda s: (s / main / "loose.txt").write_text("x"),
        "missing build in the routes": lambda s: (s / "routes.json").write_text('{"items":[{"type":0,"build":"nope"}]}'),
        "build and hash in one entry": lambda s: (s / "routes.json").write_text('{"items":[{"type":0,"build":"main","hash":"h"}]}'),
        "routes not JSON": lambda s: (s / "routes.json").write_text("{"),
        "a route hash that is a path": lambda s: (s / "routes.json").write_text('{"items":[{"type":0,"hash":"../x"}]}'),
        "more routes than the app reads": lambda s: (s / "routes.json").write_text(
            '{"items":[' + ",".join(['{"type":0,"build":"main"}'] * 257) + "]}"),
        "routes type not a number": lambda s: (s / "routes.json").write_text('{"items":[{"type":"0","build":"main"}]}'),
        "no routes": lambda s: (s / "routes.json").unlink(),
        "no builds folder": lambda s: shutil.rmtree(s / "builds"),
        "a link": lambda s: os.symlink("/etc/hostname", s / main / "scene/room/r01/link.txt"),
    }
    for what, change in cases.items():
        source = mutated(what.replace(" ", "-"), change)
        out = work / ("out-" + what.replace(" ", "-"))
        expect_exit(tool, 2, what, "build", source, out)
        if out.exists() or any(p.name.startswith(".contentpack-") for p in work.iterdir()):
            fail(f"{what}: something was left behind")


def main():
    tool = Path(sys.argv[1]) / "contentpack"
    fixture = Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        result = run(tool, "build", fixture, work / "out")
        if result.returncode != 0:
            fail(f"build: exit {result.returncode}: {result.stderr.decode()}")
            return 1
        printed = result.stdout.decode()
        builds = check_output_tree(work / "out", fixture, printed)
        again = run(tool, "build", fixture, work / "again")
        if again.stdout.decode() != printed or tree(work / "out") != tree(work / "again"):
            fail("the same source gave other bytes")
        expect_exit(tool, 2, "OUT exists", "build", fixture, work / "out")

        env = dict(os.environ, PACK_PASSWORD="s3cret-pässword")
        secure = run(tool, "build", fixture, work / "secure", "--password-env", "PACK_PASSWORD", env=env)
        if secure.returncode != 0 or secure.stdout.decode() != printed:
            fail(f"enciphered build: {secure.stdout!r} {secure.stderr!r}")
        plain_tree, secure_tree = tree(work / "out"), tree(work / "secure")
        if sorted(plain_tree) != sorted(secure_tree):
            fail("the enciphered build has other files")
        for path, data in secure_tree.items():
            parts = path.split("/")
            if parts[0] == "manifest":
                salt = None
            elif len(parts) == 3:
                salt = parts[2]
            else:
                salt = "/".join(parts[2:])
            want = plain_tree[path]
            if salt is None:
                ok = data == want
            else:
                ok = data != want and keystream_cipher(data, "s3cret-pässword", salt) == want
            if not ok:
                fail(f"enciphered {path} (salt {salt})")
        expect_exit(tool, 2, "password variable unset", "build", fixture, work / "nopass", "--password-env", "NO_SUCH_VAR")

        inspected = run(tool, "inspect", work / "out").stdout.decode().splitlines()
        secure_inspected = run(tool, "inspect", work / "secure", "--password-env", "PACK_PASSWORD", env=env).stdout.decode().splitlines()
        main_hash, fixed_hash = builds["main"][0], builds["fixed"][0]
        expected = [
            f"route 0 type=2 hash={fixed_hash} version=0.0.0-other targets=-",
            f"route 1 type=0 hash={main_hash} version=- targets=-",
            f"route 2 type=1 hash={fixed_hash} version=- targets=avatar/items/t01/t01-top-0001-a,avatar/items/t01/t01-top-0002-a",
            f"route 3 type=3 hash={main_hash} version=- targets=-",
            f"build {fixed_hash} packages=1",
        ]
        if inspected[:5] != expected or inspected != secure_inspected:
            fail(f"inspect: {inspected[:5]}")
        scene = [line for line in inspected if line.startswith("package scene/room/r01 ")]
        item = [line for line in inspected if line.startswith("package avatar/items/t01/t01-top-0001-a ")]
        if len(scene) != 1 or not scene[0].endswith(" deps=- scene") or len(item) != 2 or \
                not item[1].endswith(" deps=avatar/material/t01,avatar/shared/palette") or f"build {main_hash} packages=7" not in inspected:
            fail(f"inspect packages: {scene} {item}")
        expect_exit(tool, 2, "inspect with the wrong password", "inspect", work / "secure", "--password-env", "PACK_PASSWORD",
                    env=dict(os.environ, PACK_PASSWORD="other"))

        package = work / "out" / main_hash / "unknown" / "scene/room/r01"
        crc = read_package(package.read_bytes())["crc"]
        for args in (["verify", package], ["verify", package, "--crc", crc],
                     ["verify", work / "secure" / main_hash / "unknown" / "scene/room/r01", "--salt", "scene/room/r01",
                      "--password-env", "PACK_PASSWORD"]):
            result = run(tool, *args, env=env)
            if result.returncode != 0 or result.stdout != b"ok\n":
                fail(f"{args}: exit {result.returncode} {result.stdout!r}")
        damaged = work / "damaged"
        data = bytearray(package.read_bytes())
        data[30] ^= 1
        damaged.write_bytes(bytes(data))
        expect_exit(tool, 1, "flipped byte", "verify", damaged)
        expect_exit(tool, 1, "another CRC", "verify", package, "--crc", crc + 1)
        expect_exit(tool, 1, "no file", "verify", work / "nothing")
        expect_exit(tool, 1, "enciphered without the password", "verify", work / "secure" / main_hash / "unknown" / "scene/room/r01")
        expect_exit(tool, 2, "salt without password", "verify", package, "--salt", "x")
        expect_exit(tool, 2, "bad CRC", "verify", package, "--crc", "-1")

        for args in (["--help"], ["-h"], ["build", "--help"]):
            result = run(tool, *args)
            if result.returncode != 0 or not result.stdout.startswith(b"usage: contentpack"):
                fail(f"{args}: exit {result.returncode}")
        for args in ([], ["nothing"], ["build", fixture], ["build", fixture, work / "x", "--bogus"], ["inspect"],
                     ["build", fixture, work / "x", "--platform", "a/b"], ["resolve", "Bad Name"], ["resolve", "--base", "ftp://x"]):
            expect_exit(tool, 2, f"{args}", *args)
        refused_sources(tool, fixture, work)
    return 1 if failures else 0


if __name__ == "__main__":
    code = main()
    print("contentpack: all checks passed" if code == 0 else f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(code)
