#!/usr/bin/env bash
# Redraws the pictures of the hex and kaleidoscope views in docs/ from the real images in
# tests/data/images. Uses build/bin/tarvelo (make build) for the --render pictures and the
# hex view test (build-test, make test) for the picture coloured by difference, which the
# view shows only after its Color by Delta command.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bin=${TARVELO_BIN:-build/bin/tarvelo}
images=tests/data/images
"$bin" --render hex --mode byte -o docs/hex-view.png --size 900x520 \
    --image $images/KID2.bin --image $images/KID2patchedNew.bin
"$bin" --render hex --mode motorola -o docs/hex-view-motorola.png --size 900x520 \
    --image $images/KID2.bin --image $images/KID2patchedNew.bin
"$bin" --render kali -o docs/kali-view.png --size 1160x290 --image $images/CBR2.bin
TARVELO_SCREENSHOT_DIR="$PWD/docs" build-test/tests/test_hex_view RealPairColouredByDifference >/dev/null
echo "docs/hex-view.png docs/hex-view-motorola.png docs/kali-view.png docs/hex-view-delta.png"
