#!/bin/bash
# One golden-file case of tarvelo-cli, run in the data folder:
#   golden.sh CLI DATA WORK NAME RC STDOUT OUTPUT -- ARGS...
# RC is the expected exit code; STDOUT and OUTPUT name files under DATA/expected (or, as
# absolute paths, anywhere) that the standard output and the -o file must equal byte for
# byte ("-" skips the check). "@OUT@" in
# ARGS stands for the output file. A failing command must leave no output file behind.
# GOLDEN_STDERR, when set, names a file under DATA/expected that the standard error must equal.
cli=$1 data=$2 work=$3 name=$4 want_rc=$5 want_stdout=$6 want_output=$7
shift 7
[ "$1" = "--" ] && shift
mkdir -p "$work"
out="$work/$name.out"
rm -f "$out" "$out".*
args=()
for a in "$@"; do args+=("${a//@OUT@/$out}"); done
cd "$data" || exit 1
"$cli" "${args[@]}" >"$work/$name.stdout" 2>"$work/$name.stderr"
rc=$?
status=0
expected() { case $1 in /*) echo "$1" ;; *) echo "expected/$1" ;; esac; }
if [ "$rc" -ne "$want_rc" ]; then
    echo "exit code $rc, expected $want_rc"; status=1
fi
if [ "$want_stdout" != - ] && ! cmp "$work/$name.stdout" "$(expected "$want_stdout")"; then
    diff "$(expected "$want_stdout")" "$work/$name.stdout" | head -20; status=1
fi
if [ "$want_output" != - ] && ! cmp "$out" "$(expected "$want_output")"; then status=1; fi
if [ -n "$GOLDEN_STDERR" ] && ! cmp "$work/$name.stderr" "$(expected "$GOLDEN_STDERR")"; then
    diff "$(expected "$GOLDEN_STDERR")" "$work/$name.stderr" | head -20; status=1
fi
if [ "$rc" -ne 0 ] && ls "$out"* >/dev/null 2>&1; then
    echo "a failed command left $(ls "$out"*)"; status=1
fi
[ "$status" -ne 0 ] && { echo "stderr:"; cat "$work/$name.stderr"; }
exit $status
