/*
 * Opens a sound file with FFmpeg, picks its best audio stream and decodes the whole of it into one
 * vector of interleaved floats. Packets read from the container go to the decoder, and a local
 * step drains the finished frames through a resampler that is set up from the first frame. The
 * output keeps the decoder's sample rate and has one or two channels. Each failure writes a
 * message starting with the file name into the error string and returns null; on success that
 * string is left untouched.
 */
#include "engine/media/audio_clip_file.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace engine {

namespace {

// UI clips are short; a longer file is a mistake (or a song) and would be held whole in memory.
constexpr double kLongestClipSeconds = 60;

// FFmpeg's free functions take the address of a pointer and null it. Here that is the by-value
// parameter, so the unique_ptr's own pointer is not touched during deletion.
struct Closer {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
  void operator()(SwrContext* c) const { swr_free(&c); }
  void operator()(AVPacket* p) const { av_packet_free(&p); }
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string Why(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, std::string name, std::string& error) {
  const std::string shown = file.filename().string();
  AVFormatContext* opened = nullptr;
  if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    error = shown + ": " + Why(code);
    return nullptr;
  }
  // Ownership starts here because avformat_open_input frees the context itself when it fails.
  std::unique_ptr<AVFormatContext, Closer> format(opened);
  if (int code = avformat_find_stream_info(format.get(), nullptr); code < 0) {
    error = shown + ": " + Why(code);
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  // Both a file without an audio stream and one whose audio has no decoder end here.
  if (index < 0 || codec == nullptr) {
    error = shown + ": no sound in it";
    return nullptr;
  }
  const AVStream* stream = format->streams[index];
  std::unique_ptr<AVCodecContext, Closer> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 || avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    error = shown + ": its sound cannot be decoded";
    return nullptr;
  }
  // The clamp fixes the output layout: 6 channels are mixed down to 2, and a reported count of 0
  // becomes 1.
  const AudioFormat out{decoder->sample_rate, std::clamp(decoder->ch_layout.nb_channels, 1, 2)};
  if (out.sampleRate <= 0) {
    error = shown + ": no sample rate";
    return nullptr;
  }
  // Counted in samples, not frames: 48000 Hz stereo gives 60 * 48000 * 2 = 5,760,000.
  const size_t mostSamples = static_cast<size_t>(kLongestClipSeconds * out.sampleRate) * static_cast<size_t>(out.channels);
  AVChannelLayout outLayout{};
  av_channel_layout_default(&outLayout, out.channels);
  std::unique_ptr<SwrContext, Closer> resampler;
  std::unique_ptr<AVPacket, Closer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, Closer> frame(av_frame_alloc());
  std::vector<float> samples;
  bool ok = true;
  // Frames of the decoder into floats; false on a fault or once the clip is too long.
  auto drain = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      // Built on the first frame, since the input format, rate and layout are read from decoded
      // data.
      if (!resampler) {
        AVChannelLayout inLayout{};
        if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0 || inLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
          const int channels = inLayout.nb_channels > 0 ? inLayout.nb_channels : out.channels;
          av_channel_layout_uninit(&inLayout);
          av_channel_layout_default(&inLayout, channels);
        }
        SwrContext* context = nullptr;
        const int made = swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_FLT, out.sampleRate, &inLayout,
                                             static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        resampler.reset(context);
        if (made < 0 || swr_init(context) < 0) return false;
      }
      const int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
      if (capacity <= 0) continue;
      const size_t at = samples.size();
      // Grown by the upper bound, then trimmed to what was written: a stereo bound of 1040 frames
      // adds 2080 floats, and 1024 produced frames keep 2048 of them.
      samples.resize(at + static_cast<size_t>(capacity) * static_cast<size_t>(out.channels));
      auto* target = reinterpret_cast<uint8_t*>(samples.data() + at);
      const int produced = swr_convert(resampler.get(), &target, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      samples.resize(at + static_cast<size_t>(std::max(produced, 0)) * static_cast<size_t>(out.channels));
      if (produced < 0 || samples.size() > mostSamples) return false;
    }
    return true;
  };
  while (ok && av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == index) ok = avcodec_send_packet(decoder.get(), packet.get()) >= 0 && drain();
    av_packet_unref(packet.get());
  }
  // The null packet puts the decoder in draining mode, so frames it still holds back reach the
  // clip.
  if (ok) ok = avcodec_send_packet(decoder.get(), nullptr) >= 0 && drain();
  av_channel_layout_uninit(&outLayout);
  if (!ok) {
    // The sample count tells the two causes of a false result apart.
    error = shown + (samples.size() > mostSamples ? ": longer than a clip may be (60 s)" : ": its sound cannot be decoded");
    return nullptr;
  }
  if (samples.empty()) {
    error = shown + ": no sound in it";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), out, std::move(samples));
}

}  // namespace engine
