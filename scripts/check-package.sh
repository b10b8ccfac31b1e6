#!/usr/bin/env bash
# Checks the Debian package that `make package` made in build-package/: lintian without
# errors, the menu entry and the metadata through their validators, then installs it on
# this machine, runs both programs (without a display) and removes it again. Refuses to
# touch a machine on which the package is already installed.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
debs=(build-package/tarvelo_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-package: expected one package in build-package/"; exit 1; }
deb=$(realpath "${debs[0]}")
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends

echo "== lintian"
lintian --fail-on error --display-info "$deb"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
echo "== desktop-file-validate, appstreamcli validate"
desktop-file-validate "$tmp"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml

installed() { dpkg-query -W -f='${Status}' tarvelo 2>/dev/null | grep -q 'ok installed'; }
if installed; then
    echo "check-package: tarvelo is already installed here; not replacing it"; exit 1
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
remove() {
    if installed; then "${sudo_cmd[@]}" apt-get remove -y -qq --purge tarvelo >/dev/null; fi
}
trap 'remove; rm -rf "$tmp"' EXIT
echo "== install"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/tarvelo --version
/usr/bin/tarvelo-cli --version
(cd tests/cli/data && XDG_CONFIG_HOME="$tmp/config" /usr/bin/tarvelo-cli info --project small.tvp)
echo "== remove"
remove
if installed || [ -e /usr/bin/tarvelo ] || [ -e /usr/bin/tarvelo-cli ]; then
    echo "check-package: the package did not go away"; exit 1
fi
echo "package checked"
