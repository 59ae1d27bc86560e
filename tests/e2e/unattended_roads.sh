#!/bin/bash
# Every road of the real Setup.exe in unattended mode (and a start that cannot make the window),
# each in a fresh Wine prefix, checking the machine afterwards from outside the program: files
# with their dates, the record (reg query), every link (lnkinfo), the components' registration
# records, the therapist (sqlite3), the temp folder, and the log a run without /LOG leaves there.
# The roads very-silent-* run /VERYSILENT without /SUPPRESSMSGBOXES on a display (run them under
# with-xvfb.sh), where a box that was shown would wait for an answer: each run has a time limit.
# Usage: unattended_roads.sh DIST_DIR PAYLOAD_DIR WORK_DIR ROAD [HELPERS_DIR]
#   HELPERS_DIR: where the Windows test helpers are (file_holder.exe), for the roads that use them
set -euo pipefail
dist=$(realpath -e "$1") payload=$(realpath -e "$2") work=$(realpath -m "$3")/$4 road=$4 helpers=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$work/prefix"
case "$road" in
  very-silent-*)
    [ -n "${DISPLAY:-}" ] || { echo "road $road needs a display (with-xvfb.sh)" >&2; exit 2; }
    export VELMORA_KEEP_DISPLAY=1 ;;
esac
source "$source_dir/cmake/wine-env.sh" "$dist/Setup.exe"
source "$here/program_view.sh"
wine_prepare_prefix
trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT

