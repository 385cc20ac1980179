#!/usr/bin/env bash
# Unpacks a Debian source package into a folder, once: scripts/debian-source.sh PACKAGE DIR
# Builds for other targets (the web page, Arm) compile a library's own source where Debian's -dev
# package has only headers and a binary for this machine. Source packages come from the same
# Debian mirrors as the binary ones; their list is switched on here when it is not yet.
set -euo pipefail
package="$1"
dir="$2"
if ls -d "$dir/$package"-*/ >/dev/null 2>&1; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
command -v dpkg-source >/dev/null || $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev
if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee /etc/apt/sources.list.d/quillora-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | $SUDO tee /etc/apt/sources.list.d/quillora-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi
mkdir -p "$dir"
(cd "$dir" && apt-get source -qq "$package" >/dev/null 2>&1) || {
  echo "debian-source.sh: could not fetch the source package $package into $dir" >&2
  exit 1
}
ls -d "$dir/$package"-*/ >/dev/null
