#!/usr/bin/env bash
# Renders the program's icon, data/ombel.svg, as the 64 px PNG that is
# committed beside it (window icon and hicolor/64x64). Run it after changing
# the SVG; needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
donnees=$(cd "$(dirname "$0")/../data" && pwd)
rsvg-convert --width 64 --height 64 --format png --output "$donnees/ombel-64.png" "$donnees/ombel.svg"
