#!/usr/bin/env bash
# Starts and stops a local IPP test printer (ippeveprinter) for tests and demos.
#
#   test-printer.sh start PROFILE   start a printer with the attribute file PROFILE
#                                   (a path, or a name in tests/fixtures/printers
#                                   with or without ".conf"); prints one line
#                                   "URI PID" once the printer answers
#   test-printer.sh start PROFILE OWNER_PID
#                                   the same, and the printer is also stopped
#                                   when the process OWNER_PID ends (a test
#                                   program that crashed still stops its printer)
#   test-printer.sh start PROFILE OWNER_PID SPOOL_DIR
#                                   the same, and the printer keeps the documents
#                                   of its jobs in SPOOL_DIR (-k -d)
#   test-printer.sh start PROFILE OWNER_PID SPOOL_DIR instant
#                                   the same, and each job is done as soon as its
#                                   document is in (no simulated printing time,
#                                   which is 5 to 15 s a job otherwise)
#   test-printer.sh start PROFILE OWNER_PID SPOOL_DIR WORD[,WORD...]
#                                   the same with more of these words: instant
#                                   (as above), verbose (the log, the file
#                                   ${TMPDIR:-/tmp}/lumetra-test-PORT.log, shows
#                                   every request's attributes), auth (job
#                                   operations ask for HTTP Basic credentials,
#                                   checked through PAM's "cups" service)
#   test-printer.sh stop PID        stop the printer started with that PID
#
# The printer listens on a free port and is reached over loopback; it does not
# announce itself (-r off). ippeveprinter needs a D-Bus system bus: one is
# started when /run/dbus/system_bus_socket is missing.
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PROFILE_DIR="$SCRIPT_DIR/../tests/fixtures/printers"
START_TRIES=5
READY_WAIT_TENTHS=100   # 10 s for the printer to answer

die() { echo "test-printer: $*" >&2; exit 1; }

bus_answers() {
  dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1
}

ensure_system_bus() {
  if [ -S /run/dbus/system_bus_socket ] && bus_answers; then
    return 0
  fi
  # Test programs start printers in parallel: only one of them may check and
  # start the bus at a time, or one removes the socket that another's new bus
  # has just made, leaving a bus that nobody can reach.
  {
    flock -w 60 8 || die "waited 60 s for another start of the D-Bus system bus"
    start_system_bus
  } 8>/tmp/lumetra-test-printer-dbus.lock
}

# Closes every descriptor above standard error in the current (sub)shell.
close_inherited_descriptors() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd="${fd##*/}"
    [[ "$fd" =~ ^[0-9]+$ ]] && [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null || true
  done
}

start_system_bus() {
  if [ -S /run/dbus/system_bus_socket ] && bus_answers; then
    return 0
  fi
  # A bus whose process still runs is left alone while its socket is there (it
  # may only be slow to answer); one that lost its socket can never be reached
  # and is replaced. A socket or pid file left behind by a bus that is gone
  # keeps a new one from starting.
  local pid=""
  [ -r /run/dbus/pid ] && pid="$(cat /run/dbus/pid 2>/dev/null || true)"
  if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
    [ -S /run/dbus/system_bus_socket ] && return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 30); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f /run/dbus/system_bus_socket /run/dbus/pid 2>/dev/null || true
  mkdir -p /run/dbus 2>/dev/null || true
  # The bus outlives this script: it must not keep the lock (descriptor 8) or
  # any other descriptor this script was given, or every later start waits on
  # the lock for ever and a reader of our output never sees its end.
  if ! (close_inherited_descriptors; exec dbus-daemon --system --fork) </dev/null >/dev/null 2>&1; then
    echo "test-printer: could not start a D-Bus system bus (ippeveprinter may fail)" >&2
  fi
  for _ in $(seq 1 30); do
    [ -S /run/dbus/system_bus_socket ] && return 0
    sleep 0.1
  done
}

# A port that is free at this moment: bind port 0 on loopback, read the port the
# kernel gave, close. Another process may take it before ippeveprinter does;
# start retries with a new port in that case.
free_port() {
  perl -MIO::Socket::INET -e '
    my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0, Proto => "tcp")
      or die "no free port: $!\n";
    print $s->sockport, "\n";'
}

# The attribute file the printer is started with. ippeveprinter -a offers only
# application/octet-stream, image/pwg-raster and image/urf whatever the file
# says; a real printer's own list is kept on a commented
# "# ATTR mimeMediaType document-format-supported ..." line. Appended to a copy
# as an active line, ippeveprinter sends the attribute twice (its own value
# first) and accepts jobs in the printer's real formats, so the printer is
# served as it is. A file without such a line is served as it is.
served_attributes() {
  local conf="$1" copy="$2" line
  line="$(grep -m1 '^# ATTR mimeMediaType document-format-supported ' "$conf" || true)"
  if [ -z "$line" ]; then
    echo "$conf"
    return 0
  fi
  { cat "$conf"; echo; echo "${line#\# }"; } >"$copy"
  echo "$copy"
}

