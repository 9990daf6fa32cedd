# Sourced by scripts/test.sh: a CUPS daemon of the test run's own, started as the user who runs
# the tests, with three queues whose jobs become PDF files in a folder: "PDF" (cups-pdf's printer
# description), "Trays" (tests/data/printers/trays.ppd: margins, paper sources, duplex) and
# "Sheets" (tests/data/printers/letter-custom.ppd: Letter first, and paper of any size). It listens on a socket in its own temporary folder only, so several runs on one
# machine never meet, and it leaves the system's CUPS alone.
#
# start_test_cups exports CUPS_SERVER (the socket) and RM_TEST_PRINT_DIR (where the jobs land);
# stop_test_cups stops the daemon by its process id and removes the folder. When the daemon
# cannot start, nothing is exported and the tests that need it skip.

RM_CUPS_PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

write_test_cups_config() {
  local root=$1
  cat > "$root/etc/cupsd.conf" <<EOF
Listen $root/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat > "$root/etc/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin $root/bin
DataDir /usr/share/cups
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Printcap $root/state/printcap
EOF
}

# The system's filters and helpers, and our own backend in place of the system's backends
# (cups-pdf's own backend works only for root and writes into the home folder).
link_test_cups_programs() {
  local root=$1 d
  for d in filter daemon notifier cgi-bin driver monitor; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$root/bin/$d"
  done
  mkdir -p "$root/bin/backend"
  cp scripts/cups-pdfdir-backend "$root/bin/backend/pdfdir"
  # Owner-only: a daemon run by root then runs it as root, like the system's own backends.
  chmod 700 "$root/bin/backend/pdfdir"
}

add_test_cups_queues() {
  local root=$1
  CUPS_SERVER="$root/cups.sock" lpadmin -p PDF -E -v "pdfdir:$root/out" -P "$RM_CUPS_PPD" &&
    CUPS_SERVER="$root/cups.sock" lpadmin -p Trays -E -v "pdfdir:$root/out" -P tests/data/printers/trays.ppd \
      -L "3F" -D "Tray printer of the tests" &&
    CUPS_SERVER="$root/cups.sock" lpadmin -p Sheets -E -v "pdfdir:$root/out" -P tests/data/printers/letter-custom.ppd
}

start_test_cups() {
  if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || [ ! -f "$RM_CUPS_PPD" ]; then
    echo "test-cups: cupsd, lpadmin or $RM_CUPS_PPD missing; the printer tests skip" >&2
    return 0
  fi
  RM_CUPS_ROOT=$(mktemp -d /tmp/rm-cups.XXXXXX)
  # Filters run as the daemon's user "lp" when root starts it: they must reach the spool.
  chmod 755 "$RM_CUPS_ROOT"
  mkdir -p "$RM_CUPS_ROOT"/{etc/ppd,spool/tmp,cache,state,log,bin,out}
  write_test_cups_config "$RM_CUPS_ROOT"
  link_test_cups_programs "$RM_CUPS_ROOT"
  cupsd -f -c "$RM_CUPS_ROOT/etc/cupsd.conf" -s "$RM_CUPS_ROOT/etc/cups-files.conf" \
    >"$RM_CUPS_ROOT/log/stdout" 2>&1 &
  RM_CUPS_PID=$!
  local i
  for i in $(seq 200); do
    [ -S "$RM_CUPS_ROOT/cups.sock" ] && break
    kill -0 "$RM_CUPS_PID" 2>/dev/null || break
    sleep 0.02
  done
  if [ ! -S "$RM_CUPS_ROOT/cups.sock" ] || ! add_test_cups_queues "$RM_CUPS_ROOT" 2>>"$RM_CUPS_ROOT/log/stdout"; then
    echo "test-cups: the test CUPS daemon did not start; the printer tests skip" >&2
    cat "$RM_CUPS_ROOT/log/stdout" "$RM_CUPS_ROOT/log/error_log" 2>/dev/null | tail -5 >&2
    stop_test_cups
    return 0
  fi
  export CUPS_SERVER="$RM_CUPS_ROOT/cups.sock"
  export RM_TEST_PRINT_DIR="$RM_CUPS_ROOT/out"
  echo "test-cups: CUPS daemon $RM_CUPS_PID with the queues PDF, Trays and Sheets at $CUPS_SERVER"
}

stop_test_cups() {
  if [ -n "${RM_CUPS_PID:-}" ]; then
    kill "$RM_CUPS_PID" 2>/dev/null || true
    wait "$RM_CUPS_PID" 2>/dev/null || true
    RM_CUPS_PID=
  fi
  if [ -n "${RM_CUPS_ROOT:-}" ]; then
    rm -rf "$RM_CUPS_ROOT"
    RM_CUPS_ROOT=
  fi
  unset CUPS_SERVER RM_TEST_PRINT_DIR
}
