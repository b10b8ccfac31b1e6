#!/usr/bin/env bash
# Regenerates every picture of docs/ with the desktop program's --render, from the real
# images in tests/data and small definitions in the repository. One line per picture;
# a view that gets pictures adds its lines here.
#   scripts/make-screens.sh [path/to/tarvelo]     (default build/bin/tarvelo; make screens)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bin=${1:-build/bin/tarvelo}
[ -x "$bin" ] || { echo "make-screens: $bin is not built (make build)" >&2; exit 1; }
# The default settings (fonts, level), never the user's.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

# Relative paths, so the pictures show the same names on every machine.
kid2=(--image tests/data/images/KID2.bin --image tests/data/images/KID2patchedNew.bin
      --rdt tests/gui/data/kid2_views.rdt)
kid2map=(--image tests/data/images/KID2patchedNew.bin --image tests/data/images/KID2.bin
         --rdt scripts/screens/kid2_map.rdt)
a1c=(--image tests/data/images/A1C.bin --rdt scripts/screens/a1c.rdt)
# The tuned image in slot 1 against the stock one in slot 2, with two of its functions.
kid2func=(--image tests/data/images/KID2patchedNew.bin --image tests/data/images/KID2.bin
          --rdt scripts/screens/kid2_functions.rdt)

shot() { # shot FILE VIEW ARGS...
    local file=$1 view=$2
    shift 2
    "$bin" --render "$view" -o "docs/$file" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)
    echo "docs/$file"
}

shot overview.png overview "${kid2[@]}" --size 460x420
shot param-view.png param "${kid2[@]}" --size 660x250
# Eight slots, the fifth a shorter image: its values past the end of the file are blank.
eight=(--image tests/data/images/KID2.bin --image tests/data/images/KID2patchedNew.bin
       --image tests/data/images/A1C.bin --image tests/data/images/A9L2_220405.bin
       --image tests/data/images/LA3.bin --image tests/data/images/KID2.bin
       --image tests/data/images/KID2patchedNew.bin --image tests/data/images/A1C.bin
       --rdt tests/gui/data/kid2_views.rdt)
shot param-eight.png param "${eight[@]}" --size 1100x240
shot checksum-view.png checksum "${kid2[@]}" --mode updated --size 900x80
shot emulator-panel.png emulator "${kid2[@]}" --size 340x200
shot emulator-monitor.png monitor "${kid2[@]}" --size 300x120
shot items-overview.png overview "${a1c[@]}" --level 3 --size 460x300
shot func-table.png func "${kid2func[@]}" --item FN617 --mode table --size 560x250
shot func-graph.png func "${kid2func[@]}" --item FN617 --mode graph --size 600x420
shot hex-view.png hex "${kid2[@]}" --mode byte --size 900x520
shot hex-view-motorola.png hex "${kid2[@]}" --mode motorola --size 900x520
shot kali-view.png kali --image tests/data/images/CBR2.bin --size 1160x290
# Colour by difference is a command of the view, not a face: the hex view test draws that
# picture (build-test, make test) when it is given a folder for it.
hextest=${HEX_VIEW_TEST:-build-test/tests/test_hex_view}
if [ -x "$hextest" ]; then
    QT_QPA_PLATFORM=offscreen TARVELO_SCREENSHOT_DIR="$root/docs" "$hextest" \
        RealPairColouredByDifference >/dev/null 2>&1 && echo "docs/hex-view-delta.png"
else
    echo "make-screens: $hextest is not built (make test); docs/hex-view-delta.png kept" >&2
fi
shot map-grid.png map "${kid2map[@]}" --item FN1861 --mode grid --size 620x330
shot map-mesh.png map "${kid2map[@]}" --item FN1861 --mode mesh --size 640x480
shot map-solid.png map "${kid2map[@]}" --item FN1861 --mode solid --size 640x480
# A block of words the tune changed, laid out as a map: memory 1 against its difference.
shot map-diff.png map --image tests/data/images/KID2patchedNew.bin --image tests/data/images/KID2.bin \
    --rdt scripts/screens/kid2_changed.rdt --item DEMO --mode diff --size 620x330
# The same block as the difference surface of the solid graph.
shot map-solid-diff.png map --image tests/data/images/KID2patchedNew.bin --image tests/data/images/KID2.bin \
    --rdt scripts/screens/kid2_changed.rdt --item DEMO --mode solid-diff --size 640x480
# The parameter list with memory 1's difference in percent on the reference column.
shot param-diff.png param --image tests/data/images/KID2patchedNew.bin --image tests/data/images/KID2.bin \
    --rdt tests/gui/data/kid2_views.rdt --mode percent --size 660x250
# A real XDF definition as File > Import > "XDF Definition..." reads it: imported by the
# batch front end into A1C_200702.rdt (the name the import gives it), shown, then removed.
cli=$(dirname "$bin")/tarvelo-cli
if [ -x "$cli" ]; then
    "$cli" import-xdf tests/data/xdf/A1C_200702.xdf --image tests/data/images/A1C.bin \
        -o A1C_200702.rdt >/dev/null 2>&1
    xdf=(--image tests/data/images/A1C.bin --rdt A1C_200702.rdt)
    shot xdf-overview.png overview "${xdf[@]}" --size 520x460
    shot xdf-param-view.png param "${xdf[@]}" --size 760x300
    rm -f A1C_200702.rdt
    # The tuned image against its stock one, through the definition of a related unit.
    "$cli" import-xdf tests/data/xdf/KID1_Test_XDF.xdf --image tests/data/images/KID2patchedNew.bin \
        -o KID1_Test_XDF.rdt >/dev/null 2>&1
    shot differences.png diff --image tests/data/images/KID2patchedNew.bin \
        --image tests/data/images/KID2.bin --rdt KID1_Test_XDF.rdt --size 900x300
    rm -f KID1_Test_XDF.rdt
else
    echo "make-screens: $cli is not built; docs/xdf-*.png kept" >&2
fi
