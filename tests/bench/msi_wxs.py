#!/usr/bin/env python3
"""Writes the WiX source of an MSI package (made by wixl) that does as much of what Setup.exe's
install run does with one distribution as wixl can say: every file the manifest places, into the
run's folders (taken from distcheck's plan, which runs the program's own manifest step), the nine
links, and the eight values of the installation record. What it leaves out: vl_data.mdb (no
copy of a file within the package), the two registrations (no regsvr32 is started) and the temp
folder with the manifest. The benchmark times its silent install (Wine's msiexec /qn) beside
Setup.exe's and names what it leaves out in its row.

  msi_wxs.py PLAN_JSON PAYLOAD_DIR BITS > package.wxs

PLAN_JSON is `distcheck --json` of the distribution, PAYLOAD_DIR the folder its archive was made
from, BITS 32 or 64: the program's bitness (the Program Files folder and the registry view). The
files are named relative to PAYLOAD_DIR (wixl takes no absolute source paths): run wixl there."""
import json
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# The same record and links as the NSIS script, in the same order (tests/bench/nsis_script.py).
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nsis_script import LINKS, RECORD  # noqa: E402

NAMESPACE = uuid.UUID("6f1c3b0e-1d3a-4c55-9a5e-5b9e2f0c7a11")
LINK_FOLDERS = {"$SMSTARTUP": "StartupFolder", "$DESKTOP": "DesktopFolder", "$SMPROGRAMS\\Velmora": "GroupFolder"}
TARGET_FOLDERS = {"$INSTDIR": "INSTALLDIR", "$WINDIR": "WindowsFolder"}


def guid(name):
    return "{" + str(uuid.uuid5(NAMESPACE, name)).upper() + "}"


def main(plan_path, payload, bits):
    with open(plan_path, encoding="utf-8") as plan_file:
        plan = json.load(plan_file)["plan"]
    payload = os.path.abspath(payload)
    program_files = "ProgramFiles64Folder" if bits == "64" else "ProgramFilesFolder"
    # Folders below the install directory, by the manifest line's folder ("\Reports").
    subfolders = {}
    components = []  # (directory id, component xml)
    for line in plan:
        if not line["folderMade"]:
            continue
        target = line["target"]
        if target == "<Windows>":
            directory = "WindowsFolder"
        elif target == "<install dir>":
            directory = "INSTALLDIR"
        else:
            folder = target[len("<install dir>"):].strip("\\")
            directory = subfolders.setdefault(folder, "Sub%d" % len(subfolders))
        for entry in line["entries"]:
            if not entry["placed"]:
                continue
            number = len(components)
            source = os.path.join(*entry["name"].split("/"))
            if not os.path.isfile(os.path.join(payload, source)):
                sys.exit(f"msi_wxs.py: {entry['name']} is not in {payload}")
            components.append((directory,
                               f'<Component Id="C{number}" Guid="{guid(entry["name"])}">'
                               f'<File Id="F{number}" Name={quoteattr(entry["file"])} Source={quoteattr(source)} '
                               f'KeyPath="yes"/></Component>'))
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
           f'<Product Id="{guid("product")}" Name="Velmora" Language="1033" Version="2.0.1.23" '
           f'Manufacturer="Velmora" UpgradeCode="{guid("upgrade")}">',
           '<Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>',
           '<Media Id="1" Cabinet="payload.cab" EmbedCab="yes"/>',
           '<Directory Id="TARGETDIR" Name="SourceDir">',
           f'<Directory Id="{program_files}"><Directory Id="INSTALLDIR" Name="Velmora">']
    out += [f'<Directory Id="{ident}" Name={quoteattr(name)}/>' for name, ident in subfolders.items()]
    out += ['</Directory></Directory>',
            '<Directory Id="WindowsFolder"/>',
            '<Directory Id="DesktopFolder"/>',
            '<Directory Id="StartupFolder"/>',
            '<Directory Id="ProgramMenuFolder"><Directory Id="GroupFolder" Name="Velmora"/></Directory>',
            '</Directory>']
    for directory, component in components:
        out.append(f'<DirectoryRef Id="{directory}">{component}</DirectoryRef>')
    # The record's values, and the links with it: a per-machine link component is kept by a
    # registry key path.
    values = "".join(
        f'<RegistryValue Name="{name}" Type="{"string" if kind == "Str" else "integer"}" '
        f'Value="{"[INSTALLDIR]" if value == "$INSTDIR" else value}"{" KeyPath=" + chr(34) + "yes" + chr(34) if i == 0 else ""}/>'
        for i, (kind, name, value) in enumerate(RECORD))
    shortcuts = "".join(
        f'<Shortcut Id="L{i}" Directory="{LINK_FOLDERS[folder]}" Name={quoteattr(name[:-len(".lnk")])} '
        f'Target="[{TARGET_FOLDERS[target_dir]}]{target}" WorkingDirectory="{TARGET_FOLDERS[target_dir]}"/>'
        for i, (folder, name, target_dir, target) in enumerate(LINKS))
    out.append(f'<DirectoryRef Id="INSTALLDIR"><Component Id="Record" Guid="{guid("record")}">'
               f'<RegistryKey Root="HKLM" Key="Software\\Velmora">{values}</RegistryKey>{shortcuts}'
               '</Component></DirectoryRef>')
    out.append('<Feature Id="Everything" Level="1">')
    out += [f'<ComponentRef Id="C{number}"/>' for number in range(len(components))]
    out += ['<ComponentRef Id="Record"/>', '</Feature>', '</Product>', '</Wix>']
    print("\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[3] not in ("32", "64"):
        sys.exit("usage: msi_wxs.py PLAN_JSON PAYLOAD_DIR 32|64")
    main(*sys.argv[1:])
