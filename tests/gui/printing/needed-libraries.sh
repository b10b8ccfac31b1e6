#!/bin/bash
# needed-libraries.sh MODULE PROGRAM...: the print module needs Qt's print support library
# and none of the programs does, so starting one does not load it. Each file must be a
# dynamic ELF file with needed libraries, so a file that cannot be read fails instead of passing.
module=$1
shift
status=0
needs_print_support() {
    local out
    out=$(readelf -d "$1") || { echo "$1: not readable as an ELF file"; return 2; }
    grep -q '(NEEDED)' <<<"$out" || { echo "$1: lists no needed libraries"; return 2; }
    grep -q '(NEEDED).*\[libQt6PrintSupport\.so' <<<"$out"
}
needs_print_support "$module"
[ $? -eq 0 ] || { echo "$module does not need libQt6PrintSupport"; status=1; }
for program in "$@"; do
    needs_print_support "$program"
    case $? in
    0) echo "$program needs libQt6PrintSupport"; status=1 ;;
    2) status=1 ;;
    esac
done
exit $status
