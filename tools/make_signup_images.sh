#!/bin/sh
# Renders the sign-up success image from its SVG source in tools/art, at twice
# its 190 x 190 size on the page so that it stays sharp on high-density screens.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/.."
rsvg-convert -w 380 -h 380 tools/art/wallet-succesfully-created.svg -o assets/images/wallet-succesfully-created.png
