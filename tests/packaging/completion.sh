#!/bin/bash
# The bash completion of tarvelo-cli against the program's own help:
#   completion.sh CLI COMPLETION_SCRIPT DATA_DIR
# Each case is the words typed so far (the last one being completed) and the words the
# completion must offer: all of them for "=", at least them for "+".
cli=$1 script=$2 data=$3
# shellcheck disable=SC1090
source "$script"
cd "$data" || exit 1
status=0
check() {
    local how=$1 want=$2; shift 2
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvelo_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    if [ "$how" = "=" ]; then
        [ "$got" = "$(printf '%s\n' $want | LC_ALL=C sort | tr '\n' ' ')" ] && return
    else
        local w missing=0
        for w in $want; do grep -qw -- "$w" <<<"$got" || missing=1; done
        [ $missing -eq 0 ] && return
    fi
    echo "'$*': offered '$got', expected $how '$want'"; status=1
}
check = "list"                                    "li"
check = "save-memory save-project save-rdt"       "sa"
check = "--help --version"                        "--"
check = "param map func checksum patch"           list --kind ""
check = "16K 112K"                                emulator read --size 1
check = "text tsv json"                           diff --format ""
check + "--cell --point --axis -o --project --image --rdt --level --help" set P_IDLE 1 -
check = "--correct"                               checksums --co
check = "save-memory save-project save-rdt"       help sa
check + "small.tvp small.bin"                     show --project sm
check = ""                                        set --cell ""
exit $status
