#!/usr/bin/env bash
# Fails, naming each file and line, where the code leaves its layer (ARCHITECTURE.md): a source
# that includes a header of a folder its folder may not use, or one whose name two other folders
# hold (each library's folder is on the include path, so a header is found by its name alone),
# and a folder's CMakeLists.txt that links the library of a folder it may not use.
# usage: check_layers.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1

# What each folder may use besides itself, lowest layer first: the infrastructure and the CUPS
# server calls, the settings catalogue and the label format, then the four programs.
declare -A uses=(
  [common]=""
  [cupsclient]="common"
  [settings]="common"
  [labelformat]="common"
  [printconf]="common settings"
  [papertool]="common labelformat"
  [cupstool]="common labelformat cupsclient"
  [labeladm]="common settings labelformat cupsclient"
)
programs="printconf papertool cupstool labeladm"
declare -A library=(
  [vncommon]=common [vncupsclient]=cupsclient [vnsettings]=settings [vnlabelformat]=labelformat
  [printconf]=printconf [papertool]=papertool [cupstool]=cupstool [labeladm]=labeladm
)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find . -name 'build*' -prune -o -type f \( -name '*.c' -o -name '*.cpp' \
    -o -name '*.h' \) -print | sed 's|^\./||')
fi

failures=()
fail() { failures+=("$1"); }

# The folders that hold each header name.
declare -A homes
for file in "${files[@]}"; do
  [[ $file == */*.h ]] || continue
  name=${file##*/}
  homes[$name]+="${file%%/*} "
done

# A test's source may use the test helpers; a fuzz target, the code of one program at most.
allowed() {  # file folder header-folder
  local file=$1 folder=$2 target=$3
  [[ $target == "$folder" ]] && return 0
  if [[ -v uses[$folder] ]]; then
    [[ " ${uses[$folder]} " == *" $target "* ]] && return 0
    [[ $file == *_test.cpp || $file == *_test_util.h ]] && [[ $target == tests ]] && return 0
    return 1
  fi
  if [[ $folder == fuzz ]]; then
    [[ -v uses[$target] ]]
    return
  fi
  return 0  # tests/ and tools of their own (bench/) run the programs from outside
}

checked=0
fuzzFile=""
while IFS=: read -r file line header; do
  if [[ $file != "$fuzzFile" ]]; then
    fuzzFile=$file
    fuzzProgram=""
  fi
  folder=${file%%/*}
  # As the compiler finds a quoted header: beside the file first, else on the include path.
  if [[ -e ${file%/*}/$header ]]; then
    continue
  fi
  read -r -a found <<<"${homes[${header##*/}]:-}"
  if ((${#found[@]} == 0)); then
    continue
  elif ((${#found[@]} > 1)); then
    fail "$file:$line: includes $header, which ${found[*]} each hold"
    continue
  fi
  target=${found[0]}
  if ! allowed "$file" "$folder" "$target"; then
    fail "$file:$line: includes $header of $target/, which $folder/ may not use"
  elif [[ $folder == fuzz && " $programs " == *" $target "* ]]; then
    if [[ -n $fuzzProgram && $fuzzProgram != "$target" ]]; then
      fail "$file:$line: includes $header of $target/ and headers of $fuzzProgram/: a fuzz target feeds one program"
    fi
    fuzzProgram=$target
  fi
done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                 header = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", header); sub(/"$/, "", header)
                 print FILENAME ":" FNR ":" header
               }' "${files[@]}")
for file in "${files[@]}"; do
  [[ $file == */* ]] && ((checked++))
done

# The libraries each folder's CMakeLists.txt links.
for folder in "${!uses[@]}"; do
  cmake=$folder/CMakeLists.txt
  [[ -f $cmake ]] || continue
  while IFS= read -r call; do
    read -r -a words <<<"$call"
    for word in "${words[@]:1}"; do
      target=${library[$word]:-}
      [[ -n $target && $target != "$folder" ]] || continue
      [[ " ${uses[$folder]} " == *" $target "* ]] ||
        fail "$cmake: links $word of $target/, which $folder/ may not use"
    done
  done < <(tr '\n' ' ' <"$cmake" | grep -o 'target_link_libraries([^)]*)' |
             sed 's/^target_link_libraries(//; s/)$//')
done

if ((${#failures[@]})); then
  echo "FAIL: code outside its layer (ARCHITECTURE.md says what each folder may use):"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "ok: $checked sources and ${#uses[@]} folders keep to their layers"
