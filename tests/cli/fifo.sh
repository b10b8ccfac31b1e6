#!/bin/bash
# Every input a command reads may be a FIFO with no writer: each such command must refuse it
# with exit 2 at once instead of waiting for a writer.   fifo.sh CLI DATA WORK
cli=$1 data=$2 work=$3
mkdir -p "$work"
fifo="$work/input.fifo"
rm -f "$fifo" && mkfifo "$fifo" || exit 1
cd "$data" || exit 1
status=0
while read -r args; do
    # shellcheck disable=SC2086
    timeout 10 "$cli" ${args//@FIFO@/$fifo} -o "$work/fifo.out" >/dev/null 2>&1
    rc=$?
    if [ "$rc" -ne 2 ]; then echo "$args: exit code $rc, expected 2"; status=1; fi
done <<'CASES'
save-memory --image @FIFO@
save-rdt --image small.bin --rdt @FIFO@
save-project --project @FIFO@
patch read @FIFO@ --image small.bin
import-dat @FIFO@ --image small.bin
CASES
rm -f "$fifo"
[ -e "$work/fifo.out" ] && { echo "an output was left behind"; status=1; }
exit $status
