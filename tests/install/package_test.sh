#!/usr/bin/env bash
# The Debian package as a mill receives it: what it holds and with which modes, the dependencies
# it declares, and the station it installs, unpacked into a scratch root, set up with the
# packaged tools and started offscreen. Argument: the build folder.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
station=""
keeper=""
cleanup() {
    [ -n "$keeper" ] && kill "$keeper" 2>/dev/null
    [ -n "$station" ] && kill "$station" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
deb="$(ls "$scratch"/package/*.deb)"

# Linked libraries through dpkg-shlibdeps, and what is loaded only at run time.
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-odbc libqt6sql6-sqlite libodbcinst2 unixodbc odbcinst \
    tdsodbc fonts-noto-cjk x11-xserver-utils libqt6charts6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# apt takes the file as it is meant to be installed, `apt install ./roll-station_….deb`
# (simulated: nothing is installed on this machine).
apt-get -s install "$deb" >"$scratch/apt.log" 2>&1 && grep -q "^Inst roll-station " "$scratch/apt.log" \
    || { cat "$scratch/apt.log"; fail "apt would not install the package"; }

contents="$(dpkg-deb -c "$deb" | awk '{print $1, $6}')"
for entry in \
    "-rwxr-xr-x ./opt/roll-station/bin/roll-station" \
    "-rwxr-xr-x ./opt/roll-station/bin/station-config" \
    "-rwxr-xr-x ./opt/roll-station/bin/station-demo-db" \
    "-rwxr-xr-x ./opt/roll-station/bin/station-report" \
    "-rwxr-xr-x ./opt/roll-station/bin/roll-station-kiosk" \
    "drwxr-xr-x ./opt/roll-station/etc/" \
    "-rw-r--r-- ./etc/xdg/autostart/roll-station.desktop"; do
    grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks \"$entry\":"$'\n'"$contents"
done
# Test programs and a site configuration (it holds a password) stay out of the package.
if grep -Eq "station-scenario|_test|AGFDXQ_QQDU|demo\.db" <<<"$contents"; then
    fail "the package holds test programs or site data:"$'\n'"$contents"
fi

dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/roll-station.desktop \
    || fail "the autostart entry is not a conffile"

# `cmake --install` lays out the same: bin/ and etc/ under its prefix, the entry naming that prefix.
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /srv/station >"$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log"; fail "cmake --install"; }
for path in bin/roll-station bin/station-config bin/roll-station-kiosk etc; do
    [ -e "$scratch/destdir/srv/station/$path" ] || fail "cmake --install left out $path"
done
grep -qx "Exec=/srv/station/bin/roll-station-kiosk" "$scratch/destdir/etc/xdg/autostart/roll-station.desktop" \
    || fail "installed autostart entry: $(cat "$scratch/destdir/etc/xdg/autostart/roll-station.desktop")"

root="$scratch/root"
dpkg -x "$deb" "$root"
desktop="$root/etc/xdg/autostart/roll-station.desktop"
grep -qx "Exec=/opt/roll-station/bin/roll-station-kiosk" "$desktop" || fail "autostart entry: $(cat "$desktop")"
grep -qx "Type=Application" "$desktop" || fail "autostart entry without Type"

bin="$root/opt/roll-station/bin"
etc="$root/opt/roll-station/etc"
"$bin/station-demo-db" "$etc/demo.db" >/dev/null
"$bin/station-config" write "$etc/AGFDXQ_QQDU.DAT" sqlite "" "" demo.db >/dev/null
[ "$(stat -c %a "$etc/AGFDXQ_QQDU.DAT")" = 600 ] || fail "site configuration mode $(stat -c %a "$etc/AGFDXQ_QQDU.DAT")"
"$bin/station-config" check "$etc/AGFDXQ_QQDU.DAT" >"$scratch/check.log" || { cat "$scratch/check.log"; fail "check"; }
# The installed report tool draws its charts without a display.
env -u DISPLAY -u QT_QPA_PLATFORM "$bin/station-report" "$etc/AGFDXQ_QQDU.DAT" --shift all --html "$scratch/report.html" \
    >"$scratch/report.log" 2>&1 || { cat "$scratch/report.log"; fail "station-report"; }

