#!/usr/bin/env python3
"""The direction of the includes: reads every #include "..." of the programs' sources and names
each one that points up the floors of the layout or sideways, and each source file that stands in
no folder of it. Usage: include_order.py SOURCE_ROOT; exit 0 when there is none, 1 otherwise.

A folder's files may include their own folder and the folders on the floors below it. Folders on
one floor are apart: neither includes the other, and so the three programs include common/ but
never each other. common/ is the include root: a file of common/ is included by its folder and
name ("config/config_reader.h"), from common/ too; a program includes its own files by name.
"""

import pathlib
import re
import sys

# Bottom to top.
FLOORS = (
    ("common/base", "common/text"),
    ("common/config", "common/platform"),
    ("common/dos",),
    ("common/files",),
    ("common/lock",),
    ("generator", "manager", "viewer"),
)
INCLUDE_ROOT = "common"
SOURCE_SUFFIXES = (".h", ".cc", ".h.in")
# A header that CMake makes from FILE.in in the build tree is included by FILE's name.
CONFIGURED_SUFFIX = ".in"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FLOOR_OF = {folder: level for level, floor in enumerate(FLOORS) for folder in floor}


def below(folder):
    """The folders that `folder` may include besides its own, bottom to top."""
    return [other for other in FLOOR_OF if FLOOR_OF[other] < FLOOR_OF[folder]]


def source_files(root):
    tops = sorted({folder.split("/")[0] for folder in FLOOR_OF})
    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.is_file() and path.name.endswith(SOURCE_SUFFIXES):
                yield path


def existing(path):
    """`path` itself, or the file that CMake configures it from, when either exists."""
    for candidate in (path, path.with_name(path.name + CONFIGURED_SUFFIX)):
        if candidate.is_file():
            return candidate
    return None


def folder_of(root, path):
    return path.resolve().parent.relative_to(root.resolve()).as_posix()


def included_folder(root, source, name):
    """The folder of the file that `#include "name"` in `source` reaches, or an error text."""
    in_common = folder_of(root, source).startswith(INCLUDE_ROOT + "/")
    from_root = existing(root / INCLUDE_ROOT / name)
    beside = existing(source.parent / name)
    if in_common:
        if from_root is not None:
            return folder_of(root, from_root), None
        if beside is not None:
            return None, f'names a file of {INCLUDE_ROOT}/ without its folder'
    else:
        # A quoted include is looked for beside the including file first.
        found = beside or from_root
        if found is not None:
            try:
                return folder_of(root, found), None
            except ValueError:
                pass
    return None, f"names no file of its own folder or of {INCLUDE_ROOT}/"


def problems(root):
    """One line for each include that points up or sideways, and each file outside the layout."""
    root = pathlib.Path(root)
    found = []
    for source in source_files(root):
        shown = source.relative_to(root).as_posix()
        folder = folder_of(root, source)
        if folder not in FLOOR_OF:
            found.append(f"{shown}: stands in no folder of the layout")
            continue
        allowed = ", ".join(below(folder) + [folder])
        lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            where = f'{shown}:{number}: #include "{name}"'
            target, error = included_folder(root, source, name)
            if error is not None:
                found.append(f"{where} {error}")
            elif target not in FLOOR_OF:
                found.append(f"{where} reaches {target}, outside the layout")
            elif target != folder and FLOOR_OF[target] >= FLOOR_OF[folder]:
                way = "up" if FLOOR_OF[target] > FLOOR_OF[folder] else "sideways"
                found.append(f"{where} points {way}, to {target} ({folder} may include {allowed})")
    return found


def main(argv):
    if len(argv) != 2:
        print("usage: include_order.py SOURCE_ROOT", file=sys.stderr)
        return 2
    found = problems(argv[1])
    for line in found:
        print(line)
    if found:
        print(f"include_order: {len(found)} include(s) or file(s) against the floors, bottom to top:")
        for floor in FLOORS:
            print("  " + "  ".join(floor))
        return 1
    print("include_order: every include points down the floors or within its folder")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
