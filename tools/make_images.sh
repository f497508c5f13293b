#!/bin/sh
# Renders the start-up, sign-in, sign-up and community images from their SVG sources in tools/art.
# Needs rsvg-convert (Debian: librsvg2-bin) and the Inter font for the logo's word mark.
# The background is a soft gradient that the window scales to cover itself, so it
# is rendered at half the design canvas to keep the file small. The sign-up success
# image is rendered at twice its 190 x 190 size on the page, to stay sharp on
# high-density screens.
set -eu
cd "$(dirname "$0")/.."
out=assets/images
mkdir -p "$out"
rsvg-convert -w 960 -h 668 tools/art/gradient_background.svg -o "$out/gradient_background.png"
for name in white_logo eye_icon eye_closed_icon no-wifi-shape; do
  rsvg-convert "tools/art/$name.svg" -o "$out/$name.png"
done
rsvg-convert -w 380 -h 380 tools/art/wallet-succesfully-created.svg -o "$out/wallet-succesfully-created.png"
# The side menu's icons are white line drawings shown 25 logical pixels high,
# rendered at twice that; its logo is the white logo at the column's width.
for svg in tools/art/dashboard/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert -w 50 -h 50 "$svg" -o "$out/$name.png"
done
rsvg-convert -w 520 tools/art/white_logo.svg -o "$out/desktop_dashboard_logo.png"
# The beneficiary screens' pictures and icons, at twice their size on screen.
for name in logo-icon no-contacts-image no-transactions-image deposit-icon withdraw-icon exchange-icon buy-icon \
  nft-icon cards-icon close-icon arrow-down-icon valid-mark-icon invalid-mark-icon; do
  rsvg-convert -z 2 "tools/art/$name.svg" -o "$out/$name.png"
done
# The market's arrows and the coin picture shown while a coin's own cannot be had.
for name in red_vector green-vector back_arrow sort_arrow; do
  rsvg-convert -w 48 -h 48 "tools/art/$name.svg" -o "$out/$name.png"
done
rsvg-convert -w 120 -h 120 tools/art/coin_placeholder.svg -o "$out/coin_placeholder.png"
rsvg-convert -w 600 -h 600 tools/art/onboard3.svg -o "$out/onboard3.png"
# The wallet screens' pictures, rendered at twice the size they are shown.
for svg in tools/art/wallet/*.svg; do
  rsvg-convert "$svg" -o "$out/$(basename "$svg" .svg).png"
done
# The Send dialog's unit switch, shown 16 logical pixels square, rendered at twice that.
rsvg-convert -w 32 -h 32 tools/art/arrow-for-back.svg -o "$out/arrow-for-back.png"
