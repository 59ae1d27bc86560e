#!/usr/bin/env python3
# Checks that every #include under src/ and tests/, quoted or in angle brackets, goes downwards in
# the folder levels that cmake/Layers.cmake declares (VELMORA_FOLDER_LEVELS): a file includes only
# files of its own folder and of folders on lower levels; and that only tests/ includes the
# folders of the tests' stand-ins (VELMORA_TEST_SIDE_FOLDERS). Registered as the test
# layers.includes.
#
# Usage: check_includes.py [--test-side "FOLDER..."] ROOT LEVEL...
#   --test-side  folders (relative to ROOT, separated by spaces) that only tests/ may include
#   ROOT         the project's source folder
#   LEVEL        one level, lowest first: its folders relative to ROOT, separated by spaces
# Exit status: 0 when every include goes downwards; 1 with one line per include that does not
# (file, line, the include and the rule it breaks); 2 when the levels themselves are wrong.
import argparse
import os
import re
import sys

SCANNED_TREES = ("src", "tests")
# Where an include is looked for: the include folders the targets are given, after the including
# file's own folder for a quoted one. The compiler looks in them for both forms, so an include in
# angle brackets reaches the project's files as surely as a quoted one.
INCLUDE_ROOTS = ("src", "tests")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
RULE = "cmake/Layers.cmake, VELMORA_FOLDER_LEVELS"
TEST_SIDE_RULE = "cmake/Layers.cmake, VELMORA_TEST_SIDE_FOLDERS"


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


def resolve(root, including, name, quoted):
    """The included file relative to root, as the compiler finds it; None outside the project."""
    candidates = [os.path.join(os.path.dirname(including), name)] if quoted else []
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


def problem(source, target, levels, test_side):
    """Why an include from folder `source` of folder `target` breaks the order; None if it does not."""
    if source == target:
        return None
    if target in test_side and not source.startswith("tests/") and source not in test_side:
        return f"only tests/ includes the tests' stand-ins ({target}, {TEST_SIDE_RULE}): the product ships none"
    if levels[target] < levels[source]:
        return None
    if source.startswith("src/") and target.startswith("tests/"):
        return f"src/ never includes tests/ ({target})"
    if levels[target] == levels[source]:
        return f"{source} and {target} are peers (level {levels[source]}): neither includes the other"
    return f"{source} (level {levels[source]}) reaches up to {target} (level {levels[target]})"


def read_test_side(text, levels):
    """The test-side folders; raises ValueError naming one that is on no level."""
    folders = set(text.split())
    for folder in sorted(folders):
        if folder not in levels:
            raise ValueError(f"{folder} is declared test-side but is on no level")
    return folders


def main(argv):
    parser = argparse.ArgumentParser(prog="check_includes.py")
    parser.add_argument("--test-side", default="")
    parser.add_argument("root")
    parser.add_argument("levels", nargs="+")
    try:
        arguments = parser.parse_args(argv[1:])
    except SystemExit:
        return 2
    root = arguments.root
    try:
        levels = read_levels(root, arguments.levels)
        test_side = read_test_side(arguments.test_side, levels)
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
                quoted = match.group(1) is not None
                name = match.group(1) if quoted else match.group(2)
                included = resolve(root, path, name, quoted)
                if included is None:
                    continue  # a system or third-party header
                includes += 1
                target = folder_of(included, levels)
                why = problem(source, target, levels, test_side) if target else None
                if why:
                    written = f'"{name}"' if quoted else f"<{name}>"
                    findings.append(f"{path}:{number}: #include {written}: {why}")

    if findings:
        print("\n".join(findings))
        print(f"\nThe folders, lowest first ({RULE}):")
        for level in sorted(set(levels.values())):
            print(f"  {level:2}  " + "  ".join(folder for folder, n in levels.items() if n == level))
        if test_side:
            print(f"Only tests/ includes: {'  '.join(sorted(test_side))} ({TEST_SIDE_RULE})")
        print(f"{len(findings)} include(s) against the order; a file includes only its own folder and lower levels")
        return 1
    print(f"{includes} includes in {files} files, each into its own folder or a lower level")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
