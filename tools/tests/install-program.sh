#!/usr/bin/env bash
# The program folder as tools/run installs it: the program and the engine without their debug
# sections, each with its debug file beside it that its debug link names; the other files as built;
# and a program file that cannot be stripped stops the install with a word, installing nothing of it.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
work=$(mktemp -d /tmp/zel-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
build="$work/x86_64"
mkdir -p "$build/bin"
cat >"$work/main.cpp" <<'SRC'
int twice(int x) { return 2 * x; }
int main(int argc, char**) { return twice(argc); }
SRC
x86_64-w64-mingw32-g++-posix -g -O0 -o "$build/bin/zel.exe" "$work/main.cpp" &&
  x86_64-w64-mingw32-g++-posix -g -O0 -shared -o "$build/bin/zelvalidatorliteV30.dll" "$work/main.cpp" ||
  { echo "the small programs did not build"; exit 1; }
printf 'configuration\n' >"$build/bin/orvalenlite30.cfg"
# The registry values are not what this checks.
ZEL_WINE=true
export WINEPREFIX="$work/prefix"
sections() { x86_64-w64-mingw32-objdump -h "$1" | awk '{ print $2 }'; }
fail=0
zel_install_program "$build" || { echo "the install failed"; exit 1; }
for f in zel.exe zelvalidatorliteV30.dll; do
  installed="$ZEL_PROGRAM_DIR/$f"
  sections "$build/bin/$f" | grep -q '^\.debug_info$' || { echo "$f was built without debug sections"; fail=1; }
  if sections "$installed" | grep -q '^\.debug_'; then echo "$f is installed with debug sections"; fail=1; fi
  sections "$installed" | grep -q '^\.gnu_debuglink$' || { echo "$f is installed without its debug link"; fail=1; }
  x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/link" "$installed" 2>/dev/null &&
    grep -qa "^$f.debug" "$work/link" || { echo "$f does not name $f.debug"; fail=1; }
  sections "$installed.debug" | grep -q '^\.debug_info$' || { echo "$f.debug does not hold the debug sections"; fail=1; }
  [ "$(stat -c %s "$installed")" -lt "$(stat -c %s "$build/bin/$f")" ] || { echo "$f is no smaller"; fail=1; }
done
cmp -s "$build/bin/orvalenlite30.cfg" "$ZEL_PROGRAM_DIR/orvalenlite30.cfg" || { echo "the configuration changed"; fail=1; }
[ ! -e "$ZEL_PROGRAM_DIR/orvalenlite30.cfg.debug" ] || { echo "a data file got a debug file"; fail=1; }

# A program file that is not one: the install says so and stops; nothing of it is installed.
export WINEPREFIX="$work/prefix2"
printf 'not a program' >"$build/bin/zel.exe"
if zel_install_program "$build" 2>"$work/said"; then
  echo "a file that cannot be stripped was installed"
  fail=1
fi
grep -q "Could not strip" "$work/said" || { echo "the install said nothing of it"; cat "$work/said"; fail=1; }
[ ! -e "$WINEPREFIX/drive_c/Program Files/ZEL/zel.exe" ] || { echo "zel.exe was installed all the same"; fail=1; }
ls "$build/installed" 2>/dev/null | grep -q '\.part$' && { echo "a part-made file was left"; fail=1; }
[ "$fail" = 0 ] && echo "the program is installed without its debug sections, and they stand beside it"
exit "$fail"
