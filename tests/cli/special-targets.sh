#!/bin/bash
# Outputs that are not regular files are written, never replaced: "-" and /dev/stdout into a
# pipe reach the reader, a FIFO stays a FIFO; a read-only file is refused with the system's
# reason and exit 2 for every writer.   special-targets.sh CLI DATA WORK
cli=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && chmod 0777 "$work" || exit 1
cd "$data" || exit 1
status=0
fail() { echo "FAIL: $*"; status=1; }

"$cli" save-memory --image small.bin -o - | cmp -s - small.bin || fail "-o - did not send the image"
"$cli" save-memory --image small.bin -o /dev/stdout | cmp -s - small.bin ||
    fail "-o /dev/stdout into a pipe did not send the image"

mkfifo "$work/out.fifo" || exit 1
(cat "$work/out.fifo" >"$work/from-fifo") &
reader=$!
timeout 10 "$cli" save-memory --image small.bin -o "$work/out.fifo" || fail "writing into a FIFO failed"
wait $reader
cmp -s "$work/from-fifo" small.bin || fail "the FIFO's reader did not get the image"
[ -p "$work/out.fifo" ] || fail "the FIFO was replaced"

# As an ordinary user (root ignores file permissions).
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
cp small.bin small.rdt small.tvp ref.bin "$work"/ && chmod 0644 "$work"/* || exit 1
target="$work/protected.out"
while read -r args; do
    printf 'keep' >"$target" && chmod 0444 "$target"
    # shellcheck disable=SC2086
    err=$(cd "$work" && "${as_user[@]}" "$cli" $args -o "$target" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 2 ] || fail "$args: exit code $rc, expected 2"
    case "$err" in
    *"Unable to write file $target: Permission denied"*) ;;
    *) fail "$args: message was: $err" ;;
    esac
    [ "$(cat "$target")" = keep ] || fail "$args: the protected file was replaced"
    rm -f "$target"
done <<'CASES'
save-memory --image small.bin
save-rdt --image small.bin --rdt small.rdt
save-project --project small.tvp
set P_IDLE 1 --project small.tvp
export csv --image small.bin --rdt small.rdt
export asm --image small.bin --rdt small.rdt
export c --image small.bin --rdt small.rdt
patch write --image small.bin --image ref.bin
CASES
exit $status
