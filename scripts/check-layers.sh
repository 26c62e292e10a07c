#!/usr/bin/env bash
# Checks that every source includes only what its layer may use, and that the CMake link
# dependencies of the folders keep to the same layers.
# Usage: scripts/check-layers.sh [ROOT]   (default: this checkout)
#
# The layers, bottom up (src/README.md):
#   platform               platform/runtime, system, widgets, dbconn, cadmodel, workbook
#   core                   core
#   attributes             attributes
#   documents              db, cad, sheets (not one another)
#   builders and windows   specification, tt, ui/*
#   program                app
# A folder may include its own headers and those of a lower layer; a folder of its own layer
# only where that layer is not fenced (documents is). In every case the folder's CMake
# dependencies must reach what it includes: that is what fences the platform folders from one
# another (runtime at the bottom; widgets, dbconn, cadmodel, workbook above it; system on its
# own). A direct CMake dependency on a higher layer or a fenced sibling fails as well.
#
# The includes of tests/ and tools/ are checked the same way: tests/<folder> as if it were
# src/<folder> (a test of platform/workbook may not include core), tests/support (the test
# main, which gives every test a fresh program context) as a core folder, tests/tools, tools/*
# and bench/ as programs; each through its own CMake targets.
#
# The folders below the windows (cad, specification, sheets, db, attributes, core) include no header of
# platform/widgets, save the window sources WIDGETS_ALLOWED names.
#
# A link must be used as well: each src folder a folder's CMake targets link directly must be
# included by one of that folder's own sources (what it reaches only through another library
# it gets through that library's link). A folder with no sources yet is not judged.
#
# It reads the sources and the CMakeLists.txt files only; no build is needed. Prints
# file:line and the rule broken for each violation and exits 1, else exits 0.
# PYTHON names the interpreter (default: python3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$here}
command -v "${PYTHON:-python3}" > /dev/null || "$here/scripts/deps.sh"
if [ ! -d "$root/src" ]; then
  echo "check-layers: no src/ folder under $root" >&2
  exit 2
fi
exec "${PYTHON:-python3}" - "$root" <<'PY'
import os
import re
import sys

root = os.path.abspath(sys.argv[1])

PLATFORM, CORE, ATTRIBUTES, DOCUMENTS, BUILDERS, PROGRAM = range(6)
LAYER = ["platform", "core", "attributes", "documents", "builders and windows", "program"]
# Layers whose folders do not use one another.
FENCED = {DOCUMENTS}

# Every folder of src/, by layer.
FOLDERS = {
    "platform/runtime": PLATFORM,
    "platform/system": PLATFORM,
    "platform/widgets": PLATFORM,
    "platform/dbconn": PLATFORM,
    "platform/cadmodel": PLATFORM,
    "platform/workbook": PLATFORM,
    "core": CORE,
    "attributes": ATTRIBUTES,
    "db": DOCUMENTS,
    "cad": DOCUMENTS,
    "sheets": DOCUMENTS,
    "specification": BUILDERS,
    "tt": BUILDERS,
    "ui/specification": BUILDERS,
    "ui/title": BUILDERS,
    "ui/tools": BUILDERS,
    "ui/settings": BUILDERS,
    "app": PROGRAM,
}

# Known breaks of the rules in today's tree, each with the reason it stays for now:
# (file relative to ROOT, the include text or the CMake dependency). A new include or
# dependency that breaks a rule is not covered by an entry for another one.
ALLOWED = [
    # (none: the tree keeps to the layers)
]

# The folders below the windows include no widget header (platform/widgets): an operation of
# theirs reports its progress through rt::StatusReporter, asks through rt::MessageService and
# rt::FileDialogs (platform/runtime), and the windows implement those. Only sources named here
# may, each a window or the place that puts the windows' parts in place, with its reason.
NO_WIDGETS = ("cad", "specification", "sheets", "db", "attributes", "core")
WIDGETS_ALLOWED = {
    "src/cad/frmFrame.cpp": "a window: the frame dialog of the drawing commands",
    "src/core/Forms.cpp": "the base of every window and the registry of the loaded ones",
    "src/core/SystemCalls.cpp": "the window-system calls the windows make (rectangles, on top, "
                                "the drop-down lists' fit)",
    "src/core/Context.cpp": "the composition root: a fresh context holds the on-screen message "
                            "service and file dialogs",
}
used_widget_allowances = set()

