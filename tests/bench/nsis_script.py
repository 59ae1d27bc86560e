#!/usr/bin/env python3
"""Writes the NSIS script of an installer that does what Setup.exe's install run does with one
distribution: every file the manifest places, in the run's order and into the run's folders (taken
from distcheck's plan, which runs the program's own manifest step, so that the two can never
disagree), vl_data.mdb copied from demodb.mdb, the nine links, both registrations through
regsvr32 waited, the eight values of the installation record, and the temp folder with the manifest
made and removed again. The benchmark times its silent install beside Setup.exe's.

  nsis_script.py PLAN_JSON PAYLOAD_DIR BITS OUT_EXE > script.nsi

PLAN_JSON is `distcheck --json` of the distribution, PAYLOAD_DIR the folder its archive was made
from (the entries' stored names are paths in it), BITS 32 or 64: the program's bitness, which
decides the registry view, the Program Files folder and the regsvr32 that registers its
components, as Setup.exe of that bitness gets them on 64-bit Windows."""
import json
import os
import sys

RECORD = [  # the installation record, in the order Setup.exe writes it
    ("Str", "InstallDir", "$INSTDIR"),
    ("Str", "CurrentVersion", "2.0.1.023"),
    ("DWORD", "MajorVersion", "2"),
    ("DWORD", "MinorVersion", "0"),
    ("DWORD", "ReleaseNumber", "1"),
    ("DWORD", "BuildNumber", "23"),
    ("Str", "NTVCurrentVersion", "1.0.0.001"),
    ("Str", "UPDCurrentVersion", "1.0.0.002"),
]
# (link folder, link name, target folder, target file), in the order Setup.exe makes them.
LINKS = [
    ("$SMSTARTUP", "VLNotivo.lnk", "$INSTDIR", "VLNotivo.exe"),
    ("$DESKTOP", "Velmora 2006.lnk", "$INSTDIR", "Velmora.exe"),
    ("$DESKTOP", "Velmora Tools.lnk", "$INSTDIR", "VLTools.exe"),
    ("$SMPROGRAMS\\Velmora", "Velmora 2006.lnk", "$INSTDIR", "Velmora.exe"),
    ("$SMPROGRAMS\\Velmora", "Velmora Tools.lnk", "$INSTDIR", "VLTools.exe"),
    ("$SMPROGRAMS\\Velmora", "Velmora Notivo.lnk", "$INSTDIR", "VLNotivo.exe"),
    ("$SMPROGRAMS\\Velmora", "Velmora Users Guide.lnk", "$INSTDIR", "Velmora Users Guide.pdf"),
    ("$SMPROGRAMS\\Velmora", "Velmora Tools Users Guide.lnk", "$INSTDIR", "Velmora Tools Users Guide.pdf"),
    ("$SMPROGRAMS\\Velmora", "Uninstall.lnk", "$WINDIR", "VLRemove.exe"),
]
COMPONENTS = ["crystl32.ocx", "esendexsdk2.dll"]
MANIFEST = "MainProgramList.txt"


def quoted(text):
    """An NSIS string: $ in file names taken literally is $$; a double quote is $\\"."""
    return '"' + text.replace('"', '$\\"') + '"'


def source(payload, stored_name):
    path = os.path.join(payload, *stored_name.split("/"))
    return quoted(path.replace("$", "$$"))


def target_folder(target):
    if target == "<Windows>":
        return "$WINDIR"
    return "$INSTDIR" + target[len("<install dir>"):]


def main(plan_path, payload, bits, out_exe):
    with open(plan_path, encoding="utf-8") as plan_file:
        plan = json.load(plan_file)["plan"]
    payload = os.path.abspath(payload)
    program_files = "$PROGRAMFILES64" if bits == "64" else "$PROGRAMFILES32"
    regsvr32 = "$SYSDIR\\regsvr32.exe" if bits == "64" else "$WINDIR\\SysWOW64\\regsvr32.exe"
    lines = [
        "Target amd64-unicode",
        "SetCompressor zlib",
        "RequestExecutionLevel admin",
        "SilentInstall silent",
        'Name "Velmora"',
        f"OutFile {quoted(out_exe)}",
        f'InstallDir "{program_files}\\Velmora"',
        "Section",
        "  SetShellVarContext all",
        f"  SetRegView {bits}",
        '  SetOutPath "$INSTDIR\\temp"',
        f"  File {source(payload, MANIFEST)}",
    ]
    for line in plan:
        if not line["folderMade"]:
            continue
        lines.append(f"  SetOutPath {quoted(target_folder(line['target']))}")
        lines += [f"  File {source(payload, entry['name'])}" for entry in line["entries"] if entry["placed"]]
    lines.append('  CopyFiles /SILENT "$INSTDIR\\demodb.mdb" "$INSTDIR\\vl_data.mdb"')
    lines.append('  CreateDirectory "$SMPROGRAMS\\Velmora"')
    for folder, name, target_dir, target in LINKS:
        link = quoted(f"{folder}\\{name}")
        full_target = quoted(f"{target_dir}\\{target}")
        # The working directory is the output folder: the target's own, as Setup.exe sets it.
        lines += [f"  SetOutPath {quoted(target_dir)}", f"  Delete {link}",
                  f'  CreateShortCut {link} {full_target} "" "" 0 SW_SHOWNORMAL "" {full_target}']
    lines += [f"  ExecWait '\"{regsvr32}\" /s \"$INSTDIR\\{name}\"'" for name in COMPONENTS]
    lines += [f'  WriteReg{kind} HKLM "Software\\Velmora" "{name}" "{value}"' for kind, name, value in RECORD]
    lines += [f'  Delete "$INSTDIR\\temp\\{MANIFEST}"', '  RMDir "$INSTDIR\\temp"', "SectionEnd"]
    print("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[3] not in ("32", "64"):
        sys.exit("usage: nsis_script.py PLAN_JSON PAYLOAD_DIR 32|64 OUT_EXE")
    main(*sys.argv[1:])
