#!/usr/bin/env bash
# The BACnet/SC load runs in one command: builds the load generator and the
# minimal relay or the hub program (release), starts a fresh one for each
# run on a loopback port with test certificates and runs the generator's
# scenarios against it, then prints each run's machine-readable line and the
# ratios between them.
#   bench/load/run.sh [--hub] [--quick] [--hold N] [--io-threads N] [--load-threads N] [--unicast-only]
#                     [--web-load] [--slow-peer [SECONDS]]
# --hub runs against the hub program instead of the minimal relay, and once
# more while a client polls its /health and / every second; --quick skips
# the run with many held peers; --hold sets how many (10000); --io-threads
# gives the hub that many I/O threads (default: its own default);
# --load-threads gives the generator that many threads for the traffic runs
# (default 8: with 4, the generator itself was the limit of a hub with
# several I/O threads; its CPU share in each line tells whether it set the
# rate);
# --unicast-only runs the unicast run alone;
# --web-load runs, against the hub program, two devices relaying 100
# messages a second to each other, once alone and once while zyr_web_load
# polls /health and /api/status with 200 clients and posts a crowded ZIP to
# the file inspector over and over, and prints the relay's latency of both
# runs beside the web requests answered;
# --slow-peer runs, against the hub program, the slow-peer run for SECONDS
# (300): one device broadcasting 500 messages a second, every tenth a
# unicast to a second that reads promptly, while a third reads nothing and
# is replaced each time the hub closes it (zyr_sc_slow_peer).
set -euo pipefail
cd "$(dirname "$0")/../.."
quick=0
hold=10000
io_threads=()
load_threads=8
unicast_only=0
web_load=0
slow_peer=0
target=relay
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --hub) target=hub ;;
    --hold) hold="$2"; shift ;;
    --io-threads) io_threads=(--sc-io-threads "$2"); shift ;;
    --load-threads) load_threads="$2"; shift ;;
    --unicast-only) unicast_only=1 ;;
    --web-load) web_load=1; target=hub ;;
    --slow-peer)
      slow_peer=300; target=hub
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then slow_peer="$2"; shift; fi ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
build=build/release
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset release -DBUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target zyr_sc_load zyr_sc_relay zyr_web_load zyr_sc_slow_peer bacnet-sc-hub >/dev/null
bin="$build/bench/load"
if [ "$slow_peer" != 0 ]; then
  # It starts a hub of its own, at the hub's default settings.
  exec "$bin/zyr_sc_slow_peer" --hub "$build/hub/bacnet-sc-hub" --seconds "$slow_peer" \
    ${io_threads[1]:+--io-threads "${io_threads[1]}"}
fi
work=$(mktemp -d)
port=$(( 40000 + RANDOM % 20000 ))
uri="wss://127.0.0.1:$port/"
http=$(( port + 1 ))
relay=0
keeper=0
poller=0
web=0
if [ "$target" = hub ]; then
  bash scripts/make-test-certs.sh "$work/certs" >/dev/null
  ca="$work/certs/ca/ca-cert.pem"
  issuer_key="$work/certs/ca/ca-key.pem"
else
  ca="$work/pki/ca.pem"
  issuer_key="$work/pki/ca-key.pem"