SOURCE_EXT = (".cpp", ".h", ".hpp", ".cc", ".cxx", ".hh")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')

problems = []
used_allowances = set()


def report(path, line, what, text):
    if (path, what) in ALLOWED:
        used_allowances.add((path, what))
        return
    where = f"{path}:{line}" if line else path
    problems.append(f"{where}: {text}")


# --- CMake: the targets each folder defines and what they link --------------------------------

def target_name(word):
    return "velto_" + word[len("velto::"):] if word.startswith("velto::") else word


def cmake_commands(text):
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)", text):
        yield m.group(1).lower(), m.group(2).split()


links = {}  # target -> the targets it links
defined = {}  # folder (relative to ROOT) -> the targets its CMakeLists.txt defines


def read_cmake(folder):
    path = os.path.join(root, folder, "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    mine = defined.setdefault(folder, [])
    for cmd, args in cmake_commands(text):
        if not args:
            continue
        if cmd in ("velto_library", "velto_test"):
            t = ("velto_" if cmd == "velto_library" else "test_") + args[0]
            deps = args[args.index("DEPS") + 1:] if "DEPS" in args else []
            if cmd == "velto_test":  # cmake/Velto.cmake links every test with the test main
                deps.append("velto_testmain")
            mine.append(t)
            links.setdefault(t, []).extend(target_name(d) for d in deps)
        elif cmd in ("add_library", "add_executable"):
            if "ALIAS" not in args:
                mine.append(args[0])
        elif cmd == "target_link_libraries":
            deps = [a for a in args[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            links.setdefault(target_name(args[0]), []).extend(target_name(d) for d in deps)


for top in ("src", "tests", "tools", "bench"):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
        dirnames.sort()
        if "CMakeLists.txt" in filenames:
            read_cmake(os.path.relpath(dirpath, root))

# The library of each src folder.
folder_of_target = {}
for folder in FOLDERS:
    src = os.path.join("src", folder)
    if src not in defined:
        report(os.path.join(src, "CMakeLists.txt"), 0, "",
               f"{folder} is in the layer table but has no CMakeLists.txt")
        continue
    for t in defined[src]:
        folder_of_target[t] = folder


def reached_folders(targets):
    seen, todo = set(), list(targets)
    while todo:
        t = todo.pop()
        for d in links.get(t, []):
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return {folder_of_target[t] for t in seen if t in folder_of_target}


# --- Which rules a folder of the tree keeps --------------------------------------------------

def rules_of(reldir):
    """(layer, own src folder or None, the CMake targets) of a folder of sources, else None."""
    parts = reldir.split(os.sep)
    sub = "/".join(parts[1:])
    if parts[0] == "src" and sub in FOLDERS:
        return FOLDERS[sub], sub, defined.get(reldir, [])
    if parts[0] == "tests":
        if sub in FOLDERS:
            return FOLDERS[sub], sub, defined.get(reldir, [])
        if sub == "support":
            return CORE, None, ["velto_testmain"]
        if sub == "tools":
            return PROGRAM, None, defined.get(reldir, [])
    if parts[0] == "tools" and len(parts) == 2:
        return PROGRAM, None, defined.get(reldir, [])
    if parts[0] == "bench" and len(parts) == 1:
        return PROGRAM, None, defined.get(reldir, [])
    return None


def layer_rule(layer, own, other):
    """The layer rule broken when a folder of the given layer uses the src folder other."""
    if other == own:
        return None
    theirs = FOLDERS[other]
    if theirs > layer:
        return f"{other} is in the {LAYER[theirs]} layer, above {LAYER[layer]}"
    if theirs == layer and layer in FENCED:
        return f"{other} is beside it in the {LAYER[layer]} layer, whose folders do not use one another"
    return None


def folder_of_include(path):
    """The src folder a path (relative to ROOT) lies in, else None."""
    rel = os.path.relpath(path, os.path.join(root, "src"))
    if rel.startswith(".."):
        return None
    d = os.path.dirname(rel).replace(os.sep, "/")
    while d:
        if d in FOLDERS:
            return d
        d = os.path.dirname(d)
    return None


# --- The CMake dependencies against the layers -----------------------------------------------

for reldir, targets in sorted(defined.items()):
    rules = rules_of(reldir)
    if rules is None:
        continue
    layer, own, _ = rules
    for t in targets:
        for d in links.get(t, []):
            other = folder_of_target.get(d)
            if other is None:
                continue
            broken = layer_rule(layer, own, other)
            if broken:
                dep = "velto::" + d[len("velto_"):]
                report(os.path.join(reldir, "CMakeLists.txt"), 0, dep,
                       f"{t} links {dep}: {broken}")

# --- The includes ----------------------------------------------------------------------------

has_sources = {}  # folder (relative to ROOT) -> True where it holds sources
included = {}  # folder of sources (relative to ROOT) -> the src folders its sources include

for top in ("src", "tests", "tools", "bench"):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
        sources = sorted(f for f in filenames if f.endswith(SOURCE_EXT))
        if not sources:
            continue
        reldir = os.path.relpath(dirpath, root)
        has_sources[reldir] = True
        rules = rules_of(reldir)
        if rules is None:
            if top == "src" or top == "tests":
                report(reldir, 0, "", f"{reldir} holds sources but is not in the layer table of "
                       "scripts/check-layers.sh")
            continue
        layer, own, targets = rules
        reach = reached_folders(targets)
        who = own or reldir
        for name in sources:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    text = m.group(1) or m.group(2)
                    beside = os.path.normpath(os.path.join(dirpath, text))
                    if m.group(1) and os.path.exists(beside):
                        target = beside
                    else:
                        target = os.path.normpath(os.path.join(root, "src", text))
                    other = folder_of_include(target)
                    if other is None or other == own:
                        continue
                    included.setdefault(reldir, set()).add(other)
                    broken = layer_rule(layer, own, other)
                    if (not broken and top == "src" and own in NO_WIDGETS
                            and other == "platform/widgets"):
                        if rel in WIDGETS_ALLOWED:
                            used_widget_allowances.add(rel)
                        else:
                            broken = (f"{own} includes no widget header: it takes the runtime's "
                                      "status reporter, message service and file dialogs")
                    if not broken and other not in reach:
                        cmake = os.path.join(reldir, "CMakeLists.txt")
                        if not targets:
                            broken = f"{who} has no CMake target that links {other}"
                        else:
                            broken = f"the CMake dependencies of {who} ({cmake}) do not reach {other}"
                    if broken:
                        written = f'"{text}"' if m.group(1) else f"<{text}>"
                        report(rel, number, text, f"#include {written}: {broken}")

# --- The links against the includes ---------------------------------------------------------

for reldir, targets in sorted(defined.items()):
    rules = rules_of(reldir)
    if rules is None or not has_sources.get(reldir):
        continue
    own = rules[1]
    used = included.get(reldir, set())
    who = own or reldir
    for t in targets:
        for d in dict.fromkeys(links.get(t, [])):
            other = folder_of_target.get(d)
            if other is None or other == own or other in used:
                continue
            dep = "velto::" + d[len("velto_"):]
            report(os.path.join(reldir, "CMakeLists.txt"), 0, dep,
                   f"{t} links {dep}, but no source of {who} includes {other}")

for entry in ALLOWED:
    if entry not in used_allowances:
        print(f"check-layers: note: the allowed {entry[0]}: {entry[1]} no longer occurs; "
              "remove its entry", file=sys.stderr)

for entry in WIDGETS_ALLOWED:
    if entry not in used_widget_allowances:
        print(f"check-layers: note: {entry} may include widget headers but includes none; "
              "remove its entry", file=sys.stderr)

if problems:
    for p in problems:
        print(p)
    print(f"check-layers: {len(problems)} include(s) or dependenc(ies) break the layers "
          "(src/README.md) or link what nothing includes", file=sys.stderr)
    sys.exit(1)
PY
