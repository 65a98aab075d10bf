#!/usr/bin/env bash
# Each source folder includes only the folders it may use (the README's table under Layout), all
# of them below it. The build enforces the same: each folder is a library linked only to these
# (src/CMakeLists.txt), and a folder's headers are reachable only through its library. This check
# stays as the table a reader can look up, and names the file and line.
set -euo pipefail
src="$1/src"
declare -A may=(
  [text]=""
  [catalogue]=""
  [db]=""
  [config]="db text"
  [time]="db"
  [demo]="db"
  [resources]="catalogue"
  [kit]="db resources"
  [clock]="kit db text time"
  [keypad]="kit db text"
  [lookup]="kit db keypad text"
  [registration]="kit db keypad text lookup catalogue"
  [merge]="kit db keypad text lookup registration"
  [signin]="kit db text clock registration merge"
  [wire]=""
  [app]="kit db config resources catalogue clock keypad lookup registration merge signin"
)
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
    echo "src/$relative:$line: $name may not use $used"
    failed=1
  done < <(grep -nE '^#include "[a-z]+/' "$folder"*.cpp "$folder"*.h 2>/dev/null || true)
done
[[ $failed -eq 0 ]] && echo "every folder uses only what it may"
exit $failed
