#!/usr/bin/env python3
"""pbcodec round trip of one message of every schema file, read back by protoc.

pbcodec_schemas_check.py TOOL_DIR PROTO_DIR

For each schema the first top-level message with a plain scalar field gets that field set;
pbcodec encodes the JSON form, protoc (an independent reader) decodes the bytes, and pbcodec
decodes them back to the same JSON."""
import json
import os
import re
import subprocess
import sys

tools, schemas = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
pbcodec = os.path.join(tools, "pbcodec")
SCALAR = re.compile(r"^\s*(string|int32|int64|bool)\s+(\w+)\s*=\s*(\d+)")


def camel(name):
    head, *rest = name.split("_")
    return head + "".join(p[:1].upper() + p[1:] for p in rest)


def top_level_messages(text):
    """(name, body) of each top-level message, nested blocks left out of the body."""
    found, depth, current, body = [], 0, None, []
    for line in text.splitlines():
        stripped = line.split("//")[0]
        m = re.match(r"^message\s+(\w+)\s*\{", stripped)
        if depth == 0 and m:
            current, body = m.group(1), []
        elif current and depth == 1:
            body.append(stripped)
        depth += stripped.count("{") - stripped.count("}")
        if current and depth == 0:
            found.append((current, body))
            current = None
    return found


def sample(kind, file):
    return {"string": f"value of {file}", "int32": 7, "int64": "123456789012", "bool": True}[kind]


def protoc_text(kind, field, value):
    if kind == "string":
        return f'{field}: "{value}"'
    if kind == "bool":
        return f"{field}: true"
    return f"{field}: {value}"


failures, checked = 0, 0
for file in sorted(os.listdir(schemas)):
    if not file.endswith(".proto"):
        continue
    text = open(os.path.join(schemas, file), encoding="utf-8").read()
    choice = None
    for message, body in top_level_messages(text):
        for line in body:
            m = SCALAR.match(line)
            if m:
                choice = (message, m.group(1), m.group(2))
                break
        if choice:
            break
    if choice:
        message, kind, field = choice
        value = sample(kind, file)
        document = {camel(field): value}
        expected = protoc_text(kind, field, value)
    else:
        # Enum holders: a message without fields round-trips as empty.
        messages = top_level_messages(text)
        if not messages:
            continue  # a file of services over messages of other files
        message, document, expected = messages[0][0], {}, ""
    encoded = subprocess.run([pbcodec, "encode", message], input=json.dumps(document).encode(), capture_output=True)
    if encoded.returncode != 0:
        print(f"FAIL {file}: pbcodec encode {message}: {encoded.stderr.decode().strip()}")
        failures += 1
        continue
    decoded_by_protoc = subprocess.run(
        ["protoc", "-I", schemas, "-I", "/usr/include", f"--decode=pb.{message}", file],
        input=encoded.stdout, capture_output=True, cwd=schemas)
    if decoded_by_protoc.returncode != 0 or decoded_by_protoc.stdout.decode().strip() != expected:
        print(f"FAIL {file}: protoc read {decoded_by_protoc.stdout.decode().strip()!r}, expected {expected!r}")
        failures += 1
        continue
    decoded = subprocess.run([pbcodec, "decode", message], input=encoded.stdout, capture_output=True)
    if decoded.returncode != 0 or json.loads(decoded.stdout) != document:
        print(f"FAIL {file}: pbcodec decode gave {decoded.stdout.decode().strip()!r}")
        failures += 1
        continue
    checked += 1

print(f"{checked} schema files round-tripped, {failures} failures")
sys.exit(1 if failures or checked == 0 else 0)
