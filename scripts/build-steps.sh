# Sourced by scripts/test.sh and scripts/run.sh: configuring and building a preset with its
# output kept in a log, showing the build's progress meanwhile.

# Copies a build's output (on stdin) to LOG and, at most every 30 s, prints how far it has come
# from ninja's "[n/N]" lines, so that a long build is never silent.
show_build_progress() {
  local label=$1 log=$2 line last=$SECONDS
  : >"$log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && ((SECONDS - last >= 30)); then
      echo "  $label: step ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]}"
      last=$SECONDS
    fi
  done
}

# Configures and builds a preset: configure PRESET CONFIGURE_LOG [cmake args], then
# build_preset PRESET BUILD_LOG JOBS [cmake --build args]. Each returns cmake's status; the
# output is in the log.
configure_preset() {
  local preset=$1 log=$2
  shift 2
  cmake --preset "$preset" "$@" >"$log" 2>&1
}
build_preset() {
  local preset=$1 log=$2 jobs=$3
  shift 3
  cmake --build --preset "$preset" -j "$jobs" "$@" 2>&1 | show_build_progress "$preset" "$log"
  return "${PIPESTATUS[0]}"
}
