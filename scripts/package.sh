#!/usr/bin/env bash
# Builds the Debian package into build-deb/ and checks it: the AppStream metadata
# (appstreamcli), the desktop entry (desktop-file-validate) and the package (lintian, errors
# fail). Then installs it with apt-get, runs the installed program and its manual page, and
# removes the package again. The package has no version check: its updates come from the
# package manager.
#
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The package strips its binaries, so no debug information is built for it.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DMINDLARK_UPDATE_CHECK=OFF -DMINDLARK_BUILD_TESTS=OFF -DMINDLARK_BUILD_BENCH=OFF
# Only what the package holds: the program (with its modules) and its desktop files.
cmake --build build-deb -j2 --target mindlark mindlark-desktop-files
rm -f build-deb/mindlark_*.deb
(cd build-deb && cpack -G DEB)
debs=(build-deb/mindlark_*.deb)
deb=${debs[0]}
echo "== $deb: $(du -h "$deb" | cut -f1)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

# The files as the package installs them.
contents=build-deb/deb-contents
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
metainfo=("$contents"/usr/share/metainfo/*.metainfo.xml)
desktop=("$contents"/usr/share/applications/*.desktop)

echo "== appstreamcli validate --no-net ${metainfo[0]#"$contents"}"
appstreamcli validate --no-net "${metainfo[0]}"

echo "== desktop-file-validate ${desktop[0]#"$contents"}"
complaints=$(desktop-file-validate "${desktop[0]}" 2>&1) || true
if [[ -n $complaints ]]; then
  echo "$complaints" >&2
  exit 1
fi
echo "no complaints"

echo "== lintian --fail-on error $deb"
lintian --fail-on error --display-info "$deb"
echo "lintian: no errors"

# A build without tests never reads the tests' web host.
if grep -q MINDLARK_TEST_WEB_HOST "$contents/usr/bin/mindlark"; then
  echo "the packaged program reads MINDLARK_TEST_WEB_HOST" >&2
  exit 1
fi

echo "== apt-get install ./$deb"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb"
work=$(mktemp -d)
cleanup() {
  apt-get remove -y -q --purge mindlark >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The installed program on a data folder of its own, away from any running copy.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
echo "== /usr/bin/mindlark --version"
/usr/bin/mindlark --version
/usr/bin/mindlark add "Packaged task" --at 2030-01-02T09:30 --data-dir "$work/data" >/dev/null
echo "== /usr/bin/mindlark list --data-dir $work/data"
listing=$(/usr/bin/mindlark list --data-dir "$work/data")
echo "$listing"
grep -q "Packaged task" <<<"$listing"
echo "== man -w mindlark"
man -w mindlark
# The maintainer script gave the wake alarm's helper its capability: an unprivileged user's run
# of it opens the alarm clock.
helper=/usr/libexec/mindlark/mindlark-wake
echo "== getcap $helper"
getcap "$helper"
getcap "$helper" | grep -q cap_wake_alarm
answer=$(echo stop | setpriv --reuid=nobody --regid=nogroup --clear-groups "$helper")
echo "as nobody: $answer"
[[ $answer == ready ]]
for module in sound mail; do
  found=(/usr/lib/*/mindlark/"mindlark-$module.so")
  [[ -f ${found[0]} ]] || { echo "the $module module is not installed" >&2; exit 1; }
done

cleanup
trap - EXIT
if dpkg-query -W -f='${Status}' mindlark 2>/dev/null | grep -q 'install ok installed'; then
  echo "mindlark is still installed" >&2
  exit 1
fi
echo "package: $deb built, checked, installed, run and removed"
