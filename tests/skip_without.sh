# Source it with the programs a test script needs as arguments: when one of them is missing, the
# script ends as skipped (exit 77, which the tests' CTest entries count as a skip).
for needed in "$@"; do
  if ! command -v "$needed" >/dev/null; then
    echo "SKIP: $needed is missing (scripts/deps installs it)"
    exit 77
  fi
done
