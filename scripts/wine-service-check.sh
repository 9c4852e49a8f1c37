#!/usr/bin/env bash
# The Windows hub as a service of wine's own service manager: installed with
# --install-service, started and stopped with sc, its BACnet/SC port open
# and its lines in its log file while it runs (a service has no console), and
# removed with --uninstall-service.
#   wine-service-check.sh <wine> <wine prefix> <bacnet-sc-hub.exe>
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1
export WINEPREFIX=$2
hub=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
name=BACnetSCHub
work=$(mktemp -d)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
cleanup() {
  "$wine" sc stop "$name" >/dev/null 2>&1 || true
  "$wine" "$hub" --uninstall-service >/dev/null 2>&1 || true
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A failure says what the service itself logged.
fail() {
  echo "wine-service-check.sh: $*" >&2
  if [ -s "$work/logs/hub.log" ]; then
    echo "wine-service-check.sh: the end of the service's log file:" >&2
    tail -n 40 "$work/logs/hub.log" >&2
  fi
  exit 1
}
# The state sc reports for the service ("RUNNING", "STOPPED"), or nothing.
state() { "$wine" sc query "$name" 2>/dev/null | tr -d '\r' | sed -n 's/^ *STATE *: *[0-9]* *//p'; }
wait_for() {
  for _ in $(seq 120); do
    [ "$(state)" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# A wine server of the prefix that is still winding down after the tests
# before can fail the next program to start: wait for it to end. Wine ends
# its services, and then its server, as soon as no other program of the
# prefix runs (a service is not one: on Windows the machine keeps running
# it), so the server this check starts stays until the check ends.
"$wineserver" -w || true
"$wineserver" -p
"$wine" wineboot >/dev/null 2>&1 || fail "wineboot failed in $WINEPREFIX"

bash scripts/make-test-certs.sh "$work/certs" >/dev/null
mkdir "$work/logs"
port=$(free_port)
http=$(free_port)
cat >"$work/hub.conf" <<CONF
sc-cert-dir = $work/certs
sc-port = $port
http-port = $http
check-for-updates = off
log-file = $work/logs/hub.log
CONF

"$wine" "$hub" --install-service --config "$work/hub.conf" >"$work/install.txt" 2>&1 ||
  fail "--install-service failed (exit $?): $(cat "$work/install.txt")"
grep -q "Installed the \"$name\" service" "$work/install.txt" || fail "no install message: $(cat "$work/install.txt")"
[ "$(state)" = "STOPPED" ] || fail "the installed service is not stopped: $(state)"
"$wine" sc start "$name" >/dev/null 2>&1 || fail "sc start failed"
wait_for RUNNING || fail "the service did not report running: $(state)"
for _ in $(seq 120); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.5
done
(exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || fail "the service does not listen on $port"
logged() { grep -q "$1" "$work/logs/hub.log" 2>/dev/null; }
for _ in $(seq 20); do
  logged "BACnet/SC: listening" && break
  sleep 0.5
done
logged "BACnet/SC: listening" || fail "the service's log file has no listening line"
"$wine" sc stop "$name" >/dev/null 2>&1 || fail "sc stop failed"
wait_for STOPPED || fail "the service did not stop: $(state)"
logged "FYI: stopped." || fail "the service's log file does not end with its stop"
"$wine" "$hub" --uninstall-service >"$work/uninstall.txt" 2>&1 || fail "--uninstall-service failed: $(cat "$work/uninstall.txt")"
[ -z "$(state)" ] || fail "the service is still there after --uninstall-service"
echo "wine-service-check.sh: installed, started, stopped and removed the $name service under wine"
