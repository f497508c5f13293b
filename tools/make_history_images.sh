#!/bin/sh
# Renders the transaction history's icons and its empty-state image from their SVG
# sources in tools/art (needs rsvg-convert, Debian librsvg2-bin). Icons are rendered
# at twice the size they are shown at, to stay sharp on high-density screens.
set -eu
cd "$(dirname "$0")/.."
out=assets/images
for name in filters no-transactions-image time-line-icon check-small deposit-icon withdraw-icon exchange-icon \
    nft-icon cards-icon buy-icon filter-cancel-icon dialog-close-icon; do
  rsvg-convert "tools/art/$name.svg" -o "$out/$name.png"
done
