# Runs the bash completion of a command the way bash does on <Tab>, and prints what it offers,
# one candidate a line.
# Usage: bash complete.bash COMPLETION_FILE WORD...  (the last word is the one being completed)
source /usr/share/bash-completion/bash_completion
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
registration=$(complete -p -- "${COMP_WORDS[0]##*/}") || exit 3
function=${registration#*-F }
function=${function%% *}
COMPREPLY=()
"$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
