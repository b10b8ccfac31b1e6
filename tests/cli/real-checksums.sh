#!/bin/bash
# The balancing checksum of a real definition on its stock image: imported (the entry that
# only clears its bytes is not), ok on the stock image; after one map cell is set and the
# checksums corrected, ok again, the image's words sum to 0 again over the range, and the
# only changed bytes are the cell and the stored checksum word.
#   real-checksums.sh CLI DATA EXPECTED WORK
cli=$1 data=$2 expected=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
image=$data/images/A1C.bin
status=0
fail() { echo "FAIL: $*"; status=1; }
same() { cmp -s "$1" "$expected/$2" || { fail "$1 differs from $2"; diff "$expected/$2" "$1" | head; }; }

"$cli" import-xdf "$data/xdf/A1C_200702.xdf" --image "$image" -o "$work/a1c.rdt" \
    >"$work/import.txt" 2>"$work/import.err" || fail "import-xdf"
grep -q '^skipped checksum "1CLR": it only prepares the bytes that checksum "2CSUM" stores after it$' \
    "$work/import.err" || fail "the clearing entry was not named"
grep -q 'does not hold' "$work/import.err" && fail "a checksum does not hold on the stock image"
"$cli" checksums --image "$image" --rdt "$work/a1c.rdt" >"$work/stock.txt" || fail "checksums"
same "$work/stock.txt" a1c-checksums-stock.txt

"$cli" set M_859A 1.25 --cell 0,0 --image "$image" --rdt "$work/a1c.rdt" -o "$work/set.bin" ||
    fail "set"
"$cli" checksums --correct --image "$work/set.bin" --rdt "$work/a1c.rdt" -o "$work/corrected.bin" \
    >"$work/edited.txt" || fail "checksums --correct"
same "$work/edited.txt" a1c-checksums-edited.txt
"$cli" checksums --image "$work/corrected.bin" --rdt "$work/a1c.rdt" >"$work/corrected.txt" ||
    fail "checksums of the corrected image"
same "$work/corrected.txt" a1c-checksums-corrected.txt
cmp -l "$image" "$work/corrected.bin" >"$work/changed.txt"
same "$work/changed.txt" a1c-changed-bytes.txt

# The little-endian words of file offsets 0x0000..0x9FFF (unit 0x2000..0xBFFF) sum to 0.
sum=$(head -c 40960 "$work/corrected.bin" | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; i++) { s += (n % 2 ? $i * 256 : $i); n++ } } END { print s % 65536 }')
[ "$sum" = 0 ] || fail "the words sum to $sum"
exit $status
