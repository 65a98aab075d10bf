#!/usr/bin/env bash
# The kiosk keeper: starts the station only for a user who can read the site configuration,
# never as root, starts it again after every end but the exit code's (status 0), and runs once
# per user; it starts it as the kiosk (--kiosk: no pointer) and keeps the screen on with xset.
# Ending the keeper ends its station; a station left by a keeper killed outright is waited for.
# Argument: the keeper script. A stand-in station plays back a list of ends; a stand-in xset
# writes down what it was asked.
set -euo pipefail
keeper="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

# As root: the keeper refuses root and starts nothing; the rest of the test then runs as an
# ordinary user (nobody), as the keeper does at a kiosk.
if [ "$(id -u)" -eq 0 ] && [ -z "${KIOSK_TEST_AS_USER:-}" ]; then
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/bin" "$work/etc"
    cp "$keeper" "$work/bin/roll-station-kiosk"
    printf '#!/bin/sh\necho "start $*" >>"$(dirname "$0")/starts"\n' >"$work/bin/roll-station"
    chmod +x "$work/bin/roll-station"
    touch "$work/etc/AGFDXQ_QQDU.DAT"
    status=0
    XDG_RUNTIME_DIR="$work" timeout 20 "$work/bin/roll-station-kiosk" 2>"$work/keeper.log" || status=$?
    [ "$status" -ne 0 ] || fail "the keeper run as root ended with status 0"
    grep -q "not starting the station as root" "$work/keeper.log" || fail "root is not told: $(cat "$work/keeper.log")"
    [ ! -e "$work/bin/starts" ] || fail "the keeper started the station as root"
    cp "$0" "$work/kiosk_restart_test.sh"
    chmod -R a+rX "$work"
    status=0
    KIOSK_TEST_AS_USER=1 setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash "$work/kiosk_restart_test.sh" "$work/bin/roll-station-kiosk" || status=$?
    exit "$status"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/bin" "$scratch/etc"
cp "$keeper" "$scratch/bin/roll-station-kiosk"
# Each start takes the next line of ends: a status to exit with, "kill" for a crash, or
# "wait N" to stay up N seconds and then end through the exit code. Its process id goes to pids.
cat >"$scratch/bin/roll-station" <<'STAND_IN'
#!/usr/bin/env bash
here="$(dirname "$0")"
echo "start $*" >>"$here/starts"
echo "$$" >>"$here/pids"
end="$(sed -n "$(wc -l <"$here/starts")p" "$here/ends")"
case "$end" in
    kill) kill -9 $$ ;;
    wait*) exec sleep "${end#wait }" ;;
    *) exit "$end" ;;
