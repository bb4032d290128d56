// Audio and video decoding on the FFmpeg libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_sink.h"
#include "engine/media/hls_master.h"
#include "engine/media/queue.h"
#include "engine/services/texture.h"

struct AVFrame;

namespace engine {

struct MediaInfo {
  int64_t durationMs = 0;  // 0 when the source does not say (live streams)
  bool hasVideo = false;
  bool hasAudio = false;
  int width = 0;
  int height = 0;
  double frameRate = 0;
  AudioFormat audio;  // what the sound chunks carry
  // For an HLS master playlist: what it offers, and the one opened (-1 for any other source).
  std::vector<HlsRendition> renditions;
  int rendition = -1;
};

// How far reading has got on the current timeline.
struct BufferState {
  int serial = 0;
  int64_t untilMs = 0;  // every stream has been read up to here
  bool full = false;    // reading waits for room
  bool ended = false;   // nothing more will come on this timeline
};

// A decoded picture: in the decoder's own pixel format, or already as RGBA once someone shows pictures.
struct DecodedPicture {
  int serial = 0;
  bool endOfStream = false;  // marker after the last picture of a timeline
  int64_t ptsMs = 0;
  int64_t durationMs = 0;
  std::shared_ptr<AVFrame> frame;       // when not converted
  std::shared_ptr<const Texture> texture;  // when converted ahead
};

struct DecodedSound {
  int serial = 0;
  bool endOfStream = false;
  int64_t ptsMs = 0;
  int64_t durationMs = 0;
  std::vector<float> samples;  // interleaved, in MediaInfo::audio's format
};

// Opens a file path or URL (HLS included) and decodes it ahead of presentation: one thread reads
// and demultiplexes, one decodes pictures and one decodes sound, each feeding a bounded queue.
// Positions are milliseconds from the start of the media. Nothing here blocks the caller;
// destruction interrupts blocking network reads and joins the threads.
class MediaDecoder {
 public:
  enum class State { Opening, Open, Failed };

  struct Limits {
    size_t pictures = 6;
    size_t soundChunks = 96;
    size_t packetsPerStream = 48;     // reading pauses once every stream has this many waiting
    size_t packetBytes = 48u << 20;   // or once this much compressed data waits
  };

  // Network sources only.
  struct Streaming {
    double timeoutSeconds = 10;  // a connect, or a read that gets no data this long, fails
    int reopenAttempts = 2;      // re-opens at the position (HTTP Range) before a broken connection is a cut
    bool followMaster = true;    // an HLS master playlist opens one of its renditions...
    double bitsPerSecond = 0;    // ...the best that this rate carries (the lowest when 0)
  };

  explicit MediaDecoder(std::string source);
  MediaDecoder(std::string source, Limits limits);
  MediaDecoder(std::string source, Limits limits, Streaming streaming);
  ~MediaDecoder();
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  State state() const;
  // Valid once the state is Open.
  const MediaInfo& info() const;
  // Why opening failed (no URL query in it).
  std::string error() const;
  // A network stream that ended before its end (a read error, a short body): what was read
  // plays, then the media has failed. A file ends where it can no longer be read.
  bool WasCut() const;
  BufferState Buffered() const;
  // The rate the network delivered recently; 0 before anything arrived.
  double MeasuredBitsPerSecond() const;

  // Asynchronous: the queues are cleared and refilled from the keyframe at or before the
  // position, with items of the given serial (larger than every serial used before).
  void Seek(int64_t positionMs, int serial);

  // From now on pictures are converted to RGBA on the decoder thread, off the caller's frame.
  void ConvertPicturesAhead();

  MediaQueue<DecodedPicture>& pictures();
  MediaQueue<DecodedSound>& sounds();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
