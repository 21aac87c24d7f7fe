#!/usr/bin/env bash
# small-disk.sh mount|unmount DIR: a file system of 1 MB at DIR for the tests that save onto a
# full disk. Mounting needs the right to mount (root outside a restricted container); when it is
# refused, DIR.refused says why and the tests that need the disk skip with that reason.
set -u
what=$1 dir=$2
case "$what" in
mount)
  rm -f "$dir.refused"
  mkdir -p "$dir" || exit 1
  # A mount left behind by a run that was stopped goes first.
  mountpoint -q "$dir" && umount "$dir"
  if ! out=$(mount -t tmpfs -o size=1m,mode=0777 tmpfs "$dir" 2>&1); then
    echo "mounting a 1 MB file system at $dir was refused: ${out:-no reason given}" | tee "$dir.refused"
  fi
  exit 0
  ;;
unmount)
  if mountpoint -q "$dir"; then
    umount "$dir" || exit 1
  fi
  rm -f "$dir.refused"
  exit 0
  ;;
esac
echo "usage: small-disk.sh mount|unmount DIR" >&2
exit 2
