#!/usr/bin/env bash
# tools/check-packages on small trees of its own: a test reading a file of a package that the list
# does not name beside it fails, and so do a stale line of the list and a read under a folder that
# many packages share; a named package, an essential one and a path outside the system's pass.
# The files read are real files of this machine, from packages every test machine has.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="$here/../check-packages"
work=$(mktemp -d /tmp/zel-check-packages.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# case <name> <expected status> <text that the output must hold> <list> <test source>
case_() {
  local name=$1 want=$2 says=$3 list=$4 source=$5 out status
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tools" "$work/tree/a/tests"
  printf '%s\n' "$list" >"$work/tree/tools/packages.txt"
  printf '%s\n' "$source" >"$work/tree/a/tests/Reader.cpp"
  out=$(ZEL_CHECK_ROOT="$work/tree" python3 "$check" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$says" <<<"$out"; then
    echo "FAILED: $name (status $status, wanted $want and \"$says\"):"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

# googletest's sources: installed for every build, and not essential.
gtest=/usr/src/googletest/CMakeLists.txt
case_ "a named package" 0 "each from an essential package" \
  "googletest a/tests/Reader.cpp" "std::ifstream f(\"$gtest\");"
case_ "a package named, but not beside the test" 1 "a/tests/Reader.cpp reads $gtest, from googletest" \
  "googletest" "std::ifstream f(\"$gtest\");"
case_ "a package not named at all" 1 "name it in tools/packages.txt" \
  "" "std::ifstream f(\"Z:\\\\usr\\\\src\\\\googletest\\\\CMakeLists.txt\");"
case_ "an essential package" 0 "1 system paths" \
  "" 'cp /usr/share/common-licenses/GPL-3 "$work"'
case_ "a file that no package ships" 1 "which no package installed here ships" \
  "" 'const char* Page = "/usr/share/doc/zel-no-such-package/index.html";'
case_ "a folder many packages share" 1 "a folder many packages share" \
  "" "ReadFile(std::string(\"Z:\\\\usr\\\\share\\\\doc\\\\\") + Name);"
case_ "a stale line" 1 "reads no file of googletest" \
  "googletest a/tests/Reader.cpp" "int Nothing = 0;"
case_ "a reader that is not a file" 1 "is not a file of the project" \
  "googletest a/tests/Gone.cpp" "int Nothing = 0;"
case_ "paths outside the system's" 0 "0 system paths" \
  "" "const char* T = \"/tmp/x\"; const char* W = \"Z:\\\\no\\\\such\\\\file\";"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed."
  exit 1
fi
echo "All cases passed."
