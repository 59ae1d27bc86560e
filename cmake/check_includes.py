#!/usr/bin/env python3
# Checks that every #include "..." under src/ and tests/ goes downwards in the folder levels that
# cmake/Layers.cmake declares (VELMORA_FOLDER_LEVELS): a file includes only files of its own
# folder and of folders on lower levels. Registered as the test layers.includes.
#
# Usage: check_includes.py ROOT LEVEL...
#   ROOT    the project's source folder
#   LEVEL   one level, lowest first: its folders relative to ROOT, separated by spaces
# Exit status: 0 when every include goes downwards; 1 with one line per include that does not
# (file, line, the include and the rule it breaks); 2 when the levels themselves are wrong.
import os
import re
import sys

SCANNED_TREES = ("src", "tests")
# Where a quoted include is looked for, after the including file's own folder: the include
# folders the targets are given.
INCLUDE_ROOTS = ("src", "tests")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
RULE = "cmake/Layers.cmake, VELMORA_FOLDER_LEVELS"


def read_levels(root, level_args):
    """Folder -> level number; raises ValueError naming a folder declared twice or missing."""
    levels = {}
    for number, level in enumerate(level_args):
        for folder in level.split():
            if folder in levels:
                raise ValueError(f"{folder} is declared on two levels")
            if not os.path.isdir(os.path.join(root, folder)):
                raise ValueError(f"{folder} is declared but is no folder")
            levels[folder] = number
    return levels


def folder_of(path, levels):
    """The declared folder that holds `path` (the deepest one), or None."""
    parts = path.split("/")
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in levels:
            return folder
    return None


def resolve(root, including, name):
    """The included file relative to root, as the compiler finds it; None outside the project."""
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(include_root, name) for include_root in INCLUDE_ROOTS]
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return os.path.normpath(candidate).replace(os.sep, "/")
    return None


def source_files(root):
    for tree in SCANNED_TREES:
        for folder, subfolders, files in os.walk(os.path.join(root, tree)):
            subfolders.sort()  # a stable order of findings
            for file in sorted(files):
                if file.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")


def problem(source, target, levels):
    """Why an include from folder `source` of folder `target` breaks the order; None if it does not."""
    if source == target or levels[target] < levels[source]:
        return None
    if source.startswith("src/") and target.startswith("tests/"):
        return f"src/ never includes tests/ ({target})"
    if levels[target] == levels[source]:
        return f"{source} and {target} are peers (level {levels[source]}): neither includes the other"
    return f"{source} (level {levels[source]}) reaches up to {target} (level {levels[target]})"


def main(argv):
    if len(argv) < 3:
        print("usage: check_includes.py ROOT LEVEL...", file=sys.stderr)
        return 2
    root = argv[1]
    try:
        levels = read_levels(root, argv[2:])
    except ValueError as error:
        print(f"check_includes: {error} ({RULE})")
        return 2

    findings = []
    files = 0
    includes = 0
    for path in source_files(root):
        files += 1
        source = folder_of(path, levels)
        if source is None:
            findings.append(f"{path}: lies in no declared folder: add its folder to a level ({RULE})")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = resolve(root, path, match.group(1))
                if included is None:
                    continue  # a system or third-party header
                includes += 1
                target = folder_of(included, levels)
                why = problem(source, target, levels) if target else None
                if why:
                    findings.append(f'{path}:{number}: #include "{match.group(1)}": {why}')

    if findings:
        print("\n".join(findings))
        print(f"\nThe folders, lowest first ({RULE}):")
        for level in sorted(set(levels.values())):
            print(f"  {level:2}  " + "  ".join(folder for folder, n in levels.items() if n == level))
        print(f"{len(findings)} include(s) against the order; a file includes only its own folder and lower levels")
        return 1
    print(f"{includes} includes in {files} files, each into its own folder or a lower level")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