esac
STAND_IN
chmod +x "$scratch/bin/roll-station"
mkdir -p "$scratch/path"
cat >"$scratch/path/xset" <<'STAND_IN'
#!/bin/sh
echo "$DISPLAY $*" >>"$(dirname "$0")/asked"
exit "${XSET_STATUS:-0}"
STAND_IN
chmod +x "$scratch/path/xset"
export ROLL_STATION_RESTART_PAUSE=0.1 XDG_RUNTIME_DIR="$scratch" PATH="$scratch/path:$PATH" DISPLAY=:77
asked() { cat "$scratch/path/asked" 2>/dev/null || true; }
starts() { if [ -f "$scratch/bin/starts" ]; then wc -l <"$scratch/bin/starts"; else echo 0; fi; }
# The process id of the nth start, once it is there.
stationPid() {
    for _ in $(seq 1 200); do
        if [ "$(starts)" -ge "$1" ] && [ -n "$(sed -n "$1p" "$scratch/bin/pids" 2>/dev/null)" ]; then
            sed -n "$1p" "$scratch/bin/pids"
            return
        fi
        sleep 0.05
    done
    fail "no start number $1"
}
gone() {  # whether process $1 has ended, within 10 s
    for _ in $(seq 1 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

# No site configuration this user can read: not the station's user, nothing starts.
"$scratch/bin/roll-station-kiosk" || fail "keeper without configuration ended with $?"
[ "$(starts)" -eq 0 ] || fail "the station started for a user who cannot read the configuration"

touch "$scratch/etc/AGFDXQ_QQDU.DAT"
printf '1\nkill\n134\n0\n' >"$scratch/bin/ends"
timeout 20 "$scratch/bin/roll-station-kiosk" 2>"$scratch/keeper.log" || fail "keeper ended with $?"
[ "$(starts)" -eq 4 ] || fail "expected 4 starts (failed start, crash, abort, exit code), saw $(starts)"
grep -q "status 1;" "$scratch/keeper.log" || fail "the restart is not reported: $(cat "$scratch/keeper.log")"
# Every start as the kiosk, each after the screen was kept on for the keeper's display.
[ "$(grep -c "^start --kiosk$" "$scratch/bin/starts")" -eq 4 ] || fail "starts: $(cat "$scratch/bin/starts")"
[ "$(asked)" = "$(printf ':77 s off -dpms s noblank\n%.0s' 1 2 3 4)" ] || fail "xset was asked: $(asked)"

# Where xset fails or there is no X display, the station starts all the same.
rm "$scratch/bin/starts" "$scratch/path/asked"
printf '0\n' >"$scratch/bin/ends"
XSET_STATUS=1 timeout 20 "$scratch/bin/roll-station-kiosk" 2>"$scratch/keeper.log" || fail "keeper ended with $?"
[ "$(starts)" -eq 1 ] || fail "a failing xset kept the station from starting"
grep -q "could not keep the screen on" "$scratch/keeper.log" || fail "xset's failure is not reported"
rm "$scratch/bin/starts" "$scratch/path/asked"
env -u DISPLAY timeout 20 "$scratch/bin/roll-station-kiosk" || fail "keeper without a display ended with $?"
[ "$(starts)" -eq 1 ] || fail "the station did not start without a display"
[ -z "$(asked)" ] || fail "xset was asked without a display: $(asked)"

# A second keeper while the first one's station runs leaves at once.
rm "$scratch/bin/starts"
printf 'wait 2\n' >"$scratch/bin/ends"
"$scratch/bin/roll-station-kiosk" &
first=$!
sleep 0.5
timeout 5 "$scratch/bin/roll-station-kiosk" || fail "second keeper ended with $?"
wait "$first" || fail "first keeper ended with $?"
[ "$(starts)" -eq 1 ] || fail "a second keeper started a second station"

# Ending the keeper ends its station with it: TERM, or HUP as at the session's end.
for signal in TERM HUP; do
    rm -f "$scratch/bin/starts" "$scratch/bin/pids"
    printf 'wait 30\n' >"$scratch/bin/ends"
    "$scratch/bin/roll-station-kiosk" &
    keeperPid=$!
    station="$(stationPid 1)"
    kill -"$signal" "$keeperPid"
    gone "$keeperPid" || fail "the keeper did not end on $signal"
    wait "$keeperPid" || true
    gone "$station" || { kill "$station"; fail "the station outlived its keeper ended by $signal"; }
    [ "$(starts)" -eq 1 ] || fail "the station was started again after $signal"
done

# A keeper killed outright leaves its station running; the next keeper waits for that station
# instead of starting a second one, then starts and keeps its own.
rm -f "$scratch/bin/starts" "$scratch/bin/pids"
printf 'wait 30\n0\n' >"$scratch/bin/ends"
"$scratch/bin/roll-station-kiosk" &
keeperPid=$!
left="$(stationPid 1)"
kill -KILL "$keeperPid"
wait "$keeperPid" 2>/dev/null || true
kill -0 "$left" || fail "the station did not outlive the killed keeper"
"$scratch/bin/roll-station-kiosk" 2>"$scratch/keeper.log" &
keeperPid=$!
for _ in $(seq 1 200); do
    grep -q "waiting for it to end" "$scratch/keeper.log" && break
    sleep 0.05
done
grep -q "waiting for it to end" "$scratch/keeper.log" || { kill "$left" "$keeperPid"; fail "the next keeper did not wait: $(cat "$scratch/keeper.log"), $(starts) starts"; }
[ "$(starts)" -eq 1 ] || fail "a second station started beside the one left running"
kill "$left"
stationPid 2 >/dev/null
wait "$keeperPid" || fail "the keeper ended with $? after its own station's exit code"

# Without XDG_RUNTIME_DIR the locks lie in a folder of the user's own under TMPDIR, made for it;
# in its place a link, or a folder others may write, keeps the keeper from starting anything.
rm -f "$scratch/bin/starts"
printf '0\n0\n' >"$scratch/bin/ends"
mkdir "$scratch/tmp"
folder="$scratch/tmp/roll-station-kiosk-$(id -u)"
env -u XDG_RUNTIME_DIR TMPDIR="$scratch/tmp" timeout 20 "$scratch/bin/roll-station-kiosk" \
    || fail "keeper without XDG_RUNTIME_DIR ended with $?"
[ "$(starts)" -eq 1 ] || fail "the station did not start without XDG_RUNTIME_DIR"
[ "$(stat -c '%a %u' "$folder")" = "700 $(id -u)" ] || fail "lock folder: $(stat -c '%a %u' "$folder")"
for unsafe in open link; do
    rm -rf "$folder"
    if [ "$unsafe" = open ]; then mkdir -m 777 "$folder"; else ln -s "$scratch" "$folder"; fi
    status=0
    env -u XDG_RUNTIME_DIR TMPDIR="$scratch/tmp" timeout 20 "$scratch/bin/roll-station-kiosk" \
        2>"$scratch/keeper.log" || status=$?
    [ "$status" -ne 0 ] || fail "the keeper took its lock in a $unsafe folder"
    grep -q "not a folder of this user's alone" "$scratch/keeper.log" || fail "not told: $(cat "$scratch/keeper.log")"
    [ "$(starts)" -eq 1 ] || fail "the station started with its lock in a $unsafe folder"
done
echo "kiosk keeper restarts the station until its exit code, as the kiosk, with the screen kept on, never as root,"
echo "and ends it with itself"