# The installed station finds its system folder beside its bin/ and, once its start-up has read
# the site configuration and connected, registers the data source for the mill's other programs.
mkdir -p "$scratch/odbc"
# Started as from a shell that allows core files: the station, which holds the password, turns
# them off for itself.
(
    ulimit -c unlimited 2>/dev/null || ulimit -c 1024
    exec env QT_QPA_PLATFORM=offscreen ODBCSYSINI="$scratch/odbc" FREETDSCONF="$scratch/odbc/freetds.conf" \
        "$bin/roll-station" >"$scratch/station.log" 2>&1
) &
station=$!
# The file is written key by key, each time anew: read it whole and wait for the last key.
registered=""
for _ in $(seq 1 200); do
    ini="$(cat "$scratch/odbc/odbc.ini" 2>/dev/null || true)"
    if grep -q "^\[AGFDXQ_QQDU\]" <<<"$ini" && grep -q "^Database *= *demo.db" <<<"$ini" \
        && grep -q "^TDS_Version *= *7.0" <<<"$ini"; then
        registered=yes
        break
    fi
    kill -0 "$station" 2>/dev/null || { cat "$scratch/station.log"; fail "the installed station ended at start-up"; }
    sleep 0.1
done
[ -n "$registered" ] || { cat "$scratch/station.log"; fail "the installed station did not start within 20 s"; }
kill -0 "$station" 2>/dev/null || fail "the installed station did not keep running"
grep -Eq "^Max core file size +0 +0 " "/proc/$station/limits" \
    || fail "the station may write a core file: $(grep core "/proc/$station/limits")"
# Not dumpable: its /proc entries then belong to root, whoever runs it.
if [ "$(id -u)" -ne 0 ]; then
    [ "$(stat -c %u "/proc/$station/mem")" = 0 ] || fail "the station's memory is readable by its user"
fi
kill "$station"
wait "$station" 2>/dev/null || true
station=""

# The installed keeper that the autostart entry runs starts the installed station, and starts it
# again when it is killed.
stationOf() { pgrep -P "$keeper" -x roll-station || true; }
waitForStation() {  # a station of the keeper other than $1
    for _ in $(seq 1 200); do
        local pid
        pid="$(stationOf)"
        if [ -n "$pid" ] && [ "$pid" != "$1" ]; then echo "$pid"; return; fi
        sleep 0.1
    done
}
# The keeper refuses root: run by root, the test gives the station's files to nobody and runs the
# keeper as nobody, as a kiosk user.
asUser=()
mkdir -m 700 "$scratch/run"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$scratch"
    chown -R 65534:65534 "$etc" "$scratch/odbc" "$scratch/run"
    asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Without a display, so that the keeper leaves the screen settings of whoever runs the test alone.
env -u DISPLAY QT_QPA_PLATFORM=offscreen ODBCSYSINI="$scratch/odbc" FREETDSCONF="$scratch/odbc/freetds.conf" \
    XDG_RUNTIME_DIR="$scratch/run" ROLL_STATION_RESTART_PAUSE=0.2 \
    "${asUser[@]}" "$bin/roll-station-kiosk" >"$scratch/keeper.log" 2>&1 &
keeper=$!
first="$(waitForStation "")"
[ -n "$first" ] || { cat "$scratch/keeper.log"; fail "the keeper did not start the installed station"; }
kill -9 "$first"
station="$(waitForStation "$first")"
[ -n "$station" ] || { cat "$scratch/keeper.log"; fail "the keeper did not start the station again after a crash"; }
grep -q "status 137" "$scratch/keeper.log" || fail "the keeper did not report the crash: $(cat "$scratch/keeper.log")"
echo "package $(basename "$deb") holds and starts the station; its keeper restarts it"
