#!/usr/bin/env python3
"""End-to-end checks of build/bin/localdb: the file name of a user key, the user key the preference
store recorded (set with prefsctl), documents put, read, found, counted and deleted, collections
listed, indexed and dropped, what opening as the app does prints, deleting the file and the chat
cache, bad arguments and database failures; and, read back with the sqlcipher shell and a key
derived here with hashlib, every document a 'fill' reported committed before it was killed with
SIGKILL; and 'check' (SQLite's integrity check with the index functions, which the shell lacks) on a
sound, a damaged and a missing file.

Usage: localdb_check.py TOOL_DIR
"""
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

PASSWORD = "check-password"
# The page size of new database files (SQLCipher's default is 1 KiB).
PAGE_SIZE = 4096
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


class Tool:
    def __init__(self, tool_dir, data):
        self.tool = Path(tool_dir) / "localdb"
        self.prefsctl = Path(tool_dir) / "prefsctl"
        self.env = dict(os.environ, PLUMETTA_DATA=str(data), PLUMETTA_LOCALDBPASSWORD=PASSWORD)
        self.env.pop("PLUMETTA_APPVERSION", None)

    def run(self, *args):
        return subprocess.run([str(self.tool), *args], capture_output=True, env=self.env, timeout=120)

    def out(self, *args):
        result = self.run(*args)
        if result.returncode != 0:
            fail(f"{args}: exit {result.returncode}: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def expect(self, want, *args):
        got = self.out(*args)
        if got != want:
            fail(f"{args}: got {got!r}, expected {want!r}")

    def expect_exit(self, code, *args):
        result = self.run(*args)
        lines = result.stderr.decode().splitlines()
        if result.returncode != code or len(lines) != 1:
            fail(f"{args}: exit {result.returncode} with stderr {lines}, expected exit {code} and one line")


def file_name(user):
    return hashlib.sha1(("cache_db_" + user).encode("utf-8")).hexdigest().upper()


def sqlcipher(path, sql):
    key = hashlib.pbkdf2_hmac("sha256", PASSWORD.encode(), b"cache_db", 100000, 32).hex()
    script = f"PRAGMA key = \"x'{key}'\";\nPRAGMA cipher_page_size = {PAGE_SIZE};\n.mode list\n.separator |\n{sql}\n"
    result = subprocess.run(["sqlcipher", str(path)], input=script.encode(), capture_output=True, timeout=120)
    if result.returncode != 0 or result.stderr:
        fail(f"sqlcipher {sql!r}: exit {result.returncode}: {result.stderr.decode().strip()}")
    return result.stdout.decode().splitlines()


def check_names_and_users(tool, data):
    tool.expect("EE0012BE2D8AE13901320CBA7D4AFBF7AC67C80B\n", "--user", "default", "path")
    tool.expect("EE0012BE2D8AE13901320CBA7D4AFBF7AC67C80B\n", "path")
    for user in ("srv_1", "SRV_1", "ユーザー"):
        tool.expect(file_name(user) + "\n", "--user", user, "path")
    # The preference store's user key is the default.
    subprocess.run([str(tool.prefsctl), "--dir", str(data), "--user", "srv_9", "set", "Mid", "m"], check=True,
                   env=tool.env, capture_output=True)
    tool.expect(file_name("srv_9") + "\n", "path")


def check_documents(tool, data):
    user = ["--user", "docs"]
    tool.expect("id 1\n", *user, "put", "Cats", '{"Name":"Tama","Age":3,"Tags":["a"]}')
    tool.expect("id 2\n", *user, "put", "Cats", '{"Name":"mike","Age":5}')
    tool.expect("id 10\n", *user, "put", "Cats", "--id", "10", '{"Name":"Ｔａｍａ","Age":5}')
    tool.expect("id 10\n", *user, "put", "Cats", "--id", "10", '{"Name":"TAMA","Age":4}')
    tool.expect("id 11\n", *user, "put", "Cats", '{"Name":"sora"}')
    tool.expect("id ViewSwipe\n", *user, "put", "Events", "--sid", "ViewSwipe", '{"Count":1}')
    tool.expect("id 1\n", *user, "put", "Events", "--sid", "1", '{"Count":2}')

    tool.expect('{"Name":"Tama","Age":3,"Tags":["a"]}\n', *user, "get", "Cats", "1")
    tool.expect('{"Name":"TAMA","Age":4}\n', *user, "get", "Cats", "10")
    tool.expect("none\n", *user, "get", "Cats", "3")
    tool.expect("none\n", *user, "get", "Nothing", "3")
    tool.expect('{"Count":1}\n', *user, "get", "Events", "ViewSwipe")
    tool.expect("Cats\nEvents\n", *user, "collections")

    tool.expect('1 {"Name":"Tama","Age":3,"Tags":["a"]}\n10 {"Name":"TAMA","Age":4}\n',
                *user, "find", "Cats", "where", "Name", "=", '"tama"')
    tool.expect('2 {"Name":"mike","Age":5}\n10 {"Name":"TAMA","Age":4}\n1 {"Name":"Tama","Age":3,"Tags":["a"]}\n',
                *user, "find", "Cats", "where", "Age", ">=", "3", "order", "Age", "desc")
    tool.expect('10 {"Name":"TAMA","Age":4}\n', *user, "find", "Cats", "order", "Age", "desc", "skip", "1", "limit", "1")
    tool.expect('2 {"Name":"mike","Age":5}\n', *user, "find", "Cats", "where", "Name", "contains", '"IK"')
    tool.expect("2\n", *user, "count", "Cats", "where", "Age", "<", "5", "where", "Name", "contains", '"a"')
    tool.expect("4\n", *user, "count", "Cats")
    tool.expect("", *user, "index", "Cats", "Name")
    tool.expect('1 {"Name":"Tama","Age":3,"Tags":["a"]}\n10 {"Name":"TAMA","Age":4}\n11 {"Name":"sora"}\n',
                *user, "find", "Cats", "where", "Name", ">", '"Mike"')

    tool.expect("", *user, "delete", "Cats", "1")
    tool.expect("none\n", *user, "get", "Cats", "1")
    tool.expect("", *user, "delete", "Events", "ViewSwipe")
    tool.expect("3\n", *user, "count", "Cats")
    tool.expect("", *user, "drop", "Events")
    tool.expect("Cats\n", *user, "collections")
    # Names are data: quotes and wildcards are names like any other.
    tool.expect("id 1\n", *user, "put", "a'b\"%_", '{"n":1}')
    tool.expect('1 {"n":1}\n', *user, "find", "a'b\"%_")
    tool.expect("Cats\na'b\"%_\n", *user, "collections")

    # The file, read with the sqlcipher shell.
    path = data / file_name("docs")
    rows = sqlcipher(path, "SELECT name, keytype FROM docdb_collections ORDER BY name;")
    if rows != ["Cats|int", "a'b\"%_|int"]:
        fail(f"catalog rows: {rows}")
    rows = sqlcipher(path, "SELECT key, value FROM docdb_meta WHERE key = 'format';")
    if rows != ["format|1"]:
        fail(f"meta rows: {rows}")


def check_opening(tool, data):
    user = ["--user", "opened"]
    for name in ("PostDraft", "ChatMessage_partner", "StickerHistory", "Alpha"):
        tool.out(*user, "put", name, '{"n":1}')
    tool.expect("dropped Alpha\ndropped PostDraft\nversion 1 1.0 0.1.0\n", *user, "--app-version", "1.0", "open")
    tool.expect("version 1 1.0 0.1.0\n", *user, "--app-version", "1.0", "open")
    tool.expect("version 1 1.0 0.1.0\nversion 2 1.1 0.1.0\n", *user, "--app-version", "1.1", "open")
    tool.expect("ChatMessage_partner\nStickerHistory\nVersion\n", *user, "collections")

    tool.out(*user, "put", "ChatMessage", '{"n":1}')
    tool.out(*user, "put", "StickerHistory_2", '{"n":1}')
    tool.expect("", *user, "--app-version", "1.1", "delete-chat-cache")
    tool.expect("StickerHistory\nStickerHistory_2\nVersion\n", *user, "collections")

    tool.expect("", *user, "delete-db")
    for suffix in ("", "-wal", "-shm"):
        if (data / (file_name("opened") + suffix)).exists():
            fail(f"delete-db left {suffix or 'the file'}")
    tool.expect("version 1 0.1.0 0.1.0\n", *user, "open")


def check_errors(tool, data):
    for args in (["--help"], ["-h"], ["--user", "x", "--help"]):
        result = tool.run(*args)
        if result.returncode != 0 or not result.stdout.startswith(b"usage: localdb"):
            fail(f"{args}: exit {result.returncode}")
    user = ["--user", "errors"]
    tool.out(*user, "put", "Events", "--sid", "k", "{}")
    for args in ([], ["--bogus", "path"], ["--user"], ["nothing"], ["path", "extra"], ["put", "C"],
                 ["put", "C", "{bad"], ["put", "C", "[1]"], ["put", "C", "--id", "x", "{}"],
                 ["put", "C", "--sid", "", "{}"], ["put", "Events", "{}"], ["put", "Events", "--id", "1", "{}"],
                 ["get", "C"], ["find", "C", "where", "a b", "=", "1"], ["find", "C", "where", "a", "~", "1"],
                 ["find", "C", "where", "a", "=", "cat"], ["find", "C", "where", "a", "=", "[1]"],
                 ["find", "C", "order", "a", "up"], ["find", "C", "skip", "-1"], ["find", "C", "limit", "x"],
                 ["find", "C", "bogus"], ["find", "C", "where", "a", "contains", "5"], ["count", "C", "order", "a", "asc"],
                 ["index", "C", "x'y"], ["fill", "C", "many"], ["put", "C", "{}", "extra"]):
        tool.expect_exit(2, *user, *args)
    tool.out(*user, "put", "Cats", "{}")
    tool.expect_exit(2, *user, "get", "Cats", "not-a-number")

    # Database failures: another password, a damaged file.
    other = Tool(tool.tool.parent, data)
    other.env["PLUMETTA_LOCALDBPASSWORD"] = "another"
    other.expect_exit(1, *user, "collections")
    (data / file_name("damaged")).write_bytes(b"\x42" * 4096)
    tool.expect_exit(1, "--user", "damaged", "get", "Cats", "1")
    # Opening as the app does moves it aside instead.
    result = tool.run("--user", "damaged", "open")
    if result.returncode != 0 or b"damaged-" not in result.stderr:
        fail(f"open of a damaged file: exit {result.returncode}, stderr {result.stderr!r}")
    if not list(data.glob(file_name("damaged") + ".damaged-*")):
        fail("the damaged file was not moved aside")


def check_kill(tool, data):
    user = ["--user", "killed"]
    process = subprocess.Popen([str(tool.tool), *user, "fill", "Seqs", "1000000"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=tool.env)
    committed = []
    for line in process.stdout:
        committed.append(line.decode())
        if len(committed) >= 400:
            break
    process.send_signal(signal.SIGKILL)
    rest, _ = process.communicate(timeout=60)
    committed += rest.decode().splitlines(keepends=True)
    if process.returncode != -signal.SIGKILL:
        fail(f"fill ended with {process.returncode} before it was killed")
    reported = {}
    for line in committed:
        if not line.endswith("\n"):
            continue  # cut off by the kill
        word, k, key = line.split()
        if word != "committed":
            fail(f"fill printed {line!r}")
        reported[int(key)] = int(k)
    if len(reported) < 400:
        fail(f"only {len(reported)} commits reported")

    path = data / file_name("killed")
    table = sqlcipher(path, "SELECT tbl FROM docdb_collections WHERE name = 'Seqs';")
    if len(table) != 1:
        fail(f"no table for Seqs: {table}")
        return
    stored = {}
    for row in sqlcipher(path, f"SELECT id, doc FROM \"{table[0]}\";"):
        key, doc = row.split("|", 1)
        stored[int(key)] = json.loads(doc)["Seq"]
    lost = [key for key, k in reported.items() if stored.get(key) != k]
    if lost:
        fail(f"{len(lost)} documents reported committed are missing, first {lost[:5]}")
    if sqlcipher(path, "PRAGMA journal_mode;") != ["wal"]:
        fail("the file is not in write-ahead-log mode")
    # And the tool reads it as well.
    count = int(tool.out(*user, "count", "Seqs"))
    if count < len(reported):
        fail(f"count {count} is below the {len(reported)} reported")


def check_integrity(tool, data):
    user = ["--user", "checked"]
    tool.out(*user, "index", "Cats", "Name")
    for name in ("Tama", "mike", "Ｓｏｒａ"):
        tool.out(*user, "put", "Cats", json.dumps({"Name": name}))
    tool.out(*user, "fill", "Seqs", "300")
    tool.expect("ok\n", *user, "check")

    # The shell alone cannot check the file: its indexes are built on the database's own function.
    path = data / file_name("checked")
    key = hashlib.pbkdf2_hmac("sha256", PASSWORD.encode(), b"cache_db", 100000, 32).hex()
    shell = subprocess.run(["sqlcipher", str(path)], input=f"PRAGMA key = \"x'{key}'\";\nPRAGMA cipher_page_size = {PAGE_SIZE};\n"
                           "PRAGMA integrity_check;\n".encode(),
                           capture_output=True, timeout=120)
    if b"docdb_key" not in shell.stderr:
        fail(f"the shell's integrity check: exit {shell.returncode}, stderr {shell.stderr!r}")

    # A page that no longer decrypts: the problems on stdout, exit 1.
    damaged = bytearray(path.read_bytes())
    damaged[len(damaged) - 512] ^= 0xFF
    path.write_bytes(bytes(damaged))
    result = tool.run(*user, "check")
    lines = result.stdout.decode().splitlines()
    if result.returncode != 1 or not lines or "ok" in lines:
        fail(f"check of a damaged file: exit {result.returncode}, stdout {lines[:3]}")

    # No file to check: a failure, and still no file.
    tool.expect_exit(1, "--user", "nobody", "check")
    if (data / file_name("nobody")).exists():
        fail("check made a file")
    tool.expect_exit(2, *user, "check", "extra")


def main():
    if not shutil.which("sqlcipher"):
        print("FAIL: the sqlcipher shell is not installed (scripts/setup installs it)", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        data.mkdir()
        tool = Tool(sys.argv[1], data)
        check_names_and_users(tool, data)
        check_documents(tool, data)
        check_opening(tool, data)
        check_errors(tool, data)
        check_kill(tool, data)
        check_integrity(tool, data)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
