# Shared by bench/run-validate (the engine under the emulator) and bench/run-validate-native (the
# engine built natively): the pages both measure, and the side-by-side run against Tidy. Source it;
# it defines functions and the list of packages only.

# Real documentation pages of four kinds, fixed by name: package, folder, number of pages (the
# first in name order). Sphinx pages of middle size; large reference pages; many small pages
# generated from DocBook; API pages generated from C++ headers (tables of members, source listings).
ZEL_VALIDATE_PACKAGES="
cmake-doc /usr/share/doc/cmake-doc/html 400
python3.11-doc /usr/share/doc/python3.11/html/library 100
postgresql-doc-15 /usr/share/doc/postgresql-doc-15/html 600
libstdc++-12-doc /usr/share/doc/libstdc++-12-doc/libstdc++/user 200
"
ZEL_VALIDATE_ONELINE_KB="64 256 1024 2048"

# Installs Tidy, bc, the documentation packages and the packages named (in one round) when they
# are missing.
zel_validate_install() {
  zel_install_missing tidy bc $(echo "$ZEL_VALIDATE_PACKAGES" | awk 'NF { print $1 }') "$@"
}

# zel_validate_lists <work folder>: pages.txt for the engine (a "# package" line before each
# package's pages) and pages-<package>.txt for Tidy.
zel_validate_lists() {
  local work=$1 name dir count
  : >"$work/pages.txt"
  while read -r name dir count; do
    [ -n "$name" ] || continue
    find -L "$dir" -name '*.html' -type f | LC_ALL=C sort | head -n "$count" >"$work/pages-$name.txt"
    echo "# $name" >>"$work/pages.txt"
    cat "$work/pages-$name.txt" >>"$work/pages.txt"
  done <<<"$ZEL_VALIDATE_PACKAGES"
}

# zel_validate_dense_page <file>: 16 MB of dense valid markup, six tags a line, as a large page
# of a generator looks.
zel_validate_dense_page() {
  python3 - "$1" <<'PY'
import os, sys
size = 16 << 20
head = (b'<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">\n'
        b'<html><head><title>Dense</title></head><body>\n')
tail = b'</body></html>\n'
parts, total, i = [head], len(head) + len(tail), 0
while True:
    i += 1
    line = (b'<p class="c" id="p%d">Paragraph %d of the dense page, <a href="#p%d">a link</a> and '
            b'<em>a stress</em> in it.</p> <div><span>A span of words <b>in bold</b> here.</span></div>\n'
            % (i, i, i))
    if total + len(line) > size:
        break
    parts.append(line)
    total += len(line)
with open(sys.argv[1] + '.part', 'wb') as f:
    f.write(b''.join(parts) + tail)
os.rename(sys.argv[1] + '.part', sys.argv[1])
PY
}

zel_validate_now() { date +%s.%N; }

# Seconds Tidy takes as a checker (errors and warnings only) over the files listed, many files per
# process, so that its start-up is paid about once, as the engine's is. Its time runs from its
# process's start to its end: its reads are in it, as the engine's reads of the pages are in the
# engine's; each side's start is shown apart (zel_validate_tidy_start, the engine's "start:" line).
zel_validate_tidy_time() {
  local s e
  s=$(zel_validate_now)
  xargs -a "$1" -d '\n' tidy -q -e >/dev/null 2>&1 || true
  e=$(zel_validate_now)
  echo "$e - $s" | bc -l
}

# The best of five runs of Tidy on an empty page: what its start costs each process.
zel_validate_tidy_start() {
  : >"$1/empty.html"
  echo "$1/empty.html" >"$1/empty.txt"
  for _ in 1 2 3 4 5; do zel_validate_tidy_time "$1/empty.txt"; done | sort -g | head -n 1
}

# The best of five runs of a command, each timed around its whole process from outside as Tidy's
# are: the engine's process on an empty page (ZEL_VALIDATE_ENGINE_EMPTY names the command).
zel_validate_process_start() {
  local s e
  for _ in 1 2 3 4 5; do
    s=$(zel_validate_now)
    "$@" >/dev/null 2>&1 </dev/null || return 1
    e=$(zel_validate_now)
    echo "$e - $s" | bc -l
  done | sort -g | head -n 1
}

