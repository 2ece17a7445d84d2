#!/usr/bin/env bash
# Builds the Debian package of a built tree with CPack, has lintian check it (errors fail,
# warnings are listed), installs it into a scratch root with dpkg, runs an installed per-model
# program there, and purges the package again, which must leave nothing behind.
# Usage: deb_check.sh BUILD_DIR SAMPLE_DIR HAVE_COMPANION(0|1)
set -euo pipefail

build=$1
sample=$2
have_companion=$3
package=sorvane-tools
driver_root=/opt/velnor/Sorvane

# shellcheck source=package_check_lib.sh
. "$(dirname "$0")/package_check_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

build_packages "$build" "$work/out" DEB
deb=$(only_file "$work/out/*.deb")
echo "package: $(basename "$deb")"

# Warnings are acceptable; they are shown so that they stay known.
if ! lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian reports errors"
fi
grep -v '^running with root privileges' "$work/lintian.log" || true

dpkg-deb -c "$deb" >"$work/contents"
for path in ./usr/sbin/vnprintconf_lm5010 ./usr/sbin/vnpapertoollpr_lm7350dnwb \
  ./usr/share/man/man8/vnpapertoollpr.8.gz ./usr/share/bash-completion/completions/vnprintconf \
  ./usr/share/doc/$package/copyright; do
  grep -q " $path\( \|$\)" "$work/contents" || fail "$path is not in the package"
done
if [[ $have_companion == 1 ]]; then
  grep -q " .$driver_root/lm7100d/lpd/vnpapertoolcups -> /usr/lib/sorvane/vnpapertoolcups$" \
    "$work/contents" || fail "the companion link is not in the package"
  # vnlabeladm needs the CUPS client library as the companion does.
  for path in ./usr/sbin/vnlabeladm_lm7100d ./usr/sbin/vnlabeladm_lm5010 \
    ./usr/share/man/man8/vnlabeladm.8.gz; do
    grep -q " $path\( \|$\)" "$work/contents" || fail "$path is not in the package"
  done
fi

# A scratch root with an empty dpkg database. The C library and the other dependencies live
# on the host, not in the scratch root, hence --force-depends.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg=(dpkg --root="$root" --force-not-root --force-depends --log=/dev/null)
"${dpkg[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log" >&2
  fail "dpkg -i failed"
}
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}\n' $package | grep -qx 'install ok installed' ||
  fail "the package is not installed in the scratch root"

run_installed_tools "$root" "$sample" "$have_companion" "$work"

"${dpkg[@]}" --purge $package >"$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log" >&2
  fail "dpkg --purge failed"
}
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[[ -z $left ]] || fail "left behind after purge: $left"
echo "the package builds, passes lintian, installs, runs and purges cleanly"
