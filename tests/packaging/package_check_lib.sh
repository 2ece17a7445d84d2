# shellcheck shell=bash
# What the package checks share, sourced by deb_check.sh and rpm_check.sh: building packages of
# a built tree with CPack, and running the tools that a package installed into a scratch root.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# build_packages BUILD_DIR OUT_DIR GENERATORS: `cpack -G GENERATORS` (e.g. "DEB;RPM") into
# OUT_DIR, with CPack's output shown only when it fails.
build_packages() {
  if ! cpack -G "$3" --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1; then
    cat "$2.log" >&2
    fail "cpack -G $3 failed"
  fi
}

# only_file PATTERN: the one file that the glob PATTERN names.
only_file() {
  local files
  # shellcheck disable=SC2206
  files=($1)
  [[ ${#files[@]} -eq 1 && -f ${files[0]} ]] || fail "expected one package, got: ${files[*]}"
  echo "${files[0]}"
}

# run_installed_tools ROOT SAMPLE_DIR HAVE_COMPANION(0|1) WORK_DIR: runs the per-model programs
# installed below ROOT on a copy of the sample tree: a listing, a change of a setting and, with
# the CUPS tools, a check of the label formats.
run_installed_tools() {
  local root=$1 sample=$2 have_companion=$3 tree=$4/tree out program
  cp -r "$sample" "$tree"
  program=$root/usr/sbin/vnprintconf_lm7100d
  out=$(SORVANE_ROOT=$tree "$program" -P lp) || fail "$program -P lp failed"
  [[ $out == "Usage on lp:"$'\n'"$program -P lp "* ]] || fail "unexpected listing: $out"
  out=$(SORVANE_ROOT=$tree "$program" -P lp -copy 3) || fail "$program -P lp -copy 3 failed"
  grep -qx 'Copies=3' "$tree/lm7100d/inf/vnlm7100drc" || fail "the settings file did not get Copies=3"
  if [[ $have_companion == 1 ]]; then
    program=$root/usr/sbin/vnlabeladm_lm7100d
    out=$(SORVANE_ROOT=$tree "$program" check) || fail "vnlabeladm_lm7100d check: $out"
    [[ $out == "model lm7100d: consistent, 0 label formats" ]] || fail "unexpected check: $out"
  fi
}
