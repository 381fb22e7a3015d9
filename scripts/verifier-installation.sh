#!/usr/bin/env bash
# Checks what `cmake --install` of a build puts on a machine, staged with
# DESTDIR under /usr: the files in their places, a valid .desktop file, and the
# installed program's command line (--help, --version, file names that look
# like Qt's options).
# Usage: scripts/verifier-installation.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
scene=$(mktemp -d)
trap 'rm -rf "$scene"' EXIT
echec() { echo "installation : $*" >&2; exit 1; }

DESTDIR="$scene/racine" cmake --install "$build" --prefix /usr >/dev/null
usr="$scene/racine/usr"
for f in bin/ombel bin/ombel-verifier share/applications/ombel.desktop share/icons/hicolor/scalable/apps/ombel.svg \
         share/icons/hicolor/64x64/apps/ombel.png share/doc/ombel/README.md \
         share/doc/ombel/examples/carnet.xml share/doc/ombel/examples/carnet-ui.xml; do
    [ -f "$usr/$f" ] || echec "$f manque"
done
[ -x "$usr/bin/ombel" ] || echec "bin/ombel n'est pas exécutable"

bureau="$usr/share/applications/ombel.desktop"
desktop-file-validate "$bureau" || echec "ombel.desktop refusé par desktop-file-validate"
grep -qx 'Exec=ombel %f' "$bureau" || echec "ombel.desktop : Exec"
grep -qx 'MimeType=application/xml;text/xml;' "$bureau" || echec "ombel.desktop : MimeType"
# PNG signature, then the IHDR width and height: 64 x 64.
[ "$(od -An -tx1 -j0 -N8 "$usr/share/icons/hicolor/64x64/apps/ombel.png" | tr -d ' \n')" = 89504e470d0a1a0a ] \
    || echec "l'icône 64 px n'est pas un PNG"
[ "$(od -An -tx1 -j16 -N8 "$usr/share/icons/hicolor/64x64/apps/ombel.png" | tr -d ' \n')" = 0000004000000040 ] \
    || echec "l'icône n'a pas 64 × 64 pixels"

# --help and --version answer without a window: with no display at all, any
# attempt to open one would end the program in error.
sans_ecran() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/ombel" "$@"; }
version=$(grep -m1 '^CMAKE_PROJECT_VERSION:' "$build/CMakeCache.txt" | cut -d= -f2)
[ "$(sans_ecran --version)" = "ombel $version" ] || echec "--version"
sans_ecran --help | head -n1 | grep -q '^Usage : ombel ' || echec "--help"
sans_ecran -h >/dev/null || echec "-h"

# A file name that Qt would take for one of its options reaches Ombel: its
# start-up error names it on standard error (the program then waits on its
# message box, and is ended here).
premiere_erreur() {
    local sortie="$scene/erreur" i
    : >"$sortie"
    (cd "$scene" && exec env QT_QPA_PLATFORM=offscreen "$usr/bin/ombel" "$@" 2>"$sortie" >/dev/null) &
    local pid=$!
    for i in $(seq 100); do
        grep -q '^ombel : ' "$sortie" && break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -m1 '^ombel : ' "$sortie" || true
}
printf '<d/>\n' >"$scene/-platform"
premiere_erreur -platform | grep -q '"-platform"' || echec "le fichier « -platform » n'a pas atteint Ombel"
premiere_erreur -- --style=x.xml | grep -q ' at --style=x.xml:' || echec "« -- --style=x.xml » n'a pas atteint Ombel"
premiere_erreur -- --help | grep -q ' at --help:' || echec "« -- --help » n'a pas atteint Ombel"
# The Debian package made by CPack: the program and its desktop entry in it,
# dependencies worked out by dpkg-shlibdeps, and the packaged program runs.
(cd "$scene" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scene/paquet" >"$scene/cpack.log" 2>&1) \
    || { cat "$scene/cpack.log" >&2; echec "cpack n'a pas fait le paquet"; }
paquet=$(ls "$scene"/paquet/ombel_*.deb 2>/dev/null | head -n1)
[ -n "$paquet" ] || echec "pas de paquet ombel_*.deb"
dependances=$(dpkg-deb -f "$paquet" Depends)
for d in libqt6widgets6 libxml2 libc6; do
    grep -q "\b$d\b" <<<"$dependances" || echec "le paquet ne dépend pas de $d ($dependances)"
done
[ "$(dpkg-deb -f "$paquet" Recommends)" = qt6-translations-l10n ] || echec "le paquet ne recommande pas les traductions de Qt"
contenu=$(dpkg-deb -c "$paquet")
for f in ./usr/bin/ombel ./usr/share/applications/ombel.desktop ./usr/share/icons/hicolor/scalable/apps/ombel.svg; do
    grep -q " $f\$" <<<"$contenu" || echec "le paquet ne contient pas $f"
done
dpkg-deb -x "$paquet" "$scene/deballe"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$scene/deballe/usr/bin/ombel" --version)" = "ombel $version" ] \
    || echec "le programme du paquet ne répond pas à --version"
echo "installation : correcte"

