#!/usr/bin/env bash
# code-page-locale.sh DIR: compiles the locales of the tests that run on a system whose ANSI code
# page is 1251 (zel_add_code_page_test) into DIR, from the sources the locales package ships: the
# system's locale ru_RU.UTF-8 (code page 1251) and the user's en_US.UTF-8, which keeps the user's
# settings of the shared Wine prefix as the other tests have them. When they cannot be made,
# DIR.refused says why and those tests skip with that reason.
set -u
dir=$1
rm -f "$dir.refused"
mkdir -p "$dir"
for locale in ru_RU en_US; do
  [ -f "$dir/$locale.UTF-8/LC_CTYPE" ] && continue
  if ! out=$(localedef -i /usr/share/i18n/locales/$locale -f UTF-8 "$dir/$locale.UTF-8" 2>&1) ||
     [ ! -f "$dir/$locale.UTF-8/LC_CTYPE" ]; then
    echo "the locale $locale.UTF-8 could not be made in $dir: ${out:-no reason given}" | tee "$dir.refused"
    exit 0
  fi
done
exit 0
