#!/bin/bash
# Installs the build into a temporary prefix and checks what lands there:
#   install.sh BUILD_DIR WORK EXPECTED_LIST SOURCE_DIR LIBDIR MODULE_DIR_FROM_BIN
# every file of EXPECTED_LIST (and every picture of the user's guide) and nothing else, the
# print module where the installed program looks for it, the installed programs answering, the
# manual pages rendering without a warning, and (where their validators are installed)
# the menu entry, the metadata and the file types passing them.
build=$1 work=$2 expected=$3 source=$4 libdir=$5 module_dir=$6
set -u
prefix=$work/prefix
rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
status=0
fail() { echo "$*"; status=1; }

(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
{ grep -v '^#' "$expected" | sed "s|@LIBDIR@|$libdir|"; (cd "$source/docs" && ls *.png | sed 's|^|share/doc/tarvelo/docs/|'); } |
    LC_ALL=C sort >"$work/expected.txt"
if ! cmp -s "$work/expected.txt" "$work/installed.txt"; then
    fail "installed files differ from $expected (- expected, + installed):"
    diff "$work/expected.txt" "$work/installed.txt" | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
fi
for f in bin/tarvelo bin/tarvelo-cli; do [ -x "$prefix/$f" ] || fail "$f is not executable"; done
[ -f "$prefix/bin/$module_dir/tarvelo-print.so" ] ||
    fail "the print module is not at bin/$module_dir, where the program looks for it"

version=$("$prefix/bin/tarvelo-cli" --version) || fail "installed tarvelo-cli --version failed"
desktop=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/tarvelo" --version) ||
    fail "installed tarvelo --version failed"
[ "${desktop#tarvelo }" = "${version#tarvelo-cli }" ] || fail "versions differ: $desktop, $version"
grep -q "tarvelo (${version#tarvelo-cli })" <(gzip -dc "$prefix/share/doc/tarvelo/changelog.gz") ||
    fail "the change log does not name version ${version#tarvelo-cli }"
grep -q "version=\"${version#tarvelo-cli }\"" "$prefix"/share/metainfo/*.metainfo.xml ||
    fail "the metadata does not name version ${version#tarvelo-cli }"

# The pages say what the programs say: every command and option of the help is in them.
for page in tarvelo tarvelo-cli; do
    text=$(MANWIDTH=200 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>"$work/$page.warnings")
    [ -s "$work/$page.warnings" ] && fail "$page.1: $(cat "$work/$page.warnings")"
    for word in $("$prefix/bin/$page" --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -q -- "$word" <<<"$text" || fail "$page.1 lacks $word"
    done
done
for command in $("$prefix/bin/tarvelo-cli" --help | awk '/^commands:/{f=1;next} /^$/{f=0} f&&/^  [^ ]/{print $1}'); do
    grep -q -- "^   $command\$" <<<"$(MANWIDTH=200 man -l "$prefix/share/man/man1/tarvelo-cli.1.gz")" ||
        fail "tarvelo-cli.1 has no section for $command"
done

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.log" ||
        { cat "$work/appstream.log"; fail "appstreamcli validate"; }
fi
if command -v update-mime-database >/dev/null; then
    # Builds the type cache from the file: an error in it is reported, a type in it is known.
    XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>&1 | grep . &&
        fail "update-mime-database"
    for type in application/x-tarvelo-project application/x-tarvelo-definition application/x-xdf; do
        grep -q "^$type\$" "$prefix/share/mime/types" || fail "the file types lack $type"
    done
fi
exit $status
