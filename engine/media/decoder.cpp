/*
 * Demuxes and decodes a media source in the background. A reader thread opens the source and hands
 * compressed packets to one decoder thread per stream, and these push timestamped pictures and
 * sounds into the queues the caller takes from. A serial number ties packets and output to one
 * timeline: a seek brings a new serial, the reader clears the queues with it, and a decoder thread
 * flushes its codec when it meets it. The mutex guards the state, error, info, pending seek and
 * buffer figures shared with the caller. Shutdown wakes the threads first, then joins the reader
 * before the decoder threads.
 */
#include "engine/media/decoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/media/picture.h"
#include "engine/media/rate_meter.h"
#include "engine/media/rendition_choice.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The libraries' own messages may quote URLs with their queries; this system logs for itself.
void SilenceLibraryLog() {
  // The FFmpeg log level is global to the process, so one call serves every decoder.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// One entry for a decoder thread. An end marker has no packet and 0 bytes; it makes DecodeLoop
// drain the codec and report the end.
struct PacketItem {
  int serial = 0;
  bool endOfStream = false;
  std::shared_ptr<AVPacket> packet;
  size_t bytes = 0;
};

// Moves the contents out and leaves the source packet blank, so the reader can use the same
// AVPacket for its next read.
std::shared_ptr<AVPacket> TakePacket(AVPacket* source) {
  AVPacket* packet = av_packet_alloc();
  av_packet_move_ref(packet, source);
  return {packet, [](AVPacket* p) { av_packet_free(&p); }};
}

// Takes over the frame's buffers without copying pixels. The source is left blank, which makes the
// later av_frame_unref in DecodeLoop harmless.
std::shared_ptr<AVFrame> TakeFrame(AVFrame* source) {
  AVFrame* frame = av_frame_alloc();
  av_frame_move_ref(frame, source);
  return {frame, [](AVFrame* f) { av_frame_free(&f); }};
}

struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

struct FormatContextDeleter {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextDeleter>;

// Decides whether time-outs, rate metering and the check for a cut stream apply. The match is on
// lower-case prefixes; any other source is handled as a file.
bool IsNetworkSource(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// A network stream may end this far short of its stated duration (streams differ a little in length).
constexpr int64_t kEndToleranceMs = 500;
// Checked before each piece of up to 4096 bytes, so the text can pass 1 MiB by at most 4095 bytes.
constexpr int64_t kPlaylistLimitBytes = 1 << 20;

struct ResamplerDeleter {
  void operator()(SwrContext* context) const { swr_free(&context); }
};

// One stream's decoder thread: packets in, timestamped output out.
struct StreamDecoder {
  // Stays -1 when the source has no usable stream of this kind. Since packet stream indexes start
  // at 0, no packet is then routed here.
  int index = -1;
  // Borrowed from the format context, which owns it.
  AVStream* stream = nullptr;
  CodecContext codec;
  MediaQueue<PacketItem> packets{1u << 16};  // the reader keeps far fewer than this
  std::thread thread;
};

}  // namespace

struct MediaDecoder::Impl {
  Impl(std::string sourceIn, Limits limitsIn, Streaming streamingIn)
      : source(std::move(sourceIn)),
        limits(limitsIn),
        streaming(streamingIn),
        network(IsNetworkSource(source)),
        pictures(limits.pictures),
        sounds(limits.soundChunks) {}

  // Source and limits must stay declared ahead of network and the queues, which are initialised
  // from them in declaration order.
  const std::string source;
  const Limits limits;
  const Streaming streaming;
  const bool network;
  RateMeter meter;
  MediaQueue<DecodedPicture> pictures;
  MediaQueue<DecodedSound> sounds;

  // Atomic because FFmpeg's interrupt callback reads it in the middle of blocking calls, without
  // the mutex.
  std::atomic<bool> aborted{false};
  std::atomic<bool> convertAhead{false};
  mutable std::mutex mutex;
  std::condition_variable wake;  // the reader waits here for room, a seek or the end
  State state = State::Opening;
  std::string error;
  // Position in milliseconds and the serial for its timeline. A newer request overwrites one still
  // waiting, so just the latest is carried out.
  std::optional<std::pair<int64_t, int>> seekRequest;
  MediaInfo info;
  bool cut = false;
  BufferState buffer;
  int64_t readUntilMs[2] = {0, 0};  // per stream (picture, sound), on the current timeline

  // Declared before the two stream decoders so that it is destroyed after them; their stream
  // pointers lead into it.
  FormatContext format;
  // Start time of the source, subtracted from timestamps so that positions count from 0. It is set
  // before the decoder threads start, which lets them read it without a lock.
  int64_t startMs = 0;
  StreamDecoder video, audio;
  std::thread reader;

  // A non-zero result makes a blocking FFmpeg call give up, which is how Stop gets the reader out
  // of a slow open or read.
  static int Interrupt(void* opaque) { return static_cast<Impl*>(opaque)->aborted.load() ? 1 : 0; }

  // Error and state change under one lock, so a caller that sees Failed finds the reason in place.
  void Fail(std::string why) {
    Log::Error("Could not open video " + Log::Url(source) + ": " + why);
    std::lock_guard lock(mutex);
    error = std::move(why);
    state = State::Failed;
  }

  // Fills in the decoder once every step has succeeded. On false its index is still -1, and the
  // other methods treat the stream as absent.
  bool OpenStream(StreamDecoder& decoder, AVMediaType type) {
    const int index = av_find_best_stream(format.get(), type, -1, -1, nullptr, 0);
    if (index < 0) return false;
    AVStream* stream = format->streams[index];
    // Cover art is stored as a video stream; refusing it lets a song with a cover count as sound
    // without video.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return false;
    context->pkt_timebase = stream->time_base;
    if (type == AVMEDIA_TYPE_VIDEO) {
      // Every core for large pictures; small ones gain nothing from a pool of threads.
      const bool large = int64_t{context->width} * context->height >= 1280 * 720;
      // 1920x1080 is 2,073,600 pixels, above the limit of 921,600, and gets 0, which lets FFmpeg
      // choose the count. 640x360 is 230,400 and gets two threads.
      context->thread_count = large ? 0 : 2;
      context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;
    decoder.index = index;
    decoder.stream = stream;
    decoder.codec = std::move(context);
    return true;
  }

  // Time-outs and re-opening at the position for network sources; none for files.
  AVDictionary* NetworkOptions() const {
    AVDictionary* options = nullptr;
    if (!network) return options;
    // The options are in microseconds, so 10 seconds become 10,000,000.
    const auto timeout = static_cast<int64_t>(streaming.timeoutSeconds * 1e6);
    av_dict_set_int(&options, "rw_timeout", timeout, 0);
    av_dict_set_int(&options, "timeout", timeout, 0);
    if (streaming.reopenAttempts > 0) {
      // The library waits 0, 1, 3, 7... seconds before each attempt and gives up past this delay.
      av_dict_set(&options, "reconnect", "1", 0);
      // Three attempts give (1 << 2) - 1 = 3, which admits the waits of 0, 1 and 3 seconds. The
      // cap of 12 keeps the shift in range, with 2047 as the largest delay.
      av_dict_set_int(&options, "reconnect_delay_max", (int64_t{1} << (std::min(streaming.reopenAttempts, 12) - 1)) - 1, 0);
    }
    return options;
  }

  // The text of a playlist, read with the stream's own time-outs; empty with `result` set on failure.
  std::string ReadPlaylist(const std::string& url, int& result) {
    AVIOContext* io = nullptr;
    AVIOInterruptCB interrupt{&Impl::Interrupt, this};
    AVDictionary* options = NetworkOptions();
    result = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    av_dict_free(&options);
    std::string text;
    if (result < 0) return text;
    unsigned char piece[4096];
    while (static_cast<int64_t>(text.size()) < kPlaylistLimitBytes) {
      const int n = avio_read(io, piece, sizeof piece);
      if (n == AVERROR_EOF) break;
      if (n < 0) {
        result = n;
        break;
      }
      text.append(reinterpret_cast<const char*>(piece), static_cast<size_t>(n));
    }
    avio_closep(&io);
    return text;
  }

  // Runs on the reader thread. Results gather in a local MediaInfo and are published together with
  // State::Open at the end, so callers don't see half-filled info. Errors while opening or probing
  // go unreported after an abort, since the interrupt itself causes such errors.
  bool Open() {
    const auto started = RateMeter::Clock::now();
    MediaInfo found;
    std::string url = source;
    if (network && streaming.followMaster && IsHlsPlaylist(source)) {
      int result = 0;
      const std::string text = ReadPlaylist(source, result);
      if (result < 0) {
        if (!aborted) Fail(ErrorText(result));
        return false;
      }
      found.renditions = ParseHlsMaster(text, source);
      // A playlist that lists no renditions is opened by its own address.
      if (!found.renditions.empty()) {
        std::vector<int64_t> bandwidths;
        for (const auto& r : found.renditions) bandwidths.push_back(r.bandwidth);
        found.rendition = FittingRendition(bandwidths, streaming.bitsPerSecond);
        url = found.renditions[static_cast<size_t>(found.rendition)].url;
      }
    }
    AVFormatContext* context = avformat_alloc_context();
    // Has to be set before the open call, or Stop could not interrupt a connection that hangs.
    context->interrupt_callback = {&Impl::Interrupt, this};
    AVDictionary* options = NetworkOptions();
    int result = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {  // the context is freed on failure
      if (!aborted) Fail(ErrorText(result));
      return false;
    }
    format.reset(context);
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) {
      if (!aborted) Fail(ErrorText(result));
      return false;
    }
    if (network) meter.Add(0, RateMeter::Clock::now() - started);
    found.hasVideo = OpenStream(video, AVMEDIA_TYPE_VIDEO);
    found.hasAudio = OpenStream(audio, AVMEDIA_TYPE_AUDIO);
    if (!found.hasVideo && !found.hasAudio) {
      Fail("no picture or sound stream that can be decoded");
      return false;
    }
    // FFmpeg gives container times in microseconds: a start_time of 1,400,000 becomes 1400 ms.
    if (format->start_time != AV_NOPTS_VALUE) startMs = format->start_time / 1000;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) found.durationMs = format->duration / 1000;
    if (found.hasVideo) {
      found.width = video.codec->width;
      found.height = video.codec->height;
      const AVRational rate = av_guess_frame_rate(format.get(), video.stream, nullptr);
      found.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    }
    if (found.hasAudio) {
      found.audio.sampleRate = audio.codec->sample_rate;
      found.audio.channels = std::clamp(audio.codec->ch_layout.nb_channels, 1, 2);
    }
    // The threads start after both streams are opened and startMs is set, as they use these
    // without locking. Each gets its own copy of the info.
    if (found.hasVideo) video.thread = std::thread([this, found] { DecodePictures(found); });
    if (found.hasAudio) audio.thread = std::thread([this, found] { DecodeSounds(found); });
    std::lock_guard lock(mutex);
    info = found;
    state = State::Open;
    return true;
  }

  // Converts from the stream's time base to the zero-based timeline. With a 1/90000 base and
  // startMs 1400, timestamp 180000 is 2000 ms and comes out as 600.
  int64_t ToMs(int64_t timestamp, const AVStream* stream) const {
    return av_rescale_q(timestamp, stream->time_base, AVRational{1, 1000}) - startMs;
  }

  // The byte limit stops reading at once. Otherwise each stream present must have enough packets,
  // so a well-filled picture queue does not hold back sound that is still short.
  bool QueuesFull() const {
    if (video.packets.Bytes() + audio.packets.Bytes() > limits.packetBytes) return true;
    const auto enough = [&](const StreamDecoder& s) { return s.index < 0 || s.packets.Size() >= limits.packetsPerStream; };
    return enough(video) && enough(audio);
  }

  void ClearAll(int serial) {
    video.packets.Clear(serial);
    audio.packets.Clear(serial);
    pictures.Clear(serial);
    sounds.Clear(serial);
  }

  // Locks the mutex itself, so the caller must not hold it.
  void PushEnd(int serial) {
    for (StreamDecoder* s : {&video, &audio}) {
      if (s->index >= 0) s->packets.Push(PacketItem{serial, true, nullptr, 0});
    }
    std::lock_guard lock(mutex);
    buffer.ended = true;
  }

  // Called with the mutex held.
  void StartTimeline(int serial, int64_t fromMs) {
    buffer = BufferState{serial, fromMs, false, false};
    readUntilMs[0] = readUntilMs[1] = fromMs;
  }

  // Moves the buffered end forward. It must run before TakePacket blanks the packet. With both
  // streams present the earlier end counts: pictures read to 4000 ms and sound to 3500 ms give
  // 3500.
  void NoteRead(const AVPacket& packet, int which, const AVStream* stream) {
    const int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (timestamp == AV_NOPTS_VALUE) return;
    const int64_t end = ToMs(timestamp + std::max<int64_t>(packet.duration, 0), stream);
    std::lock_guard lock(mutex);
    // Packets come in decoding order, so reordered pictures can step back in time; the maximum
    // keeps the end from moving back with them.
    readUntilMs[which] = std::max(readUntilMs[which], end);
    const bool both = video.index >= 0 && audio.index >= 0;
    buffer.untilMs = both ? std::min(readUntilMs[0], readUntilMs[1]) : readUntilMs[video.index >= 0 ? 0 : 1];
  }

  // A network stream read to its end is cut when it ended short of its stated duration.
  bool EndedShort() {
    // Compares the stream that reached furthest. For a stated 10000 ms, 9600 is accepted and 9400
    // counts as short; an unknown duration is not judged.
    std::lock_guard lock(mutex);
    const int64_t reached = std::max(readUntilMs[0], readUntilMs[1]);
    return info.durationMs > 0 && reached < info.durationMs - kEndToleranceMs;
  }

  // The reader's loop: each pass carries out a pending seek, waits, or reads one packet. After the
  // end of the source it stays alive, because a later seek can start reading again.
  void Read() {
    SilenceLibraryLog();
    if (!Open()) return;
    AVPacket* packet = av_packet_alloc();
    int serial = 0;
    bool ended = false;
    while (!aborted) {
      std::optional<std::pair<int64_t, int>> seek;
      {
        std::unique_lock lock(mutex);
        const bool full = !ended && QueuesFull();
        buffer.full = full;
        if (!seekRequest && (ended || full)) {
          // The wake-up is signalled by Seek and Stop, not by decoder threads taking packets, so
          // the 5 ms time-out is what notices new room.
          wake.wait_for(lock, std::chrono::milliseconds(5));
          continue;
        }
        seek = std::exchange(seekRequest, std::nullopt);
        if (seek) StartTimeline(seek->second, seek->first);
      }
      if (seek) {
        // Back to the container's clock in microseconds: position 5000 with startMs 1400 gives
        // 6,400,000.
        const int64_t target = (seek->first + startMs) * 1000;
        // With the target as upper bound the seek lands at or before it, so output can begin
        // earlier than the position asked for.
        const int result = avformat_seek_file(format.get(), -1, INT64_MIN, target, target, 0);
        // Adopted even when the seek fails, so what follows carries the serial the caller now
        // expects.
        serial = seek->second;
        ClearAll(serial);
        if (result < 0) {
          Log::Warning("Could not seek in video " + Log::Url(source) + ": " + ErrorText(result));
          // ClearAll has just removed the earlier end marker, so the new timeline needs one of its
          // own.
          if (ended) PushEnd(serial);  // nothing more will come on the new timeline
        } else {
          ended = false;
          std::lock_guard lock(mutex);
          cut = false;
        }
        continue;
      }
      const auto before = RateMeter::Clock::now();
      const int result = av_read_frame(format.get(), packet);
      if (network && result >= 0) meter.Add(static_cast<uint64_t>(packet->size), RateMeter::Clock::now() - before);
      if (result == AVERROR(EAGAIN)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      if (result < 0) {
        if (aborted) break;
        if (network && (result != AVERROR_EOF || EndedShort())) {
          Log::Warning("Video " + Log::Url(source) + " broke off: " +
                       (result == AVERROR_EOF ? std::string("the body ended short") : ErrorText(result)));
          std::lock_guard lock(mutex);
          cut = true;
        } else if (result != AVERROR_EOF) {
          // A damaged or cut-off file ends where it can no longer be read.
          Log::Warning("Video " + Log::Url(source) + " ends early: " + ErrorText(result));
        }
        // The locks taken above have been released by now, as PushEnd needs the mutex.
        PushEnd(serial);
        ended = true;
        continue;
      }
      StreamDecoder* target = packet->stream_index == video.index ? &video
                              : packet->stream_index == audio.index ? &audio
                                                                   : nullptr;
      // Packets of other streams, such as subtitles, are dropped here.
      if (!target) {
        av_packet_unref(packet);
        continue;
      }
      NoteRead(*packet, target == &video ? 0 : 1, target->stream);
      // Read before TakePacket, which resets the packet's size.
      const auto size = static_cast<size_t>(packet->size);
      target->packets.Push(PacketItem{serial, false, TakePacket(packet), size});
    }
    av_packet_free(&packet);
  }

  // Runs the send/receive loop of one stream; `emit` sees each decoded frame (and may take its data).
  template <class Emit>
  void DecodeLoop(StreamDecoder& decoder, Emit emit, std::function<void(int serial)> onEnd) {
    AVFrame* frame = av_frame_alloc();
    int serial = -1;
    while (auto item = decoder.packets.Pop()) {
      if (item->serial != serial) {
        // Drops frames the codec still holds from before the seek. The first serial needs no
        // flush, as the codec is fresh.
        if (serial != -1) avcodec_flush_buffers(decoder.codec.get());
        serial = item->serial;
      }
      // A damaged packet is skipped; the next keyframe recovers the picture.
      avcodec_send_packet(decoder.codec.get(), item->endOfStream ? nullptr : item->packet.get());
      while (avcodec_receive_frame(decoder.codec.get(), frame) == 0) {
        emit(frame, serial);
        av_frame_unref(frame);
      }
      if (item->endOfStream) {
        // A drained codec refuses new packets until it is flushed; this readies it for a seek
        // after the end.
        avcodec_flush_buffers(decoder.codec.get());
        onEnd(serial);
      }
    }
    av_frame_free(&frame);
  }

  void DecodePictures(MediaInfo found) {
    // 25 frames a second give 40 ms and 29.97 give 33; an unknown rate is taken as 40 ms.
    const int64_t frameMs = found.frameRate > 0 ? std::max<int64_t>(1, std::llround(1000 / found.frameRate)) : 40;
    int64_t nextMs = 0;
    PictureConverter converter;
    DecodeLoop(
        video,
        [&](AVFrame* frame, int serial) {
          const int64_t timestamp = frame->best_effort_timestamp;
          // A frame without a timestamp is placed right after the one before it.
          const int64_t ptsMs = timestamp == AV_NOPTS_VALUE ? nextMs : ToMs(timestamp, video.stream);
          nextMs = ptsMs + frameMs;
          DecodedPicture picture{serial, false, ptsMs, frameMs, nullptr, nullptr};
          if (convertAhead) picture.texture = converter.Convert(*frame);
          // Without conversion ahead, or when it yields no texture, the raw frame is passed on
          // instead.
          if (!picture.texture) picture.frame = TakeFrame(frame);
          pictures.Push(std::move(picture));
        },
        [&](int serial) { pictures.Push(DecodedPicture{serial, true, nextMs, 0, nullptr, nullptr}); });
  }

  // Turns sound frames into interleaved floats at the rate and channel count published in the
  // info. The resampler is rebuilt whenever a frame's rate, format or layout differs from the last
  // one.
  void DecodeSounds(MediaInfo found) {
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    int inRate = 0, inFormat = -1;
    AVChannelLayout inLayout{};
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, found.audio.channels);
    int64_t nextMs = 0;
    DecodeLoop(
        audio,
        [&](AVFrame* frame, int serial) {
          if (!resampler || frame->sample_rate != inRate || frame->format != inFormat ||
              av_channel_layout_compare(&frame->ch_layout, &inLayout) != 0) {
            av_channel_layout_uninit(&inLayout);
            // A layout that gives a channel count without an order is replaced by the default
            // layout for that count.
            if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0 || inLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
              const int channels = inLayout.nb_channels > 0 ? inLayout.nb_channels : found.audio.channels;
              av_channel_layout_uninit(&inLayout);
              av_channel_layout_default(&inLayout, channels);
            }
            SwrContext* context = nullptr;
            if (swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_FLT, found.audio.sampleRate, &inLayout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(context) < 0) {
              swr_free(&context);
              // This frame is dropped, and the empty resampler makes the next frame try again.
              resampler.reset();
              inRate = 0;
              return;
            }
            resampler.reset(context);
            inRate = frame->sample_rate;
            inFormat = frame->format;
          }
          const int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
          if (capacity <= 0) return;
          DecodedSound sound;
          sound.serial = serial;
          sound.samples.resize(static_cast<size_t>(capacity) * static_cast<size_t>(found.audio.channels));
          auto* out = reinterpret_cast<uint8_t*>(sound.samples.data());
          const int produced = swr_convert(resampler.get(), &out, capacity,
                                           const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
          if (produced <= 0) return;
          sound.samples.resize(static_cast<size_t>(produced) * static_cast<size_t>(found.audio.channels));
          const int64_t timestamp = frame->best_effort_timestamp;
          sound.ptsMs = timestamp == AV_NOPTS_VALUE ? nextMs : ToMs(timestamp, audio.stream);
          // Whole milliseconds, rounded down: 1024 frames at 48000 Hz are 21 ms.
          sound.durationMs = int64_t{produced} * 1000 / found.audio.sampleRate;
          nextMs = sound.ptsMs + sound.durationMs;
          sounds.Push(std::move(sound));
        },
        [&](int serial) { sounds.Push(DecodedSound{serial, true, nextMs, 0, {}}); });
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
  }

  // The flag goes up first so that woken threads see it, and aborting the queues releases threads
  // waiting on them. The reader is joined before the decoder threads because Open, which runs on
  // it, may still be creating them.
  void Stop() {
    aborted = true;
    wake.notify_all();
    for (StreamDecoder* s : {&video, &audio}) s->packets.Abort();
    pictures.Abort();
    sounds.Abort();
    if (reader.joinable()) reader.join();
    // The reader started the decoder threads, if any, before it ended.
    for (StreamDecoder* s : {&video, &audio}) {
      if (s->thread.joinable()) s->thread.join();
    }
  }
};

MediaDecoder::MediaDecoder(std::string source) : MediaDecoder(std::move(source), Limits{}) {}

MediaDecoder::MediaDecoder(std::string source, Limits limits) : MediaDecoder(std::move(source), limits, Streaming{}) {}

MediaDecoder::MediaDecoder(std::string source, Limits limits, Streaming streaming)
    : impl_(std::make_unique<Impl>(std::move(source), limits, streaming)) {
  // Started in the constructor's body, when Impl is complete. The thread holds a raw pointer,
  // which stays valid because the destructor joins it before impl_ is freed.
  impl_->reader = std::thread([impl = impl_.get()] { impl->Read(); });
}

MediaDecoder::~MediaDecoder() { impl_->Stop(); }

MediaDecoder::State MediaDecoder::state() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state;
}

const MediaInfo& MediaDecoder::info() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->info;
}

std::string MediaDecoder::error() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->error;
}

bool MediaDecoder::WasCut() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->cut;
}

BufferState MediaDecoder::Buffered() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->buffer;
}

double MediaDecoder::MeasuredBitsPerSecond() const { return impl_->meter.BitsPerSecond(); }

// Leaves the request for the reader and returns without waiting for it. Negative positions become
// 0.
void MediaDecoder::Seek(int64_t positionMs, int serial) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->seekRequest = {std::max<int64_t>(0, positionMs), serial};
  }
  impl_->wake.notify_all();
}

// Affects pictures decoded from now on; those already queued keep their raw frames.
void MediaDecoder::ConvertPicturesAhead() { impl_->convertAhead = true; }

MediaQueue<DecodedPicture>& MediaDecoder::pictures() { return impl_->pictures; }
MediaQueue<DecodedSound>& MediaDecoder::sounds() { return impl_->sounds; }

}  // namespace engine
