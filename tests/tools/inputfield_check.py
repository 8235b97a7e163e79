#!/usr/bin/env python3
"""End-to-end check of build/bin/inputfield: scripts on stdin drive one field and the printed
events and states are compared line by line. Covers a Name field typed by hardware keys, the
on-screen keyboard round trip with its limit, JSON string escapes both ways, lone surrogates,
the order the options apply in, a password's clipboard, and the usage and error exits.

Usage: inputfield_check.py TOOL_DIR
"""
import subprocess
import sys
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, options, script):
    return subprocess.run([str(tool), *options], input=script.encode("utf-8"), capture_output=True, timeout=120)


def expect_output(tool, name, options, script, expected):
    result = run(tool, options, script)
    lines = result.stdout.decode("utf-8").splitlines()
    if result.returncode != 0:
        fail(f"{name}: exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
        return
    if lines != expected:
        fail(f"{name}: got\n  " + "\n  ".join(lines) + "\nexpected\n  " + "\n  ".join(expected))


def expect_error(tool, name, options, script):
    result = run(tool, options, script)
    errors = result.stderr.decode("utf-8", "replace").splitlines()
    if result.returncode != 2:
        fail(f"{name}: exit {result.returncode}, expected 2")
    if len(errors) != 1:
        fail(f"{name}: expected one line on stderr, got {errors}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool = Path(sys.argv[1]) / "inputfield"

    # The done-when: hardware keys type into a Name field.
    result = run(tool, ["--content-type", "Name"], 'select\ntype "john smith"\n')
    last = result.stdout.decode("utf-8").splitlines()[-1:] if result.returncode == 0 else []
    if last != ['state "John Smith" 10 10 focused']:
        fail(f"name field: last line {last}, exit {result.returncode}")

    expect_output(tool, "name field events", ["--content-type", "Name", "--limit", "3", "--min", "2"],
                  'select\ntype "jo"\nkey Backspace\nkey Return\n', [
                      "> select", "onSelected true", 'state "" 0 0 focused',
                      '> type "jo"',
                      "onChangedCharacter 1 2 3", 'onValueChanged "J"',
                      "onChangedCharacter 2 2 3", 'onValueChanged "Jo"',
                      'state "Jo" 2 2 focused',
                      "> key Backspace", "onChangedCharacter 1 2 3", 'onValueChanged "J"', 'state "J" 1 1 focused',
                      "> key Return", 'onSubmit "J"', 'onEndEdit "J"', 'state "J" 0 0 idle',
                  ])

    # The on-screen keyboard: opened with limit + buffer, cut by the field, done.
    expect_output(tool, "keyboard round trip", ["--keyboard", "--limit", "5", "--buffer", "2"],
                  'kb "x"\nclick\nkb "hello world"\nkb-done\nkb "y"\n', [
                      '> kb "x"', "error no keyboard", 'state "" 0 0 idle',
                      "> click", "onSelected true", 'state "" 0 0 focused', 'keyboard "" 7',
                      '> kb "hello world"', "onChangedCharacter 7 0 5", 'onValueChanged "hello w"',
                      'state "hello w" 0 0 focused', 'keyboard "hello w" 7',
                      "> kb-done", 'onSubmit "hello w"', 'onEndEdit "hello w"', "onSelected false", 'state "hello w" 0 0 idle',
                      '> kb "y"', "error no keyboard", 'state "hello w" 0 0 idle',
                  ])
    expect_output(tool, "cancelled keyboard", ["--keyboard"], 'settext "old"\nselect\nkb "new"\nkb-cancel\n', [
        '> settext "old"', "onChangedCharacter 3 0 0", 'onValueChanged "old"', 'state "old" 0 0 idle',
        "> select", "onSelected true", 'state "old" 3 3 focused', 'keyboard "old" 0',
        '> kb "new"', "onChangedCharacter 3 0 0", 'onValueChanged "new"', 'state "new" 3 3 focused',
        'keyboard "new" 0',
        "> kb-cancel", "onChangedCharacter 3 0 0", 'onValueChanged "old"', 'onEndEdit "old"', "onSelected false",
        'state "old" 0 0 idle',
    ])

    # Escapes out and in; a lone surrogate typed is refused, set it becomes U+FFFD.
    expect_output(tool, "escapes", ["--line-type", "MultiLineNewline"],
                  'settext "a\\tb\\n\\r\\u0001\\"\\\\é\\ud83d\\ude00"\nselect\ntype "\\ud83d"\nsettext "\\udc00"\n', [
                      '> settext "a\\tb\\n\\r\\u0001\\"\\\\é\\ud83d\\ude00"', "onChangedCharacter 11 0 0",
                      'onValueChanged "a\\tb\\n\\r\\u0001\\"\\\\é😀"', 'state "a\\tb\\n\\r\\u0001\\"\\\\é😀" 0 0 idle',
                      "> select", "onSelected true", 'state "a\\tb\\n\\r\\u0001\\"\\\\é😀" 11 0 focused',
                      '> type "\\ud83d"', 'state "a\\tb\\n\\r\\u0001\\"\\\\é😀" 11 0 focused',
                      '> settext "\\udc00"', "onChangedCharacter 1 0 0", 'onValueChanged "\ufffd"',
                      'state "\ufffd" 1 0 focused',
                  ])

    # The options apply in a fixed order: the content type's single line first, then the line type.
    expect_output(tool, "option order", ["--line-type", "MultiLineNewline", "--content-type", "Name"],
                  'select\ntype "ab"\nkey Return\n', [
                      "> select", "onSelected true", 'state "" 0 0 focused',
                      '> type "ab"', "onChangedCharacter 1 0 0", 'onValueChanged "A"',
                      "onChangedCharacter 2 0 0", 'onValueChanged "Ab"', 'state "Ab" 2 2 focused',
                      "> key Return", 'state "Ab" 2 2 focused',
                  ])

    # A password copies the empty text; a read-only field takes no typing.
    expect_output(tool, "password", ["--content-type", "Password"],
                  'clipboard "before"\nselect\ntype "pw"\nkey A ctrl\nkey C ctrl\nclipboard\n', [
                      '> clipboard "before"', 'state "" 0 0 idle',
                      "> select", "onSelected true", 'state "" 0 0 focused',
                      '> type "pw"', "onChangedCharacter 1 0 0", 'onValueChanged "p"',
                      "onChangedCharacter 2 0 0", 'onValueChanged "pw"', 'state "pw" 2 2 focused',
                      "> key A ctrl", 'state "pw" 2 0 focused',
                      "> key C ctrl", 'state "pw" 2 0 focused',
                      "> clipboard", 'clipboard ""', 'state "pw" 2 0 focused',
                  ])
    expect_output(tool, "read-only", ["--read-only"], 'select\ntype "x"\nframes 3\n', [
        "> select", "onSelected true", 'state "" 0 0 focused',
        '> type "x"', 'state "" 0 0 focused',
        "> frames 3", 'state "" 0 0 focused',
    ])

    usage = run(tool, ["--help"], "")
    if usage.returncode != 0 or b"usage: inputfield" not in usage.stdout:
        fail("--help: usage on stdout with exit 0")
    if run(tool, ["-h"], "").returncode != 0:
        fail("-h: exit 0")
    for name, options, script in [
        ("unknown option", ["--colour"], ""),
        ("option without a value", ["--limit"], ""),
        ("bad number", ["--limit", "five"], ""),
        ("bad member", ["--content-type", "Phone"], ""),
        ("unknown command", [], "wave\n"),
        ("unterminated string", [], 'type "abc\n'),
        ("bad escape", [], 'type "\\x41"\n'),
        ("text without quotes", [], "type abc\n"),
        ("unknown key", [], "key Tab\n"),
        ("unknown modifier", [], "key A meta\n"),
        ("negative frames", [], "frames -1\n"),
        ("selection without a length", [], "kb-select 1\n"),
    ]:
        expect_error(tool, name, options, script)

    if failures:
        print(f"{len(failures)} failure(s)", file=sys.stderr)
        return 1
    print("inputfield: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
