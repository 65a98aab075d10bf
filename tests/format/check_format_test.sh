#!/usr/bin/env bash
# scripts/check-format on a scratch repository: which files it checks (changed since the baseline,
# committed or not, but not deleted ones, not untouched old ones), what --fix formats, and what it
# falls back to in shallow clones without the baseline. Argument: the source folder.
set -euo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test \
    GIT_COMMITTER_EMAIL=test@example.invalid GIT_CONFIG_NOSYSTEM=1 HOME="$scratch"
good='int f()
{
    return 1;
}'
bad='int  f( ) { return 1 ; }'
commit() { git -C "$1" add -A && git -C "$1" commit -qm "$2"; }
# Runs the check in a checkout; its output goes to $scratch/out, its status to $status.
check() {
    status=0
    "$1/scripts/check-format" ${2:+"$2"} >"$scratch/out" 2>&1 || status=$?
}
reported() { grep -q "^  $1\$" "$scratch/out"; }

repo="$scratch/repo"
mkdir -p "$repo/scripts" "$repo/src"
cp "$source_dir/scripts/check-format" "$repo/scripts/"
cp "$source_dir/.clang-format" "$repo/"
git -C "$repo" init -q
echo "$bad" >"$repo/src/old_bad.cpp"
echo "$good" >"$repo/src/kept.cpp"
echo "$good" >"$repo/src/removed.h"
echo "$good" >"$repo/src/edited.h"
commit "$repo" base
printf '# the baseline\n%s\n' "$(git -C "$repo" rev-parse HEAD)" >"$repo/scripts/format-baseline"
commit "$repo" "format baseline"

# Changed since the baseline: a new good file, a badly changed one (committed), a deleted one, a
# bad edit left in the work tree, a bad untracked file and a badly formatted text that is not C++.
echo "$good" >"$repo/src/new_good.cpp"
echo "$bad" >"$repo/src/kept.cpp"
git -C "$repo" rm -q src/removed.h
commit "$repo" "changes"
echo "$bad" >"$repo/src/edited.h"
echo "$bad" >"$repo/src/draft.cpp"
echo "$bad" >"$repo/notes.txt"
check "$repo"
[ "$status" -eq 1 ] || fail "badly formatted changes passed (status $status): $(cat "$scratch/out")"
for f in src/kept.cpp src/edited.h src/draft.cpp; do reported "$f" || fail "$f not reported: $(cat "$scratch/out")"; done
for f in src/old_bad.cpp src/new_good.cpp src/removed.h notes.txt; do
    ! reported "$f" || fail "$f reported: $(cat "$scratch/out")"
done
grep -q "scripts/check-format --fix" "$scratch/out" || fail "no fixing command: $(cat "$scratch/out")"

check "$repo" --fix
[ "$status" -eq 0 ] || fail "--fix failed: $(cat "$scratch/out")"
[ "$(cat "$repo/src/kept.cpp")" = "$good" ] || fail "--fix left src/kept.cpp as $(cat "$repo/src/kept.cpp")"
[ "$(cat "$repo/src/old_bad.cpp")" = "$bad" ] || fail "--fix touched a file unchanged since the baseline"
check "$repo"
[ "$status" -eq 0 ] || fail "still failing after --fix: $(cat "$scratch/out")"

# Clones without the baseline: two commits deep, the last commit's files are checked...
commit "$repo" "formatted"
echo "$bad" >"$repo/src/earlier_bad.cpp"
commit "$repo" "earlier"
echo "$bad" >"$repo/src/last_bad.cpp"
commit "$repo" "last"
git clone -q --depth 2 "file://$repo" "$scratch/two"
check "$scratch/two"
[ "$status" -eq 1 ] && reported src/last_bad.cpp && ! reported src/earlier_bad.cpp \
    && grep -q "checking the files of the last commit" "$scratch/out" \
    || fail "two-commit clone (status $status): $(cat "$scratch/out")"
# ...and one commit deep, only what is not committed.
git clone -q --depth 1 "file://$repo" "$scratch/one"
check "$scratch/one"
[ "$status" -eq 0 ] && grep -q "uncommitted changes only" "$scratch/out" \
    || fail "one-commit clone (status $status): $(cat "$scratch/out")"
echo "$bad" >"$scratch/one/src/draft.cpp"
check "$scratch/one"
[ "$status" -eq 1 ] && reported src/draft.cpp || fail "one-commit clone with a draft (status $status): $(cat "$scratch/out")"
echo "check-format checks the changed files and formats them with --fix"