# zel_validate_compare <work folder> <rounds> <engine command...>: runs the engine command (which
# prints validate_bench's lines, with the one-line pages written into the work folder) and Tidy on
# the same pages, both sides interleaved round after round, and prints the best of the rounds per
# package, overall (total bytes over total time on each side), for the one-line pages and, when
# ZEL_VALIDATE_LARGE_PAGE names it, for the large page that the engine read from its file.
zel_validate_compare() {
  local work=$1 rounds=$2
  shift 2
  local round name dir count kb f t bytes
  : >"$work/measured.txt"
  for round in $(seq 1 "$rounds"); do
    "$@" | tr -d '\r' | tee "$work/engine-$round.txt" | sed "s/^/round $round: /" >&2
    while read -r name dir count; do
      [ -n "$name" ] || continue
      bytes=$(xargs -a "$work/pages-$name.txt" -d '\n' cat | wc -c)
      t=$(sed -n "s/^group $name pages [0-9]* ([0-9.]* MB): \([0-9.]*\) s,.*/\1/p" "$work/engine-$round.txt")
      echo "$name zel $bytes $t" >>"$work/measured.txt"
      # The same pages with every result read, as the editor reads them at F6.
      t=$(sed -n "s/^group $name pages, results read [0-9]* ([0-9.]* MB): \([0-9.]*\) s,.*/\1/p" "$work/engine-$round.txt")
      [ -n "$t" ] && echo "$name zelread $bytes $t" >>"$work/measured.txt"
      echo "$name tidy $bytes $(zel_validate_tidy_time "$work/pages-$name.txt")" >>"$work/measured.txt"
    done <<<"$ZEL_VALIDATE_PACKAGES"
    for kb in $ZEL_VALIDATE_ONELINE_KB; do
      f="$work/oneline-${kb}k.html"
      [ -f "$f" ] || continue
      bytes=$(stat -c %s "$f")
      t=$(sed -n "s/^oneline $kb KB: \([0-9.]*\) s,.*/\1/p" "$work/engine-$round.txt")
      echo "oneline-${kb}KB zel $bytes $t" >>"$work/measured.txt"
      # Ten runs in one process, for a time Tidy's start-up does not swamp.
      for _ in 1 2 3 4 5 6 7 8 9 10; do echo "$f"; done >"$work/one.txt"
      echo "oneline-${kb}KB tidy $((10 * bytes)) $(zel_validate_tidy_time "$work/one.txt")" >>"$work/measured.txt"
    done
    f=${ZEL_VALIDATE_LARGE_PAGE:-}
    if [ -n "$f" ]; then
      bytes=$(stat -c %s "$f")
      t=$(sed -n "s/^file [0-9.]* MB: \([0-9.]*\) s,.*/\1/p" "$work/engine-$round.txt")
      echo "file-$(basename "$f" .html) zel $bytes $t" >>"$work/measured.txt"
      echo "$f" >"$work/one.txt"
      echo "file-$(basename "$f" .html) tidy $bytes $(zel_validate_tidy_time "$work/one.txt")" >>"$work/measured.txt"
    fi
  done
  echo
  awk '
    { key = $1 SUBSEP $2
      if (!(key in best) || $4 < best[key]) { best[key] = $4; size[key] = $3 }
      if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    function rate(k) { return best[k] > 0 ? size[k] / 1048576 / best[k] : 0 }
    END {
      printf "%-24s %10s %12s %12s %8s\n", "input", "MB", "ZEL MB/s", "Tidy MB/s", "ratio"
      for (i = 1; i <= n; ++i) {
        z = order[i] SUBSEP "zel"; y = order[i] SUBSEP "tidy"
        r = order[i] SUBSEP "zelread"
        if (order[i] !~ /^(oneline|file)-/) {
          zb += size[z]; zt += best[z]; yb += size[y]; yt += best[y]
          if (r in best) { rb += size[r]; rt += best[r] }
        }
        if (order[i] ~ /^(oneline|file)-/ && !shown) {
          allpages()
          shown = 1
        }
        printf "%-24s %10.2f %12.2f %12.2f %8.2f\n", order[i], size[z] / 1048576, rate(z), rate(y), (rate(y) > 0 ? rate(z) / rate(y) : 0)
      }
      if (!shown)
        allpages()
    }
    # The headline: all pages with their counts read, and beside it with every result read.
    function allpages() {
      printf "%-24s %10.2f %12.2f %12.2f %8.2f\n", "all pages", zb / 1048576, zb / 1048576 / zt, yb / 1048576 / yt, (zb / zt) / (yb / yt)
      if (rt > 0)
        printf "%-24s %10.2f %12.2f %12.2f %8.2f\n", "all pages, results read", rb / 1048576, rb / 1048576 / rt, yb / 1048576 / yt, (rb / rt) / (yb / yt)
    }' "$work/measured.txt"
  # Each side's start, which its times above hold once a process: the engine's in its run, Tidy's
  # in every package's (one process reads all of a package's pages). The engine's pages are timed
  # inside a process already started, Tidy's from outside its processes: the engine's start is
  # given twice, as its process sees it (the library loaded and its configuration read, from the
  # process's first line) and as its whole process on an empty page timed from outside as Tidy's
  # is (the process's own start and exit included; under Wine, Wine's start of the process).
  echo
  local tidy_start engine_start engine_process packages
  # One start a round (each round is a process); the best counts, as Tidy's best of five does.
  engine_start=$(sed -n 's/^start: \([0-9.]*\) s.*/\1/p' "$work"/engine-*.txt | sort -g | head -n 1)
  echo "engine start, in its process: ${engine_start:-?} s (the library loaded and its configuration read," \
    "from the process's first line; best of $rounds rounds: $(sed -n 's/^start: \([0-9.]*\) s.*/\1/p' "$work"/engine-*.txt | tr '\n' ' ')s)"
  engine_process=
  if [ -n "${ZEL_VALIDATE_ENGINE_EMPTY:-}" ]; then
    engine_process=$(zel_validate_process_start $ZEL_VALIDATE_ENGINE_EMPTY) || engine_process=
    [ -n "$engine_process" ] && engine_process=$(LC_ALL=C printf '%.3f' "$engine_process")
    echo "engine start, whole process: ${engine_process:-?} s (an empty page, best of five, timed from outside" \
      "from the process's creation to its exit${ZEL_VALIDATE_ENGINE_EMPTY_NOTE:+; $ZEL_VALIDATE_ENGINE_EMPTY_NOTE})"
  fi
  tidy_start=$(LC_ALL=C printf '%.3f' "$(zel_validate_tidy_start "$work")")
  echo "tidy start, whole process: $tidy_start s (an empty page, best of five), once a package and once a one-line page"
  # The engine's start added once a package, as Tidy pays its own (each of the engine's two
  # starts), and both starts taken off.
  packages=$(echo "$ZEL_VALIDATE_PACKAGES" | awk 'NF' | wc -l)
  awk -v es="${engine_start:-0}" -v ep="${engine_process:-}" -v ts="$tidy_start" -v p="$packages" '
    { key = $1 SUBSEP $2
      if ($1 ~ /^(oneline|file)-/) next
      if (!(key in best) || $4 < best[key]) { best[key] = $4; size[key] = $3 } }
    END {
      for (k in best) { split(k, part, SUBSEP); t[part[2]] += best[k]; b[part[2]] += size[k] }
      if (t["zel"] > 0 && t["tidy"] > 0) {
        tidy = b["tidy"] / t["tidy"]
        printf "all pages, the engine with its start in its process and Tidy with its whole process, once a package: ratio %.2f\n", (b["zel"] / (t["zel"] + p * es)) / tidy
        if (ep != "")
          printf "all pages, each side with its whole process once a package: ratio %.2f\n", (b["zel"] / (t["zel"] + p * ep)) / tidy
        if (t["tidy"] > p * ts)
          printf "all pages, each side without its start: ratio %.2f\n", (b["zel"] / t["zel"]) / (b["tidy"] / (t["tidy"] - p * ts))
      }
    }' "$work/measured.txt"
  grep -h '^semaphores' "$work"/engine-*.txt | sed 's/^/engine: /'
  # Memory against the document and seconds per MB at each size, as the first round measured them.
  grep -h -E '^(joined|oneline|file)' "$work/engine-1.txt" | sed 's/^/engine: /'
}
