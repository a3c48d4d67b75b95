#!/usr/bin/env python3
"""Puts CLIENT_GATE_OR_RETURN(env); at the top of every native in natives/ that calls a client.

Natives listed in tests/natives-without-client.list are left alone. A native that already starts
with the gate is skipped, so the script can be run again after a merge. An unnamed JNIEnv* is
named env, and a native written on one line is opened up. With --check nothing is written: the
natives still without their gate are listed and the exit code is 1 when there are any.

Natives are found by their one declaration form, JKRP_NATIVE(<type>, <class>, <name>)(...) of
natives/native.h; a native declared any other way stops the script, and every native of
tests/natives.list must be found so declared.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GATE = "CLIENT_GATE_OR_RETURN"

# The Java class of each simple name that JKRP_NATIVE(<type>, <class>, <name>) takes, from the
# JKRP_CLASS_<class> lines of natives/native.h (no class name there holds an underscore).
CLASSES = {
    m.group(1): m.group(2).replace("_", ".")
    for m in re.finditer(r"^#define JKRP_CLASS_(\w+) Java_(\w+)$", (ROOT / "natives" / "native.h").read_text(), re.M)
}
START = re.compile(r"^JKRP_NATIVE\(\s*\w+\s*,\s*(?P<cls>\w+)\s*,\s*(?P<name>\w+)\s*\)\s*\(", re.M)
# Declarations in any other form, which natives() refuses.
OTHER = re.compile(r"^(?:[A-Z_]+_NATIVE\(\w+\)\(|(?:extern \"C\"\s+)?JNIEXPORT\s)", re.M)


def jni_name(java_name):
    return "Java_" + java_name.replace("_", "_1").replace(".", "_")


def exempt():
    names = set()
    for line in (ROOT / "tests" / "natives-without-client.list").read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            names.add(jni_name(line))
    return names


def matching(text, open_at, opening, closing):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced " + opening)


def natives(text):
    """(start, params_open, params_close, body_open, body_close, jni name) of each native."""
    stray = OTHER.search(text)
    if stray:
        raise ValueError("a native not declared with JKRP_NATIVE: " + text[stray.start():text.index("\n", stray.start())])
    found = []
    for m in START.finditer(text):
        if m.group("cls") not in CLASSES:
            raise ValueError("JKRP_NATIVE of an unknown class: " + m.group("cls"))
        name = jni_name(CLASSES[m.group("cls")] + "." + m.group("name").replace("_1", "_"))
        params_open = m.end() - 1
        params_close = matching(text, params_open, "(", ")")
        body_open = text.index("{", params_close)
        body_close = matching(text, body_open, "{", "}")
        found.append((m.start(), params_open, params_close, body_open, body_close, name))
    return found


def gated(text, body_open):
    return text[body_open + 1:].lstrip().startswith(GATE + "(")


def insert(text, skip):
    """The text with every missing gate put in, and the names of the natives changed."""
    changed = []
    for start, params_open, params_close, body_open, body_close, name in reversed(natives(text)):
        if name in skip or gated(text, body_open):
            continue
        params = text[params_open + 1:params_close]
        env = re.search(r"JNIEnv\s*\*\s*(\w+)", params)
        if env is None:
            params = re.sub(r"JNIEnv\s*\*", "JNIEnv* env", params, count=1)
            env_name = "env"
        else:
            env_name = env.group(1)
        gate_line = "    " + GATE + "(" + env_name + ");\n"
        body = text[body_open + 1:body_close]
        if "\n" not in text[start:body_close]:  # one line: open it up
            new_body = "{\n" + gate_line + "    " + body.strip() + "\n}"
        else:
            first_line_end = text.index("\n", body_open)
            new_body = text[body_open:first_line_end + 1] + gate_line + text[first_line_end + 1:body_close + 1]
        text = (text[:params_open + 1] + params + text[params_close:body_open] + new_body + text[body_close + 1:])
        changed.append(name)
    return text, changed


def main():
    check = "--check" in sys.argv[1:]
    skip = exempt()
    missing = []
    declared = set()
    for path in sorted((ROOT / "natives").glob("*/*.cpp")):
        text = path.read_text()
        declared.update(n[-1] for n in natives(text))
        new_text, changed = insert(text, skip)
        missing += [f"{path.relative_to(ROOT)}: {n}" for n in reversed(changed)]
        if not check and new_text != text:
            path.write_text(new_text)
    for line in missing:
        print(line)
    listed = {jni_name(line.strip()) for line in (ROOT / "tests" / "natives.list").read_text().splitlines() if line.strip()}
    for name in sorted(listed - declared):
        print(f"tests/natives.list: {name} not found declared with JKRP_NATIVE")
    if listed - declared:
        return 1
    if check:
        return 1 if missing else 0
    print(f"{len(missing)} natives given their gate", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
