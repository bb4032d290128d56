#!/bin/sh
# Makes the 360 video the sphere benchmark plays: 10 s of 3840x1920 at 30 pictures a second, written to
# the file given as the only argument (the ffmpeg tool is taken from $FFMPEG when set).
# Moving noise over the test pattern gives it a camera-like bit rate (about 30 Mbit/s).
set -eu

out="$1"
mkdir -p "$(dirname "$out")"
"${FFMPEG:-ffmpeg}" -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=3840x1920:rate=30:duration=10,noise=alls=6:allf=t" \
  -c:v libx264 -preset veryfast -threads 3 -pix_fmt yuv420p -b:v 30M -maxrate 30M -bufsize 60M -g 30 \
  -movflags +faststart "$out.part.mp4"
mv "$out.part.mp4" "$out"
