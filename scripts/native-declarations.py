#!/usr/bin/env python3
"""Rewrites every native declaration in natives/ to the one form of natives/native.h:

    JKRP_NATIVE(jint, CalJNI, ZPReadPropertyValue)(JNIEnv* env, jclass, ...) { ... }

It turns the older per-class macros (CAL_NATIVE, CLX_NATIVE, NET_NATIVE, DEVICE_NATIVE,
ACCESSOR_NATIVE) and spelt-out `[extern "C"] JNIEXPORT <type> JNICALL Java_...` declarations into
that form, drops the old macro definitions, and includes native.h where a file declares natives
without it. Running it again changes nothing, so it can be re-run after a merge brings in natives
written the old way. With --check nothing is written and the exit code is 1 when a file would change.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Each class by its simple name and its JNI prefix, from the JKRP_CLASS_<class> lines of native.h.
CLASSES = {
    m.group(1): m.group(2)
    for m in re.finditer(r"^#define JKRP_CLASS_(\w+) (Java_\w+)$", (ROOT / "natives" / "native.h").read_text(), re.M)
}
OLD_MACROS = {
    "CAL_NATIVE": "CalJNI",
    "CLX_NATIVE": "ClxJNI",
    "NET_NATIVE": "NetJNI",
    "DEVICE_NATIVE": "DeviceAccessJNI",
    "ACCESSOR_NATIVE": "NativeDeviceAccessor",
}
BY_PREFIX = {prefix: name for name, prefix in CLASSES.items()}

OLD_USE = re.compile(r"\b(" + "|".join(OLD_MACROS) + r")\((\w+)\)\(")
# A spelt-out declaration: [extern "C"] JNIEXPORT <type> JNICALL Java_<class>_<name>(
RAW = re.compile(r"(?:extern \"C\"\s+)?JNIEXPORT\s+(\w+)\s+JNICALL\s+(" + "|".join(BY_PREFIX) + r")_(\w+)\(")
# An old macro's definition, with its comment line(s) above and a continued body.
OLD_DEFINITION = re.compile(r"(?:^//[^\n]*\n)*^#define (?:" + "|".join(OLD_MACROS) + r")\(name\)(?:[^\n]*\\\n)*[^\n]*\n\n?", re.M)


def rewrite(text):
    text = OLD_DEFINITION.sub("", text)
    text = OLD_USE.sub(lambda m: f"JKRP_NATIVE(jint, {OLD_MACROS[m.group(1)]}, {m.group(2)})(", text)
    text = RAW.sub(lambda m: f"JKRP_NATIVE({m.group(1)}, {BY_PREFIX[m.group(2)]}, {m.group(3)})(", text)
    if "JKRP_NATIVE(" in text and '#include "native.h"' not in text:
        includes = list(re.finditer(r'^#include "[^"]+"\n', text, re.M))
        at = includes[-1].end() if includes else 0
        for m in includes:  # keep the quoted includes in order
            if m.group(0) > '#include "native.h"\n':
                at = m.start()
                break
        text = text[:at] + '#include "native.h"\n' + text[at:]
    return text


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    for path in sorted((ROOT / "natives").rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.name == "native.h":
            continue
        text = path.read_text()
        new_text = rewrite(text)
        if new_text != text:
            changed.append(str(path.relative_to(ROOT)))
            if not check:
                path.write_text(new_text)
    for name in changed:
        print(name)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
