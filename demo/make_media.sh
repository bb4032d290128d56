#!/bin/sh
# Makes the demo's media with the FFmpeg command-line tools: test patterns a few seconds long,
# one video as HLS in three renditions, two subtitle files, the scenario's content bundle and the
# pictures with their sized copies.
# Usage: demo/make_media.sh OUT
# OUT then holds storage/<bucket>/flamelink/media/..., a seed folder of its own: start the
# server with --seed demo/seed --seed OUT.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT" >&2
  exit 2
fi
command -v ffmpeg >/dev/null 2>&1 || { echo "$0: ffmpeg is not installed" >&2; exit 1; }

BUCKET=orvovr-demo.appspot.com
MEDIA="$1/storage/$BUCKET/flamelink/media"
mkdir -p "$MEDIA/hls" "$MEDIA/sized/375_9999_100" "$MEDIA/sized/667_9999_100"

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

# video NAME SOURCE WIDTHxHEIGHT: 3 s of a test pattern with a tone, keyframe every second.
video() {
  ff -f lavfi -i "$2=size=$3:rate=30:duration=3" -f lavfi -i "sine=frequency=440:duration=3" \
     -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -c:a aac -b:a 64k -shortest \
     -movflags +faststart "$MEDIA/$1"
}
video reef_hd.mp4 testsrc2 1280x640
video reef_sd.mp4 testsrc2 640x320
video forest_hd.mp4 smptehdbars 1280x640
video forest_sd.mp4 smptehdbars 640x320
video city_hd.mp4 rgbtestsrc 1280x640

# The reef video as HLS in three renditions (320, 640 and 1280 wide) under a master playlist, so
# the player picks the one the network carries. A storage URL escapes the whole object name into
# one path segment, so the playlists name what they list by escaped name, relative to themselves.
ff -f lavfi -i "testsrc2=size=1280x640:rate=30:duration=3" -f lavfi -i "sine=frequency=440:duration=3" \
   -filter_complex "[0:v]split=3[a][b][c];[a]scale=320:160[v0];[b]scale=640:320[v1];[c]null[v2]" \
   -map "[v0]" -map 1:a -map "[v1]" -map 1:a -map "[v2]" -map 1:a \
   -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -keyint_min 30 -sc_threshold 0 \
   -b:v:0 300k -b:v:1 900k -b:v:2 2500k -c:a aac -b:a 64k -shortest \
   -f hls -hls_time 1 -hls_playlist_type vod -var_stream_map "v:0,a:0 v:1,a:1 v:2,a:2" \
   -master_pl_name reef.m3u8 -hls_segment_filename "$MEDIA/hls/reef_%v_%03d.ts" "$MEDIA/hls/reef_%v.m3u8"
sed -i 's#^\(reef_[0-9]_[0-9]*\.ts\)$#flamelink%2fmedia%2fhls%2f\1?alt=media#' "$MEDIA"/hls/reef_[0-9].m3u8
sed -i 's#^\(reef_[0-9]\.m3u8\)$#flamelink%2fmedia%2fhls%2f\1?alt=media#' "$MEDIA/hls/reef.m3u8"

cat > "$MEDIA/reef.srt" <<'SRT'
1
00:00:00,000 --> 00:00:02,000
Welcome to the reef.

2
00:00:02,000 --> 00:00:03,000
Look for the test pattern fish.
SRT

cat > "$MEDIA/forest.srt" <<'SRT'
1
00:00:00,000 --> 00:00:03,000
The forest floor, in colour bars.
SRT

# The reef survey scenario's content bundle: its scene as data, in one JSON file.
cat > "$MEDIA/reef_survey.bundle.json" <<'JSON'
{"orvoBundle": 1, "scenes": [{"path": "Scenes/ReefSurvey.scene.json", "scene": {"objects": [
  {"name": "Survey", "children": [
    {"name": "Reef", "position": [0, 0, 3]},
    {"name": "Marker", "position": [1, 0, 3]}]}]}}]}
JSON

# picture FILE SOURCE WIDTHxHEIGHT: the full picture and its 375 and 667 wide copies.
picture() {
  case "$2" in
    *=*) spec="$2:size=$3" ;;
    *) spec="$2=size=$3" ;;
  esac
  ff -f lavfi -i "$spec" -frames:v 1 "$MEDIA/$1"
  for width in 375 667; do
    ff -i "$MEDIA/$1" -vf "scale=$width:-2" -frames:v 1 "$MEDIA/sized/${width}_9999_100/$1"
  done
}
picture pano.jpg testsrc2 2048x1024
picture pano_mono.jpg testsrc 2048x1024
for name in reef_thumb:testsrc2 forest_thumb:smptebars city_thumb:rgbtestsrc pano_thumb:testsrc \
            cat_ocean:"color=c=0x1f6f8b" cat_nature:"color=c=0x3f7f3f" cat_featured:"color=c=0xc08020" \
            marker:"color=c=0xd03030" author_logo:"color=c=0x303030"; do
  picture "${name%%:*}.png" "${name#*:}" 1334x750
done

echo "$1"
