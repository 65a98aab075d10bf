#!/usr/bin/env bash
# The kiosk keeper: starts the station only for a user who can read the site configuration,
# starts it again after every end but the exit code's (status 0), and runs once per user; it
# starts it as the kiosk (--kiosk: no pointer) and keeps the screen on with xset.
# Argument: the keeper script. A stand-in station plays back a list of ends; a stand-in xset
# writes down what it was asked.
set -euo pipefail
keeper="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$scratch/bin" "$scratch/etc"
cp "$keeper" "$scratch/bin/roll-station-kiosk"
# Each start takes the next line of ends: a status to exit with, "kill" for a crash, or
# "wait N" to stay up N seconds and then end through the exit code.
cat >"$scratch/bin/roll-station" <<'STAND_IN'
#!/usr/bin/env bash
here="$(dirname "$0")"
echo "start $*" >>"$here/starts"
end="$(sed -n "$(wc -l <"$here/starts")p" "$here/ends")"
case "$end" in
    kill) kill -9 $$ ;;
    wait*) sleep "${end#wait }"; exit 0 ;;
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
echo "kiosk keeper restarts the station until its exit code, as the kiosk, with the screen kept on"
