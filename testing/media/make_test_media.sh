#!/bin/sh
# Makes the small media files the video tests play, into the folder given as the only argument
# (the ffmpeg tool is taken from $FFMPEG when set).
# Everything is generated with the ffmpeg command-line tool so that no binary is kept in the repository.
set -eu

out="$1"
mkdir -p "$out/hls" "$out/abr"
ff() { "${FFMPEG:-ffmpeg}" -hide_banner -loglevel error -nostdin -y "$@"; }

# A short GOP keeps seeks cheap and lets the truncated copy still hold whole pictures.
x264="-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 15 -keyint_min 15 -sc_threshold 0"

# 3 s of a moving test pattern in 2:1, no audio.
ff -f lavfi -i testsrc2=size=256x128:rate=30:duration=3 $x264 -movflags +faststart "$out/pattern.mp4"

# Top-bottom stereo: the top (left eye) is red, the bottom (right eye) is blue.
ff -f lavfi -i color=c=red:size=128x64:rate=30:duration=2 \
   -f lavfi -i color=c=blue:size=128x64:rate=30:duration=2 \
   -filter_complex "[0:v][1:v]vstack" $x264 -movflags +faststart "$out/stereo_tb.mp4"

# Pattern with a 440 Hz tone.
ff -f lavfi -i testsrc2=size=256x128:rate=30:duration=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 \
   $x264 -c:a aac -b:a 96k -ac 2 -shortest -movflags +faststart "$out/audio.mp4"

# An HLS rendition of the pattern in 1 s segments.
ff -i "$out/pattern.mp4" -c copy -f hls -hls_time 1 -hls_playlist_type vod \
   -hls_segment_filename "$out/hls/segment%02d.ts" "$out/hls/index.m3u8"

# 6 s in three renditions of constant rate (about 110, 330 and 990 kbit/s as the master playlist
# states them) in 1 s segments, for choosing by the network's rate.
ff -f lavfi -i testsrc2=size=256x128:rate=30:duration=6 \
   -filter_complex "[0:v]split=3[a][b][c];[a]scale=64:32[lo];[b]scale=128:64[mid];[c]null[hi]" \
   -map "[lo]" -map "[mid]" -map "[hi]" $x264 -x264-params nal-hrd=cbr \
   -b:v:0 100k -minrate:v:0 100k -maxrate:v:0 100k -bufsize:v:0 50k \
   -b:v:1 300k -minrate:v:1 300k -maxrate:v:1 300k -bufsize:v:1 150k \
   -b:v:2 900k -minrate:v:2 900k -maxrate:v:2 900k -bufsize:v:2 450k \
   -f hls -hls_time 1 -hls_playlist_type vod -var_stream_map "v:0 v:1 v:2" -master_pl_name master.m3u8 \
   -hls_segment_filename "$out/abr/v%v/segment%02d.ts" "$out/abr/v%v/index.m3u8"

# Two cues; a byte-order mark and CRLF line ends as editors on other systems write them.
printf '\357\273\2771\r\n00:00:00,200 --> 00:00:01,000\r\nFirst line\r\n\r\n2\r\n00:00:01,500 --> 00:00:02,500\r\nSecond line\r\nand more\r\n' \
  > "$out/subs.srt"

# The first part of a playable file: it opens and ends early.
size=$(wc -c < "$out/audio.mp4")
head -c $((size / 2)) "$out/audio.mp4" > "$out/truncated.mp4"

# A tiny clip with sound, the seed that the robustness test mutates.
ff -f lavfi -i testsrc2=size=64x32:rate=30:duration=0.4 -f lavfi -i sine=sample_rate=8000:duration=0.4 \
   $x264 -c:a aac -b:a 16k -ac 1 -shortest -movflags +faststart "$out/tiny.mp4"

# Not a video at all.
printf 'this is not a video\n' > "$out/not_video.mp4"
