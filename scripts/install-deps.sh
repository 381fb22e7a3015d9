#!/usr/bin/env bash
# Installs the Debian packages Ombel needs to build, run and test, without
# asking. Does nothing when they are all there.
# xml-core and docbook-xml give the system XML catalog and a real DTD in it,
# which the loading tests resolve through; clang and its runtime build the
# fuzz targets; desktop-file-utils checks the desktop entry, dpkg-dev gives
# CPack the dpkg-shlibdeps that works out the package's dependencies.
set -euo pipefail

paquets=(g++ cmake ninja-build pkg-config qt6-base-dev libxml2-dev zlib1g-dev libbenchmark-dev
         qt6-translations-l10n fonts-dejavu-core
         xml-core docbook-xml clang libclang-rt-14-dev
         desktop-file-utils dpkg-dev)

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installation de : ${manquants[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