resolve_profile() {
  local profile="$1"
  if [ -f "$profile" ]; then
    echo "$(cd "$(dirname "$profile")" && pwd)/$(basename "$profile")"
  elif [ -f "$PROFILE_DIR/$profile" ]; then
    echo "$PROFILE_DIR/$profile"
  elif [ -f "$PROFILE_DIR/$profile.conf" ]; then
    echo "$PROFILE_DIR/$profile.conf"
  else
    die "no printer profile \"$profile\""
  fi
}

answers() {
  local port="$1"
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

# Whether process PID itself listens on PORT. Two starts at the same moment can
# be given the same free port: the one whose printer bound it first answers on
# it, and the other's answer check would then take that printer for its own.
listens_on() {
  local pid="$1" port="$2" inode
  for inode in $(awk -v port=":$(printf '%04X' "$port")" \
                   'substr($2, length($2) - 4) == port && $4 == "0A" {print $10}' \
                   /proc/net/tcp /proc/net/tcp6 2>/dev/null); do
    if find "/proc/$pid/fd" -maxdepth 1 -lname "socket:\[$inode\]" 2>/dev/null | grep -q .; then
      return 0
    fi
  done
  return 1
}

start() {
  local conf owner="${2:-}" spool="${3:-}" speed="${4:-}"
  conf="$(resolve_profile "$1")"
  local -a options=()
  if [ -n "$spool" ]; then
    [ -d "$spool" ] || die "no spool folder \"$spool\""
    options+=(-k -d "$spool")
  fi
  local word
  for word in ${speed//,/ }; do
    case "$word" in
      instant) options+=(-c "$(type -P true)") ;;
      verbose) options+=(-vvv) ;;
      auth) options+=(-A) ;;
      *) die "unknown printer option \"$word\" (instant, verbose, auth)" ;;
    esac
  done
  if [ -n "$owner" ] && ! [[ "$owner" =~ ^[0-9]+$ ]]; then
    die "not a process id: $owner"
  fi
  command -v ippeveprinter >/dev/null || die "ippeveprinter is not installed (package cups-ipp-utils)"
  ensure_system_bus

  local try port pid log name served
  for try in $(seq 1 "$START_TRIES"); do
    port="$(free_port)"
    name="lumetra-test-$port"
    log="${TMPDIR:-/tmp}/$name.log"
    served="$(served_attributes "$conf" "${TMPDIR:-/tmp}/$name.conf")"
    (close_inherited_descriptors; exec setsid ippeveprinter -r off -n localhost -p "$port" -a "$served" ${options[@]+"${options[@]}"} "$name") </dev/null >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 "$READY_WAIT_TENTHS"); do
      if ! kill -0 "$pid" 2>/dev/null; then
        break   # exited: port taken or bad profile; try again
      fi
      if answers "$port" && listens_on "$pid" "$port"; then
        if [ -n "$owner" ]; then
          (close_inherited_descriptors; exec setsid "$SCRIPT_DIR/test-printer.sh" watch "$owner" "$pid") </dev/null >/dev/null 2>&1 &
        fi
        echo "ipp://127.0.0.1:$port/ipp/print $pid"
        return 0
      fi
      sleep 0.1
    done
    stop_pid "$pid" || true
    rm -f -- "${TMPDIR:-/tmp}/$name.conf"
    echo "test-printer: attempt $try on port $port failed; ippeveprinter said:" >&2
    tail -n 5 "$log" >&2 || true
  done
  die "ippeveprinter did not start with $conf"
}

stop_pid() {
  local pid="$1"
  [[ "$pid" =~ ^[0-9]+$ ]] || die "not a process id: $pid"
  [ -r "/proc/$pid/comm" ] || return 0   # already gone
  # Only ever stop a test printer, whatever number we were given.
  [ "$(cat "/proc/$pid/comm")" = "ippeveprinter" ] || die "process $pid is not ippeveprinter"
  # The printer's log goes with it: it is its standard output, a file we made.
  local log
  log="$(readlink "/proc/$pid/fd/1" 2>/dev/null)" || log=""
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 60); do
    running "$pid" || break
    sleep 0.05
  done
  if running "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  case "$log" in
    "${TMPDIR:-/tmp}"/lumetra-test-*.log) rm -f -- "$log" "${log%.log}.conf" ;;
  esac
}

# True while the process exists and has not exited (an exited process whose
# parent has not collected it yet counts as stopped).
running() {
  local state
  state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != "Z" ]
}

# Waits while both the owner and the printer run; stops the printer when the
# owner has gone first.
watch_owner() {
  while running "$1" && running "$2"; do
    sleep 1
  done
  if running "$2"; then
    stop_pid "$2"
  fi
}

case "${1:-}" in
  start) [ $# -ge 2 ] && [ $# -le 5 ] || die "usage: $0 start PROFILE [OWNER_PID [SPOOL_DIR [WORD[,WORD...]]]]"
         start "$2" "${3:-}" "${4:-}" "${5:-}" ;;
  watch) [ $# -eq 3 ] || die "usage: $0 watch OWNER_PID PID"; watch_owner "$2" "$3" ;;
  stop)  [ $# -eq 2 ] || die "usage: $0 stop PID"; stop_pid "$2" ;;
  *)     die "usage: $0 start PROFILE [OWNER_PID [SPOOL_DIR [instant]]] | stop PID" ;;
esac
