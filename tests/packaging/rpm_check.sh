#!/usr/bin/env bash
# Builds the RPM of a built tree with CPack beside the Debian package and checks that the two
# carry the same files, links and modes; has rpmlint check it (errors fail, warnings are
# listed); installs it into a scratch root with rpm, runs an installed per-model program there,
# and erases it again, which must leave only the directories that the RPM leaves to the system.
# Usage: rpm_check.sh BUILD_DIR SOURCE_DIR HAVE_COMPANION(0|1)
set -euo pipefail
# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" rpm rpmbuild rpmlint readelf
# shellcheck source=package_check_lib.sh
. "$(dirname "$0")/package_check_lib.sh"

build=$1
source=$2
have_companion=$3
package=sorvane-tools

# What only the Debian package has: its lintian overrides, and the directories that the RPM
# puts files into but leaves to the system and other packages to own (a Debian package lists
# every directory of its tree, an RPM only those it owns).
deb_only=(
  /usr/share/lintian /usr/share/lintian/overrides "/usr/share/lintian/overrides/$package"
  /opt /usr /usr/lib /usr/sbin /usr/share /usr/share/doc /usr/share/man /usr/share/man/man8
  /usr/share/bash-completion /usr/share/bash-completion/completions
)

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-rpm.XXXXXX")
trap 'rm -rf "$work"' EXIT

build_packages "$build" "$work/out" "DEB;RPM"
deb=$(only_file "$work/out/*.deb")
rpm_file=$(only_file "$work/out/*.rpm")
echo "package: $(basename "$rpm_file")"

# Both listings as "<mode as ls shows it> <owner>/<group> <size> <path>[ -> <link target>]",
# sorted by path; the size is that of a regular file, 0 for the rest.
dpkg-deb -c "$deb" | awk '{
  path = substr($6, 2); sub(/\/$/, "", path)
  size = substr($1, 1, 1) == "-" ? $3 : 0
  line = $1 " " $2 " " size " " path
  if ($7 == "->") line = line " -> " $8
  print line
}' | sort -k4 >"$work/deb.all"
rpm -qp --dump "$rpm_file" | awk '
# The rwx of one octal digit; a set setuid, setgid or sticky bit shows in place of the x as
# `on` (with x) or `off` (without).
function triple(d, special, on, off, x) {
  x = d % 2 ? "x" : "-"
  if (special) x = d % 2 ? on : off
  return (d >= 4 ? "r" : "-") (d % 4 >= 2 ? "w" : "-") x
}
{
  mode = $5; n = length(mode)
  kind = substr(mode, 1, n - 4); s = substr(mode, n - 3, 1) + 0
  type = kind == "04" ? "d" : kind == "012" ? "l" : kind == "010" ? "-" : "?"
  ls = type triple(substr(mode, n - 2, 1) + 0, s >= 4, "s", "S") \
    triple(substr(mode, n - 1, 1) + 0, s % 4 >= 2, "s", "S") \
    triple(substr(mode, n, 1) + 0, s % 2, "t", "T")
  line = ls " " $6 "/" $7 " " (type == "-" ? $2 : 0) " " $1
  if (type == "l") line = line " -> " $11
  print line
}' | sort -k4 >"$work/rpm.all"

for path in "${deb_only[@]}"; do
  grep -q " $path\$" "$work/deb.all" ||
    fail "$path is listed as the Debian package's only, but that package does not have it"
done
printf '%s\n' "${deb_only[@]}" >"$work/deb_only"
awk 'NR == FNR { skip[$0] = 1; next } !($4 in skip)' "$work/deb_only" "$work/deb.all" >"$work/deb.shared"
if ! diff -u --label deb --label rpm "$work/deb.shared" "$work/rpm.all" >"$work/contents.diff"; then
  cat "$work/contents.diff" >&2
  fail "the RPM's files differ from the Debian package's"
fi

# Warnings are acceptable; they are shown so that they stay known. The settings file holds the
# package's intended exceptions.
if ! rpmlint -c "$source/packaging/rpm/rpmlint.toml" "$rpm_file" >"$work/rpmlint.log" 2>&1; then
  cat "$work/rpmlint.log" >&2
  fail "rpmlint reports errors"
fi
grep ': [WE]: ' "$work/rpmlint.log" || true

# The requirements are rpmbuild's automatic ones: every shared library that a packaged program
# or module needs must be among them.
rpm -qp --requires "$rpm_file" | sed -n 's/^\([^ (]*\.so[^ (]*\)(.*/\1/p' | sort -u >"$work/required"

# A scratch root with an empty RPM database at the usual place (Debian's rpm keeps its own one
# elsewhere). The C library and the other libraries live on the host, where no RPM database
# lists them, not in the scratch root: hence --nodeps.
root=$work/root
rpm=(rpm --root "$root" --dbpath /var/lib/rpm)
"${rpm[@]}" --initdb
"${rpm[@]}" -i --nodeps "$rpm_file" >"$work/rpm.log" 2>&1 || {
  cat "$work/rpm.log" >&2
  fail "rpm -i failed"
}
"${rpm[@]}" -q $package >/dev/null || fail "the package is not installed in the scratch root"

{ find "$root" -path "$root/var" -prune -o -type f -print0 | xargs -0 readelf -d 2>/dev/null || true; } |
  sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u >"$work/needed"
missing=$(comm -23 "$work/needed" "$work/required")
[[ -s $work/needed && -z $missing ]] || fail "the RPM does not require: ${missing:-(no libraries found)}"

run_installed_tools "$root" "$source/sample" "$have_companion" "$work"

"${rpm[@]}" -e $package >"$work/rpm.log" 2>&1 || {
  cat "$work/rpm.log" >&2
  fail "rpm -e failed"
}
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print | sed "s|^$root||" |
  grep -vxF -f "$work/deb_only" || true)
[[ -z $left ]] || fail "left behind after erase: $left"
echo "the RPM has the Debian package's files, passes rpmlint, installs, runs and erases cleanly"
