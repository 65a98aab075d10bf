#!/usr/bin/env bash
# Each source folder includes only the folders it may use (the README's table under Layout).
# A new include of a higher folder fails here, with the file and the line.
set -euo pipefail
src="$1/src"
declare -A may=(
  [text]=""
  [db]=""
  [config]="db text"
  [demo]="db"
  [app]="db config resources"
  [clock]="app db text"
  [keypad]="app db text"
  [lookup]="app db keypad text"
  [registration]="app db keypad text lookup"
  [merge]="app db keypad text lookup registration"
  [signin]="app db text clock registration merge"
  [resources]="registration"
  [wire]=""
)
# The window owns every subsystem (it makes them and hands them the controls), and builds the
# registration panels' rows from the defect catalogue; its shared variables hold the keypad's
# target and the sign-in.
owner_files="app/frmfac.cpp app/station.cpp app/build_registration_panels.cpp app/window_state.h"
failed=0
for folder in "$src"/*/; do
  name=$(basename "$folder")
  if [[ -z ${may[$name]+set} ]]; then
    echo "src/$name: a folder the table does not name"; failed=1; continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    used=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$rest")
    relative=${file#"$src"/}
    [[ $used == "$name" ]] && continue
    [[ " ${may[$name]} " == *" $used "* ]] && continue
    [[ " $owner_files " == *" $relative "* ]] && continue
    echo "src/$relative:$line: $name may not use $used"
    failed=1
  done < <(grep -nE '^#include "[a-z]+/' "$folder"*.cpp "$folder"*.h 2>/dev/null || true)
done
[[ $failed -eq 0 ]] && echo "every folder uses only what it may"
exit $failed
