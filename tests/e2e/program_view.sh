# Sourced after cmake/wine-env.sh: the machine as the program under test sees it, taken from that
# program's own log and bitness, never from an assumed one (a 32-bit Setup.exe in a 64-bit prefix
# gets "C:\Program Files (x86)" and the registry's Wow6432Node).

# A Windows path of the prefix's drive C: as a path on this side ("C:\a\b" -> .../drive_c/a/b).
win_to_unix() {
  local path=${1#[Cc]:}
  printf '%s\n' "$WINEPREFIX/drive_c${path//\\//}"
}

# The last value the log gave for "folder NAME: value" (a folder the host reported at start).
logged_folder() {  # log file, folder name
  tr -d '\r' < "$1" | sed -n "s/^[0-9: -]*folder $2: //p" | tail -n 1
}

# The program's default install directory, read from its log: ProgramFiles + "\Velmora".
logged_default_install_dir() {  # log file
  local program_files
  program_files=$(logged_folder "$1" ProgramFiles)
  [ -n "$program_files" ] && [ "$program_files" != "(not reported)" ] || return 1
  printf '%s\n' "$program_files\\Velmora"
}

# reg.exe in the program's own view of the registry.
program_reg() { "$WINE_LOADER" reg "$@" "$WINE_REG_VIEW"; }