fi
# A fresh relay or hub for each run, so that its memory figures are the run's own.
start_relay() {
  if [ "$target" = hub ]; then
    # The hub reads console keys: its standard input stays open and silent.
    rm -f "$work/stdin"; mkfifo "$work/stdin"
    sleep 100000 >"$work/stdin" &
    keeper=$!
    "$build/hub/bacnet-sc-hub" --sc-cert-dir "$work/certs" --sc-port "$port" --no-update-check --http-port "$http" \
      --sc-max-hub-connections "$hold" --sc-rate-limit 0 --sc-rate-limit-total 0 "${io_threads[@]}" \
      <"$work/stdin" >"$work/relay.log" 2>&1 &
  else
    "$bin/zyr_sc_relay" --pki "$work/pki" --uri "$uri" >"$work/relay.log" 2>&1 &
  fi
  relay=$!
  for _ in $(seq 100); do
    sleep 0.1
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
  done
  echo "the $target did not start:" >&2; cat "$work/relay.log" >&2; exit 1
}
stop_relay() {
  if [ "$poller" != 0 ]; then kill "$poller" 2>/dev/null || true; wait "$poller" 2>/dev/null || true; fi
  poller=0
  if [ "$web" != 0 ]; then kill "$web" 2>/dev/null || true; wait "$web" 2>/dev/null || true; fi
  web=0
  if [ "$relay" != 0 ]; then kill "$relay" 2>/dev/null || true; wait "$relay" 2>/dev/null || true; fi
  if [ "$keeper" != 0 ]; then kill "$keeper" 2>/dev/null || true; wait "$keeper" 2>/dev/null || true; fi
  relay=0
  keeper=0
}
trap 'stop_relay; rm -rf "$work"' EXIT
# The generator's run $1 with the options after it, against the relay or hub that runs.
generate() {
  "$bin/zyr_sc_load" --uri "$uri" --ca "$ca" --issuer-cert "$ca" --issuer-key "$issuer_key" \
    --hub-pid "$relay" --label "$target-$1" --threads "$load_threads" "${@:2}" | tee -a "$work/lines" || true
}
load() {
  start_relay
  generate "$@"
  stop_relay
}
# A person's browser on the status page and a monitor on /health: one GET of each a second.
polled_load() {
  start_relay
  (while sleep 1; do
     curl -s -o /dev/null "http://127.0.0.1:$http/health" || true
     curl -s -o /dev/null "http://127.0.0.1:$http/" || true
   done) &
  poller=$!
  generate "$@"
  stop_relay
}
# Web requests as fast as 200 clients are answered, and the file inspector on a crowded ZIP over and over.
web_loaded() {
  start_relay
  "$bin/zyr_web_load" --port "$http" --setup-key "$work/certs/setup-key.txt" --label "$target-$1" >"$work/web.out" 2>&1 &
  web=$!
  sleep 2 # the pollers are under way and the first inspection has been posted
  generate "$@"
  kill -INT "$web" 2>/dev/null || true
  wait "$web" || true
  web=0
  tee -a "$work/lines" <"$work/web.out"
  stop_relay
}
value() { grep "^SCLOAD label=$target-$1 " "$work/lines" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
web_value() { grep "^WEBLOAD label=$target-$1 " "$work/lines" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

if [ "$web_load" = 1 ]; then
  relay_100=(--mode unicast --pairs 1 --rate 100 --npdu 64 --seconds 20 --threads 2)
  load relay-100 "${relay_100[@]}"
  web_loaded relay-100-web "${relay_100[@]}"
  echo
  echo "$target: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  for run in relay-100 relay-100-web; do
    echo "$run: relay us p50 $(value "$run" p50_us), p95 $(value "$run" p95_us), p99 $(value "$run" p99_us), max $(value "$run" max_us) (target p99 < 20000); $(value "$run" delivered_per_s) msg/s, lost $(value "$run" lost), closed $(value "$run" closed)"
  done
  w=relay-100-web
  echo "web: GET /health $(web_value $w health_per_s)/s ($(web_value $w health_statuses)), GET /api/status $(web_value $w status_per_s)/s ($(web_value $w status_statuses)), no answer $(web_value $w unanswered)"
  echo "inspector: $(web_value $w inspect_answers) answers ($(web_value $w inspect_statuses)) in $(web_value $w seconds) s, p50 $(web_value $w inspect_p50_ms) ms, max $(web_value $w inspect_max_ms) ms; refused $(web_value $w inspect_refused)"
  exit 0
fi

# Devices send one TLS record per message: the unicast ratio is measured so.
load unicast --mode unicast --pairs 16 --window 32 --npdu 64
if [ "$unicast_only" = 1 ]; then
  echo "$target: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  awk -v u="$(value unicast delivered_per_s)" -v s="$(value unicast seal_open_per_s)" \
    'BEGIN { printf "unicast, a record a message / seal+open   %.4f\n", u / s }'
  echo "unicast: $(value unicast delivered_per_s) msg/s, p99 $(value unicast p99_us) us, hub CPU $(value unicast hub_cpu_pct) %, generator CPU $(value unicast load_cpu_pct) %"
  echo "unicast: lost $(value unicast lost), corrupted $(value unicast corrupted), out of order $(value unicast reordered), closed $(value unicast closed)"
  exit 0
fi
load unicast-window --mode unicast --pairs 16 --window 32 --npdu 64 --records window
if [ "$target" = hub ]; then
  polled_load unicast-polled --mode unicast --pairs 16 --window 32 --npdu 64
fi
load unicast-idle --mode unicast --pairs 16 --window 32 --npdu 64 --idle 1000
load unicast-1497 --mode unicast --pairs 16 --window 32 --npdu 1497
load broadcast --mode broadcast --receivers 100 --window 32 --npdu 64
half=$(awk -v r="$(value unicast delivered_per_s)" 'BEGIN { printf "%d", r / 2 }')
load half-rate --mode unicast --pairs 16 --window 32 --npdu 64 --rate "$half"
# Bursts: 1,024 and 2,048 messages in flight, and whole windows in one record.
load burst-32x32 --mode unicast --pairs 32 --window 32 --npdu 64 --records window
load burst-16x64 --mode unicast --pairs 16 --window 64 --npdu 64 --records window
load burst-16x128 --mode unicast --pairs 16 --window 128 --npdu 64 --records window
if [ "$quick" = 0 ]; then
  load hold --mode hold --hold "$hold" --seconds 10 --threads 8 --parallel 32
fi

echo
echo "$target: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v u="$(value unicast delivered_per_s)" -v i="$(value unicast-idle delivered_per_s)" \
    -v b="$(value broadcast delivered_per_s)" \
    -v s="$(grep -o 'seal_open_per_s=[0-9]*' "$work/lines" | cut -d= -f2 | sort -n | tail -1)" \
    -v w="$(value unicast-window delivered_per_s)" \
    -v p="$(value half-rate p99_us)" 'BEGIN {
  printf "unicast, a record a message / seal+open   %.4f (target >= 0.25; the best seal+open rate of the runs)\n", u / s
  printf "unicast, a record a window / seal+open    %.4f\n", w / s
  printf "1,000 idle peers / none                   %.3f (target >= 0.90)\n", i / u
  printf "broadcast / unicast                       %.3f (target >= 0.70)\n", b / u
  printf "p99 at half rate                          %d us (target < 2000)\n", p
}'
if [ "$target" = hub ]; then
  awk -v u="$(value unicast delivered_per_s)" -v w="$(value unicast-polled delivered_per_s)" \
    'BEGIN { printf "polled pages / none                       %.3f (target >= 0.95)\n", w / u }'
fi
for run in unicast unicast-window unicast-idle unicast-1497 broadcast half-rate burst-32x32 burst-16x64 burst-16x128; do
  echo "$run: lost $(value "$run" lost), corrupted $(value "$run" corrupted), out of order $(value "$run" reordered), closed $(value "$run" closed)"
done
if [ "$quick" = 0 ]; then
  echo "held peers: $(value hold joined) joined, $(value hold closed) closed, $(value hold hub_rss_kib_per_peer) KiB each (target <= 32)"
  echo "hub resident: $(value hold hub_rss_idle_kib) KiB idle, $(value hold hub_rss_left_kib) KiB once the held peers left"
fi
