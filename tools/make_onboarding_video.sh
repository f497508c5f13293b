#!/bin/sh
# Makes assets/videos/onboard-intro.mp4, the short introduction the client plays
# once before sign-in. Needs ffmpeg (with libx264) and rsvg-convert (librsvg2-bin).
# The client hands over to sign-in as the last whole second starts, so the
# picture is complete well before the end.
set -eu
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rsvg-convert -w 720 tools/art/white_logo.svg -o "$tmp/logo.png"
rsvg-convert -w 720 -h 720 tools/art/onboard_ring.svg -o "$tmp/ring.png"
mkdir -p assets/videos
ffmpeg -y -loglevel error \
  -f lavfi -i "gradients=s=1280x720:c0=0x161052:c1=0x2E2A9E:c2=0x5B47CF:c3=0x825BE6:nb_colors=4:x0=0:y0=0:x1=1280:y1=720:speed=0.008:d=6:r=30" \
  -loop 1 -framerate 30 -t 6 -i "$tmp/ring.png" \
  -loop 1 -framerate 30 -t 6 -i "$tmp/logo.png" \
  -filter_complex "
    [1:v]format=rgba,scale=w='trunc((360+260*min(1,t/2.2))/2)*2':h=-2:eval=frame,fade=in:st=0:d=1.2:alpha=1[ring];
    [2:v]format=rgba,fade=in:st=0.6:d=1.0:alpha=1[logo];
    [0:v][ring]overlay=x='(W-w)/2':y='(H-h)/2':eval=frame[bg];
    [bg][logo]overlay=x='(W-w)/2':y='(H-h)/2+24*max(0,1-(t-0.6)/1.2)':eval=frame,format=yuv420p[out]" \
  -map "[out]" -t 6 -an -c:v libx264 -preset veryslow -crf 30 -profile:v main -movflags +faststart \
  assets/videos/onboard-intro.mp4