c="$WINEPREFIX/drive_c"
# The default install directory as the program reported it (set by each run of setup below).
install_win= install=
common_programs="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
user_dir=$(ls -d "$c"/users/*/ | grep -v '/Public/$' | head -n1)
failures=0
fail() { echo "FAIL [$road]: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', want '$2'"; }

# A distribution of our own to vary: the sample one, or one rebuilt from an edited payload.
make_dist() { rm -rf "$work/dist"; cp -a "$dist" "$work/dist"; }
rebuild_dist_with_manifest() {
  rm -rf "$work/payload" && cp -a "$payload" "$work/payload"
  printf '%b' "$1" > "$work/payload/MainProgramList.txt"
  # Broken on purpose (no manifest lines, a nested folder first): distcheck would refuse it.
  BUILD_DIST_UNCHECKED=1 bash "$source_dir/demo/build_dist.sh" "$work/dist" "$dist/Setup.exe" "$work/payload" "$2" \
    >/dev/null 2>&1
}

# The log the runs name with /LOG; a road that names none sets log_switch empty and finds the log
# the program made in the temp folder (temp_logs).
log="$c/setup.log" log_switch='/LOG=C:\setup.log'
# The user's temp folder as Wine gives it to programs, and the setup logs in it, oldest first.
temp_folder() { win_to_unix "$("$WINE_LOADER" cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')"; }
temp_logs() { ls -1 "$(temp_folder)" 2>/dev/null | grep '^Velmora Setup Log ' | sort || true; }

# Runs Setup.exe (the distribution's, or the one `program` names as Windows does) with the
# switches and checks its exit code. A run that waits (at a box, say) is ended after two minutes.
program="$work/dist/Setup.exe"
setup() {
  local want=$1; shift
  local status=0
  timeout 120 "$WINE_LOADER" "$program" /VERYSILENT ${log_switch:+"$log_switch"} "$@" >"$work/wine.log" 2>&1 ||
    status=$?
  [ -n "$log_switch" ] || log="$(temp_folder)/$(temp_logs | tail -n 1)"
  [ "$status" -ne 124 ] || fail "the run was still waiting after two minutes"
  if [ "$status" -ne "$want" ]; then
    fail "exit code $status, want $want"
    sed 's/^/  log: /' "$log" >&2 || true
    # What Wine said, and a log the program may have written elsewhere (the temp folder).
    sed 's/^/  wine: /' "$work/wine.log" >&2 || true
    local newest; newest=$(temp_logs | tail -n 1)
    [ -z "$newest" ] || sed 's/^/  temp log: /' "$(temp_folder)/$newest" >&2 || true
  fi
  [ "$want" -ne 1 ] || return 0  # the setup could not start: no folders were gathered
  install_win=$(logged_default_install_dir "$log") || { fail "the log names no Program Files folder"; return; }
  install=$(win_to_unix "$install_win")
}
logged() { grep -qF -- "$1" "$log" || fail "the log lacks: $1"; }
# The product installed (with the switches given), then its record lost, as after a reinstalled
# Windows: the clinic's database is still there for the next run, with a fresh log.
install_then_lose_record() {
  make_dist
  setup 0 /SUPPRESSMSGBOXES "$@"
  program_reg delete 'HKLM\Software\Velmora' /f >/dev/null 2>&1 || fail "cannot delete the record"
  rm -f "$log"
}
# Every link and registration the run tried, with what became of it: none may have failed.
check_step_lines() {  # number of links made
  local made failed
  made=$(tr -d '\r' < "$log" | grep -cE 'step link .*\.lnk: made$' || true)
  expect_eq "$made" "$1" "links logged as made"
  failed=$(grep -E 'step link .*: (failed|not made)' "$log" || true)
  [ -z "$failed" ] || fail "links not made: $failed"
  logged "step registration crystl32.ocx: regsvr32 exit code 0"
  logged "step registration esendexsdk2.dll: regsvr32 exit code 0"
}

# A value of the record as "reg query" prints it: everything after its name and type.
reg_value() {
  program_reg query 'HKLM\Software\Velmora' /v "$1" 2>/dev/null | tr -d '\r' |
    sed -nE "s/^ +$1 +REG_[A-Z_]+ +//p"
}
link_field() { lnkinfo "$1" 2>/dev/null | sed -n "s/^\t$2\t*: //p"; }
check_link() {  # link file, target (Windows path)
  [ -f "$1" ] || { fail "missing link $1"; return; }
  expect_eq "$(link_field "$1" 'Local path')" "$2" "target of $(basename "$1")"
  expect_eq "$(link_field "$1" 'Description')" "$2" "description of $(basename "$1")"
  expect_eq "$(link_field "$1" 'Working directory')" "${2%\\*}\\" "working directory of $(basename "$1")"
}
therapist() { sqlite3 "$install/vl_data.mdb" "SELECT Therapist_Name || '|' || Clinic_Id || '|' || Record_Type FROM Therapists ORDER BY rowid LIMIT 1"; }
therapist_count() { sqlite3 "$install/vl_data.mdb" "SELECT COUNT(*) FROM Therapists"; }

check_files() {
  local f
  for f in Velmora.exe VLTools.exe VLNotivo.exe crystl32.ocx esendexsdk2.dll demodb.mdb blankdb.mdb vl_data.mdb \
           "Velmora Users Guide.pdf" "Velmora Tools Users Guide.pdf" Reports/Appointments.rpt Reports/Invoices.rpt; do
    [ -f "$install/$f" ] || fail "missing $f"
  done
  [ -f "$c/windows/VLRemove.exe" ] || fail "missing VLRemove.exe in the Windows folder"
  cmp -s "$install/Velmora.exe" "$payload/program/Velmora.exe" || fail "Velmora.exe differs from the payload"
  # The stored date and time (DOS, two-second steps) come back on the file.
  local stored installed
  stored=$(TZ=UTC0 zipinfo -T "$work/dist/Setup.zip" program/Velmora.exe | awk '{print $7}' | tr -d . | cut -c1-12)
  installed=$(TZ=UTC0 date -r "$install/Velmora.exe" +%Y%m%d%H%M)
  expect_eq "$installed" "$stored" "date of Velmora.exe"
  [ ! -e "$install/temp" ] || fail "the temp folder is still there"
}
check_record() {
  expect_eq "$(reg_value InstallDir)" "$install_win" "InstallDir"
  expect_eq "$(reg_value CurrentVersion)" 2.0.1.023 CurrentVersion
  expect_eq "$(reg_value BuildNumber)" 0x17 BuildNumber
  expect_eq "$(reg_value UPDCurrentVersion)" 1.0.0.002 UPDCurrentVersion
}
# The product's entry in Windows' list of installed programs, in the program's registry view.
entry_value() {
  program_reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -nE "s/^ +$1 +REG_[A-Z_]+ +//p"
}
check_uninstall_entry() {
  expect_eq "$(entry_value DisplayName)" "Velmora 2006 Standard Edition" DisplayName
  expect_eq "$(entry_value DisplayVersion)" 2.0.1.023 DisplayVersion
  expect_eq "$(entry_value Publisher)" "Velmora Software" Publisher
  expect_eq "$(entry_value InstallLocation)" "$install_win" InstallLocation
  expect_eq "$(entry_value DisplayIcon)" "$install_win\\Velmora.exe" DisplayIcon
  expect_eq "$(entry_value UninstallString)" '"C:\windows\VLRemove.exe"' UninstallString
  expect_eq "$(entry_value NoModify)" 0x1 NoModify
  expect_eq "$(entry_value NoRepair)" 0x1 NoRepair
  # What the run installed: the files in the install directory as extracted (vl_data.mdb a copy
  # of demodb.mdb: the therapist since written into it is not the run's) and the remover.
  local bytes
  bytes=$(( $(find "$install" -type f ! -name vl_data.mdb -printf '%s\n' | paste -sd+) +
            $(stat -c %s "$install/demodb.mdb") + $(stat -c %s "$c/windows/VLRemove.exe") ))
  expect_eq "$(entry_value EstimatedSize)" "$(printf '0x%x' $(( (bytes + 1023) / 1024 )))" EstimatedSize
}
check_registrations() {
  local out
  out=$(program_reg query 'HKLM\Software\Velmora Sample\Components' 2>/dev/null | tr -d '\r')
  grep -q 'crystl32.ocx.*registered 1' <<<"$out" || fail "crystl32.ocx not registered first"
  grep -q 'esendexsdk2.dll.*registered 2' <<<"$out" || fail "esendexsdk2.dll not registered second"
}
check_group() {  # programs folder
  local g="$1/Velmora" t=$install_win
  check_link "$g/Velmora 2006.lnk" "$t\\Velmora.exe"
  check_link "$g/Velmora Tools.lnk" "$t\\VLTools.exe"
  check_link "$g/Velmora Notivo.lnk" "$t\\VLNotivo.exe"
  check_link "$g/Velmora Users Guide.lnk" "$t\\Velmora Users Guide.pdf"
  check_link "$g/Velmora Tools Users Guide.lnk" "$t\\Velmora Tools Users Guide.pdf"
  check_link "$g/Uninstall.lnk" 'C:\windows\VLRemove.exe'
}
check_desktop() {
  check_link "$1/Velmora 2006.lnk" "$install_win\\Velmora.exe"
  check_link "$1/Velmora Tools.lnk" "$install_win\\VLTools.exe"
}
startup_link() { ls "$common_programs"/[Ss]tart[Uu]p/VLNotivo.lnk 2>/dev/null | head -n1; }

case "$road" in
  all-options)
    make_dist
    setup 0 /SUPPRESSMSGBOXES /TASKS=desktopicon,startmenu,demodata '/THERAPIST=Dr Amelia Stone'
    check_files; check_record; check_registrations; check_uninstall_entry
    expect_eq "$(reg_value InstallationIncomplete)" "" "the mark of an incomplete installation"
    check_link "$(startup_link)" "$install_win\\VLNotivo.exe"
    check_desktop "$c/users/Public/Desktop"
    check_group "$common_programs"
    expect_eq "$(therapist)" "Dr Amelia Stone|1|T" "first therapist"
    expect_eq "$(therapist_count)" 3 "therapists of the demo data"
    logged "page tsSetupComplete"; logged "exit 0 (the installation completed)"
    check_step_lines 9
    logged "step database: vl_data.mdb from demodb.mdb: copied"
    logged 'outcome "Installation Complete" "Velmora version 2.0.1.023 has successfully been installed on your system."'
    logged "step install run: everything installed"
    if grep -q hplm1993wqsdk "$log"; then fail "the log holds the password"; fi ;;
  links-off)
    make_dist
    setup 0 /SUPPRESSMSGBOXES /TASKS=demodata
    check_link "$(startup_link)" "$install_win\\VLNotivo.exe"
    [ ! -e "$c/users/Public/Desktop/Velmora 2006.lnk" ] || fail "desktop link made with the option off"
    [ ! -e "$common_programs/Velmora" ] || fail "program group made with the option off"
    check_step_lines 1 ;;
  current-user)
    make_dist
    setup 0 /SUPPRESSMSGBOXES /TASKS=desktopicon,startmenu /CURRENTUSER
    check_desktop "$user_dir/Desktop"
    check_group "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    check_link "$(startup_link)" "$install_win\\VLNotivo.exe"
    [ ! -e "$c/users/Public/Desktop/Velmora 2006.lnk" ] || fail "all-users desktop link made for the current user" ;;
  no-demo-data)
    make_dist
    setup 0 /SUPPRESSMSGBOXES /TASKS=desktopicon '/THERAPIST=Jo Blank'
    cmp -s "$install/blankdb.mdb" "$payload/data/blankdb.mdb" || fail "blankdb.mdb changed"
    expect_eq "$(therapist_count)" 1 "therapists of the empty database"
    expect_eq "$(therapist)" "Jo Blank|1|T" "the new therapist" ;;
  dir-yes)
    make_dist
    setup 0 /SUPPRESSMSGBOXES '/DIR=C:\Apps\Clinic\Velmora'
    [ -f "$c/Apps/Clinic/Velmora/Velmora.exe" ] || fail "not installed into the typed folder"
    logged 'message confirmation "Confirm" "Directory does not exist. Create it?" -> Yes' ;;
  dir-cannot-create)
    make_dist
    setup 4 /SUPPRESSMSGBOXES '/DIR=Q:\Velmora'
    logged 'message error "Velmora 2006 Standard Edition Setup" "Cannot create Q:\Velmora." -> OK' ;;
  second-run)
    make_dist
    setup 0 /SUPPRESSMSGBOXES
    setup 5 /SUPPRESSMSGBOXES
    logged "page tsSetupComplete"; logged "exit 5 (nothing to update)"
    logged 'outcome "Nothing to Update" "Your installed version and Setup version are the same."' ;;
  reinstall-keeps-database)
    # The record is lost (a reinstalled Windows, say) but the clinic's database is still there.
    install_then_lose_record '/THERAPIST=Dr Kept Records'
    setup 0 /SUPPRESSMSGBOXES /TASKS=demodata '/THERAPIST=Dr New'
    backups=("$install"/vl_data.20[0-9][0-9]-[01][0-9]-[0-3][0-9]_[0-2][0-9][0-5][0-9].mdb)
    [ -f "${backups[0]}" ] || { fail "no dated backup of the clinic's database"; backups=(/nonexistent); }
    [ ${#backups[@]} -eq 1 ] || fail "more than one backup: ${backups[*]}"
    expect_eq "$(sqlite3 "${backups[0]}" "SELECT Therapist_Name FROM Therapists ORDER BY rowid LIMIT 1" 2>&1)" \
      "Dr Kept Records" "the kept database's therapist"
    expect_eq "$(therapist)" "Dr New|1|T" "the new database's therapist"
    expect_eq "$(therapist_count)" 3 "therapists of the new demo data"
    kept_win="$install_win\\$(basename "${backups[0]}")"
    logged "step database: existing vl_data.mdb backed up as $kept_win"
    logged "outcome \"Installation Complete\" \"Velmora version 2.0.1.023 has successfully been installed on your system.\\r\\nThe existing database was kept as $kept_win.\"" ;;
  reinstall-held-database)
    # The clinic's database is open in its program (sharing reading and writing, as SQLite and
    # Jet hold it) while the record is lost and the same distribution runs again: the new
    # database cannot go in, and not one byte of the clinic's changes, the name given included.
    install_then_lose_record /TASKS=demodata '/THERAPIST=Dr Original Clinic'
    cp "$install/vl_data.mdb" "$work/clinic.mdb"
    rm -f "$c/held" "$c/release"
    "$WINE_LOADER" "$helpers/file_holder.exe" "$install_win\\vl_data.mdb" 'C:\held' 'C:\release' \
      >"$work/holder.log" 2>&1 &
    holder=$!
    for _ in $(seq 1 200); do [ -e "$c/held" ] && break; sleep 0.1; done
    [ -e "$c/held" ] || fail "file_holder.exe did not open the database"
    setup 7 /SUPPRESSMSGBOXES /TASKS=demodata '/THERAPIST=Dr New Name'
    touch "$c/release"
    wait $holder || fail "file_holder.exe ended with status $?"
    cmp -s "$install/vl_data.mdb" "$work/clinic.mdb" || fail "the clinic's database was changed"
    expect_eq "$(therapist)" "Dr Original Clinic|1|T" "the clinic's first therapist"
    backups=$(ls "$install" | grep -E '^vl_data\.[0-9]{4}-' || true)
    expect_eq "$backups" "" "backups made"
    tr -d '\r' < "$log" | grep -E 'step database: vl_data.mdb from demodb.mdb: failed: .*\(in use by another program\); the existing database stays .*vl_data\.mdb$' >/dev/null ||
      fail "the log does not say the database is in use and stays"
    if grep -qF "backed up as" "$log"; then fail "the log names a backup that was not made"; fi
    logged "therapist not stored: The therapist's name cannot be stored"
    logged "step install run: not installed: the database"
    logged "exit 7 (the installation completed, but parts of it failed)" ;;
  reinstall-hot-journal)
    # A writer of the clinic's database was killed in mid-transaction: 303 committed therapists,
    # the rest of its pages in a hot journal. The backup takes the journal, and opens with the
    # committed rows; the new database has no old journal beside it.
    install_then_lose_record /TASKS=demodata '/THERAPIST=Dr Kept Records'
    python3 "$here/make_hot_journal.py" "$install/vl_data.mdb" 300
    # Read from a copy of the pair: reading the clinic's own would roll its journal back.
    mkdir -p "$work/copy" && cp "$install/vl_data.mdb" "$install/vl_data.mdb-journal" "$work/copy/"
    expect_eq "$(sqlite3 "$work/copy/vl_data.mdb" 'SELECT COUNT(*) FROM Therapists' 2>&1)" 303 \
      "the clinic's committed therapists"
    setup 0 /SUPPRESSMSGBOXES /TASKS=demodata '/THERAPIST=Dr New'
    backup=$(ls "$install" | grep -E '^vl_data\.[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{4}\.mdb$' || true)
    [ -n "$backup" ] || fail "no dated backup of the clinic's database"
    [ -f "$install/$backup-journal" ] || fail "the journal did not go with the backup"
    [ ! -e "$install/vl_data.mdb-journal" ] || fail "an old journal lies beside the new database"
    logged "step database: existing vl_data.mdb backed up as $install_win\\$backup, with $install_win\\$backup-journal"
    expect_eq "$(sqlite3 "$install/$backup" 'PRAGMA integrity_check' 2>&1)" ok "the backup's integrity"
    expect_eq "$(sqlite3 "$install/$backup" 'SELECT COUNT(*) FROM Therapists' 2>&1)" 303 "the backup's therapists"
    expect_eq "$(sqlite3 "$install/$backup" "SELECT Therapist_Name FROM Therapists ORDER BY rowid LIMIT 1" 2>&1)" \
      "Dr Kept Records" "the backup's first therapist"
    expect_eq "$(therapist)" "Dr New|1|T" "the new database's therapist"
    expect_eq "$(therapist_count)" 3 "therapists of the new demo data" ;;
  older-record|newer-record)
    make_dist
    program_reg add 'HKLM\Software\Velmora' /v InstallDir /d 'C:\Clinic\Velmora' /f >/dev/null 2>&1
    for v in MajorVersion:2 MinorVersion:0 ReleaseNumber:1; do
      program_reg add 'HKLM\Software\Velmora' /v "${v%%:*}" /t REG_DWORD /d "${v#*:}" /f >/dev/null 2>&1
    done
    build=5; want=6; [ "$road" = newer-record ] && { build=100; want=5; }
    program_reg add 'HKLM\Software\Velmora' /v BuildNumber /t REG_DWORD /d $build /f >/dev/null 2>&1
    setup $want /SUPPRESSMSGBOXES
    [ ! -e "$install/Velmora.exe" ] || fail "an update road installed files" ;;
  no-archive)
    make_dist; rm "$work/dist/Setup.zip"
    setup 4 /SUPPRESSMSGBOXES
    logged '"Archive does not exist - Filename is blank." -> OK' ;;
  wrong-password)
    make_dist; printf '[Setup]\r\nArchivePassword=not-the-password\r\n' > "$work/dist/Setup.ini"
    setup 4 /SUPPRESSMSGBOXES
    logged 'MainProgramList.txt'
    [ ! -e "$install/Velmora.exe" ] || fail "files extracted with a wrong password" ;;
  no-manifest)
    rebuild_dist_with_manifest '' hplm1993wqsdk
    rm -f "$work/payload/MainProgramList.txt"
    (cd "$work/payload" && zip -q -d "$work/dist/Setup.zip" MainProgramList.txt)
    # Changed after the build: bound again, as the builder would have bound it.
    python3 "$source_dir/demo/bind_archive.py" "$work/dist/Setup.exe" "$work/dist/Setup.zip" >/dev/null
    setup 4 /SUPPRESSMSGBOXES
    logged 'Cannot open file' ;;
  nested-folder)
    rm -rf "$work/dist"
    rebuild_dist_with_manifest '\tVelmora.exe\r\n\\Reports\\Old\t*.rpt\r\n' hplm1993wqsdk
    setup 3 /SUPPRESSMSGBOXES
    logged 'message error "Error" "Setup Program Experienced Problems Creating Installation Folders" -> OK'
    [ -f "$install/Velmora.exe" ] || fail "files extracted before the fatal line are gone"
    [ -e "$install/temp" ] || fail "the temp folder should stay after a fatal end" ;;
  partly-installed)
    # crystl32.ocx left out of the archive: its registration fails, everything else is installed.
    # No /LOG: the log is the program's own, in the temp folder, and a second run gets another.
    rebuild_dist_with_manifest '\tVelmora.exe; VLTools.exe; VLNotivo.exe\r\n\tesendexsdk2.dll\r\n\tdemodb.mdb; blankdb.mdb\r\n\tVelmora Users Guide.pdf; Velmora Tools Users Guide.pdf\r\n\\Reports\treports\\*.rpt\r\n<Windows>\tVLRemove.exe\r\n' hplm1993wqsdk
    log_switch=
    today=$(date +%F)
    setup 7 /SUPPRESSMSGBOXES
    expect_eq "$(temp_logs)" "Velmora Setup Log $today #001.txt" "the logs in the temp folder"
    log_win=$(tr -d '\r' < "$log" | head -n 1 | sed -n 's/^[0-9: -]*log: //p')
    expect_eq "$(win_to_unix "$log_win")" "$log" "the log's first line"
    [ -f "$install/Velmora.exe" ] || fail "the rest of the product was not installed"
    [ ! -e "$install/crystl32.ocx" ] || fail "crystl32.ocx is there"
    grep -qE 'step registration crystl32.ocx: (regsvr32 exit code [1-9]|not started)' "$log" ||
      fail "the log does not say that crystl32.ocx was not registered"
    logged "step registration esendexsdk2.dll: regsvr32 exit code 0"
    logged "step install run: not installed: 1 component"
    logged "outcome \"Installation Complete\" \"Velmora version 2.0.1.023 has successfully been installed on your system.\\r\\n1 component could not be installed; see the log \"$log_win\".\""
    logged "exit 7 (the installation completed, but parts of it failed)"
    expect_eq "$(reg_value InstallationIncomplete)" 0x1 "the record's mark of an incomplete installation"
    first_log=$log
    # The record is marked incomplete: the second run installs again (crystl32.ocx is still not in
    # the archive), in a log of its own.
    setup 7 /SUPPRESSMSGBOXES
    expect_eq "$(temp_logs | tr '\n' '|')" "Velmora Setup Log $today #001.txt|Velmora Setup Log $today #002.txt|" \
      "the logs after a second run"
    logged "step installation record: version 2.0.1.023 marked incomplete: installing it again into $install_win"
    logged "exit 7 (the installation completed, but parts of it failed)"
    expect_eq "$(grep -cE 'exit [0-9]+ \(' "$first_log")" 1 "exit lines in the first run's log (a second run never writes there)" ;;
  partial-install-completed)
    # A folder in the way of VLTools.exe: the run ends with 7 and marks its record. Once the way is
    # clear, the same command completes the installation and removes the mark; the next start is
    # the update check of a whole installation.
    make_dist
    mkdir -p "$c/Clinic/Velmora/VLTools.exe"
    setup 7 /SUPPRESSMSGBOXES '/DIR=C:\Clinic\Velmora'
    install_win='C:\Clinic\Velmora' install="$c/Clinic/Velmora"
    [ -d "$install/VLTools.exe" ] || fail "the folder in the way is gone"
    expect_eq "$(reg_value InstallationIncomplete)" 0x1 "the record's mark of an incomplete installation"
    logged "step installation record: marked incomplete (InstallationIncomplete)"
    rmdir "$install/VLTools.exe"
    rm -f "$log"
    setup 0 /SUPPRESSMSGBOXES '/DIR=C:\Clinic\Velmora'
    install_win='C:\Clinic\Velmora' install="$c/Clinic/Velmora"
    logged "step installation record: version 2.0.1.023 marked incomplete: installing it again into $install_win"
    cmp -s "$install/VLTools.exe" "$payload/program/VLTools.exe" || fail "VLTools.exe was not installed"
    expect_eq "$(reg_value InstallationIncomplete)" "" "the mark after the completing run"
    logged "step install run: everything installed"
    setup 5 /SUPPRESSMSGBOXES '/DIR=C:\Clinic\Velmora'
    logged "exit 5 (nothing to update)" ;;
  held-file)
    # The running product: file_holder.exe, started as the installed Velmora.exe, runs from that
    # file and holds VLTools.exe open before the run starts. The run names both before the
    # extraction and goes on without them; with /CLOSEAPPLICATIONS it asks the holder to close
    # through Restart Manager, which is a stub under Wine (every call answers success and closes
    # nothing), and looks once more. Once the holder has ended, the same
    # command completes the installation its marked record asks for.
    [ -n "$helpers" ] || { echo "held-file needs the folder of file_holder.exe" >&2; exit 2; }
    make_dist
    install_win='C:\Clinic\Velmora' install="$c/Clinic/Velmora"
    mkdir -p "$install" && cp "$helpers/file_holder.exe" "$install/Velmora.exe" && printf 'old tools' > "$install/VLTools.exe"
    rm -f "$c/held.ready" "$c/held.release"
    "$WINE_LOADER" "$install_win\\Velmora.exe" "$install_win\\VLTools.exe" 'C:\held.ready' 'C:\held.release' \
      >"$work/holder.log" 2>&1 &
    holder=$!
    for _ in $(seq 300); do [ -e "$c/held.ready" ] && break; sleep 0.1; done
    [ -e "$c/held.ready" ] || fail "file_holder.exe did not start"
    for switches in '' /CLOSEAPPLICATIONS; do
      rm -f "$log"
      setup 7 /SUPPRESSMSGBOXES '/DIR=C:\Clinic\Velmora' $switches
      install_win='C:\Clinic\Velmora' install="$c/Clinic/Velmora"
      for file in Velmora.exe VLTools.exe; do
        held_line="step held open by another program: $install_win\\$file"
        # Named before anything of the product is written.
        first_entry=$(tr -d '\r' < "$log" | grep -nE 'step (extracted|skipped) ' | grep -v MainProgramList |
                      head -n1 | cut -d: -f1)
        held_at=$(tr -d '\r' < "$log" | grep -nF -- "$held_line" | head -n1 | cut -d: -f1)
        [ -n "$held_at" ] && [ -n "$first_entry" ] && [ "$held_at" -lt "$first_entry" ] ||
          fail "$switches: $file is not named as held before the extraction"
        expect_eq "$(grep -cF -- "$held_line" "$log")" "$([ -n "$switches" ] && echo 2 || echo 1)" \
          "$switches: looks at $file (once more after asking the holders to close)"
      done
      logged "step going on: the files held open stay as they are"
      cmp -s "$install/Velmora.exe" "$helpers/file_holder.exe" || fail "$switches: the running Velmora.exe was replaced"
      expect_eq "$(cat "$install/VLTools.exe")" "old tools" "$switches: the held VLTools.exe"
      if [ -n "$switches" ]; then
        grep -qE 'step closing applications: asked .* to close' "$log" || fail "the holders were not asked to close"
      elif grep -q 'step closing applications' "$log"; then
        fail "holders asked to close without /CLOSEAPPLICATIONS"
      fi
    done
    touch "$c/held.release"
    wait "$holder" || fail "file_holder.exe ended with $?"
    rm -f "$log"
    setup 0 /SUPPRESSMSGBOXES '/DIR=C:\Clinic\Velmora' /CLOSEAPPLICATIONS
    install_win='C:\Clinic\Velmora' install="$c/Clinic/Velmora"
    for file in Velmora.exe VLTools.exe; do
      cmp -s "$install/$file" "$payload/program/$file" || fail "$file was not installed once the holder ended"
    done
    if grep -q 'step held open' "$log"; then fail "a file is named as held after the holder ended"; fi ;;
  deep-install-dir)
    # An install directory of 250 characters: beyond the plain limit for making a folder, and the
    # staged copies, the database's and the temp folder's files beyond the one for any path. The
    # files and the database install; the 8 links into it and the 2 registrations are beyond
    # what the shell takes, and are counted.
    make_dist
    deep='C:\Clinic Data'
    for _ in 1 2 3 4; do deep="$deep\\$(printf '%049d' 0 | tr 0 a)"; done
    deep="$deep\\$(printf '%035d' 0 | tr 0 z)"
    expect_eq "${#deep}" 250 "the length of the install directory"
    setup 7 /SUPPRESSMSGBOXES /TASKS=desktopicon,startmenu,demodata "/DIR=$deep" '/THERAPIST=Dr Amelia Stone'
    install_win=$deep install=$(win_to_unix "$deep")
    for f in Velmora.exe VLTools.exe demodb.mdb vl_data.mdb Reports/Invoices.rpt; do
      [ -f "$install/$f" ] || fail "missing $f"
    done
    [ ! -e "$install/temp" ] || fail "the temp folder is still there"
    expect_eq "$(therapist)" "Dr Amelia Stone|1|T" "first therapist"
    expect_eq "$(reg_value InstallDir)" "$deep" "InstallDir"
    logged "step registration crystl32.ocx: not started: its path is 263 characters long; regsvr32 loads a library only by a path of at most 259"
    logged "step install run: not installed: 8 links and 2 components"
    logged "exit 7 (the installation completed, but parts of it failed)" ;;
  swapped-archive)
    # The archive of another payload, made by the builder with the password Setup.ini holds, put
    # beside the sample's Setup.exe (bound to its own archive): refused before anything is
    # installed. /VERYSILENT alone keeps every box away.
    make_dist
    cp -a "$payload" "$work/payload"
    printf 'an invoice report of someone else'"'"'s\r\n' > "$work/payload/reports/Invoices.rpt"
    BUILD_DIST_UNCHECKED=1 bash "$source_dir/demo/build_dist.sh" "$work/other" "$dist/Setup.exe" "$work/payload" \
      hplm1993wqsdk >/dev/null 2>&1 || fail "the other archive could not be built"
    cp "$work/other/Setup.zip" "$work/dist/Setup.zip"
    status=0
    "$WINE_LOADER" "$program" /VERYSILENT "$log_switch" >"$work/wine.log" 2>&1 || status=$?
    expect_eq "$status" 8 "exit code"
    logged 'Setup.zip" is not the one "'
    logged 'Setup.exe" was built with (changed or replaced): its SHA-256 is '
    logged "$(sha256sum < "$work/other/Setup.zip" | cut -d' ' -f1)"
    logged ". Nothing was installed."
    logged "exit 8 (the archive is not the one this program is bound to)"
    if grep -q ' page tsInstallFiles' "$log"; then fail "the install run was entered"; fi
    installed=$(find "$c" \( -iname Velmora.exe -o -iname VLRemove.exe -o -iname '*.lnk' \) -newer "$work/dist/Setup.zip")
    [ -z "$installed" ] || fail "installed: $installed"
    if program_reg query 'HKLM\Software\Velmora' >/dev/null 2>&1; then fail "the installation record was written"; fi ;;
  unbound-program)
    # The program as linked, bound to no archive (a development build started by hand): it
    # installs the archive beside it as it always did.
    make_dist
    cp "${VELMORA_SETUP_AS_LINKED:?the program as linked}" "$work/dist/Setup.exe"
    setup 0 /SUPPRESSMSGBOXES
    logged "archive: this program is bound to no archive"
    check_files
    logged "step install run: everything installed" ;;
  password-environment)
    # The password given only through the environment (Setup.ini holds a wrong one, so the run
    # works only with the variable's) reaches no program the setup starts: the Velmora.exe that
    # Finish starts records the environment it was given (tests/helpers/env_record), which holds
    # a marker variable given to the setup beside the password, and not the password.
    cp -a "$payload" "$work/payload"
    cp "${VELMORA_ENV_RECORD:?the environment recorder}" "$work/payload/program/Velmora.exe"
    BUILD_DIST_UNCHECKED=1 bash "$source_dir/demo/build_dist.sh" "$work/dist" "$dist/Setup.exe" "$work/payload" \
      hplm1993wqsdk >/dev/null 2>&1 || fail "the distribution could not be built"
    printf '[Setup]\r\nArchivePassword=not-the-password\r\n' > "$work/dist/Setup.ini"
    VELMORA_ARCHIVE_PASSWORD=hplm1993wqsdk VELMORA_TEST_MARKER=inherited setup 0 /SUPPRESSMSGBOXES /RUN
    # Started, not waited for: its record may come a little after the setup has ended.
    record="$install/Velmora.exe.environment"
    for _ in $(seq 1 300); do [ -f "$record" ] && break; sleep 0.1; done
    if [ ! -f "$record" ]; then
      fail "the program started at Finish left no record of its environment"
    else
      grep -qx 'VELMORA_TEST_MARKER=inherited' "$record" || fail "the record does not hold the setup's environment"
      if grep -qi '^VELMORA_ARCHIVE_PASSWORD=' "$record"; then fail "the started program inherited the password"; fi
      if grep -qF hplm1993wqsdk "$record"; then fail "the started program's environment holds the password"; fi
    fi ;;
  network-share)
    # Started from a server's share, as small clinics do: \\clinic-srv\install\Setup.exe, with
    # Setup.ini (the archive's password) and Setup.zip found beside it on the share. Wine reports
    # such a program's own path as UNC\clinic-srv\install\Setup.exe (Windows: \\clinic-srv\...).
    make_dist
    mkdir -p "$WINEPREFIX/dosdevices/unc/clinic-srv"
    ln -s "$work/dist" "$WINEPREFIX/dosdevices/unc/clinic-srv/install"
    program='\\clinic-srv\install\Setup.exe'
    setup 0 /SUPPRESSMSGBOXES /TASKS=desktopicon,startmenu,demodata '/THERAPIST=Dr Amelia Stone'
    check_files; check_record; check_registrations
    check_step_lines 9
    expect_eq "$(therapist)" "Dr Amelia Stone|1|T" "first therapist"
    logged "step install run: everything installed"
    logged "exit 0 (the installation completed)" ;;
  # /VERYSILENT alone shows no box: each takes its default answer, logged, as with /SUPPRESSMSGBOXES.
  no-window)
    # No display, so no window can be made: the wizard and a /SILENT run stop before it, and each
    # log still ends with the exit line.
    make_dist
    for mode in '' /SILENT; do
      rm -f "$log"
      status=0
      timeout 120 "$WINE_LOADER" "$program" ${mode:+"$mode"} "$log_switch" >"$work/wine.log" 2>&1 || status=$?
      expect_eq "$status" 1 "exit code of the run${mode:+ with $mode}"
      logged "cannot show the window: "
      expect_eq "$(tail -n 1 "$log" | tr -d '\r' | sed 's/^[0-9: -]*//')" "exit 1 (the setup could not start)" \
        "the log's last line${mode:+ with $mode}"
    done ;;
  very-silent-confirmation)
    make_dist
    setup 0 '/DIR=C:\NewDir\Sub'
    [ -f "$c/NewDir/Sub/Velmora.exe" ] || fail "not installed into the typed folder"
    logged 'message confirmation "Confirm" "Directory does not exist. Create it?" -> Yes'
    logged "exit 0 (the installation completed)" ;;
  very-silent-error)
    make_dist
    setup 4 '/DIR=Q:\Velmora'
    logged 'message error "Velmora 2006 Standard Edition Setup" "Cannot create Q:\Velmora." -> OK' ;;
  very-silent-fatal)
    # The stops that end the program: a mistyped switch, and a settings file it cannot read,
    # before the window; a nested folder before its parent, in the install run.
    make_dist
    # The /LOG after the mistake still names the log, and no box waits.
    status=0
    timeout 120 "$WINE_LOADER" "$program" /VERYSILENT /TYPO "$log_switch" >"$work/wine.log" 2>&1 || status=$?
    expect_eq "$status" 1 "exit code of a mistyped switch"
    logged 'cannot start: Unknown switch "/TYPO"'
    logged "exit 1 (the setup could not start)"
    rm -f "$log"
    rm "$work/dist/Setup.ini"; mkdir "$work/dist/Setup.ini"
    setup 1
    logged 'cannot start: Setup cannot read its settings file'
    rm -rf "$work/dist"
    rebuild_dist_with_manifest '\tVelmora.exe\r\n\\Reports\\Old\t*.rpt\r\n' hplm1993wqsdk
    setup 3
    logged 'message error "Error" "Setup Program Experienced Problems Creating Installation Folders" -> OK'
    logged "exit 3 (ended at once after a fatal error)" ;;
  *) echo "unknown road $road" >&2; exit 2 ;;
esac

[ $failures -eq 0 ] || exit 1
# A passed road's prefix (about 700 MB) is not worth keeping; a failed one stays for a look.
"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
rm -rf "$WINEPREFIX" || true
echo "road $road: ok"
