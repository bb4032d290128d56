/*
 * Finds V4L2 capture devices and takes one still through FFmpeg. CaptureStill opens the input,
 * picks its video stream and a decoder, feeds packets until a first frame comes out, then converts
 * that frame and writes it as a JPEG. It blocks its thread; a Deadline handed to FFmpeg as
 * interrupt callback ends slow calls on timeout or cancellation. The small deleters free the
 * FFmpeg objects on each early return.
 */
#include "engine/pickers/camera_still.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include "engine/media/picture.h"
#include "engine/pickers/jpeg_writer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool IsCaptureDevice(const fs::path& node) {
  const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  v4l2_capability caps{};
  const bool answers = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
  ::close(fd);
  // One camera can own several nodes. When V4L2_CAP_DEVICE_CAPS is set, capabilities describes the
  // whole device and device_caps just the node opened, so a camera's metadata node is not taken
  // for a capture one. A failed query leaves the zeroed struct, and answers is false.
  const std::uint32_t kinds = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  return answers && (kinds & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

struct Deadline {
  Clock::time_point until;
  std::function<bool()> cancelled;
  // FFmpeg calls this during blocking work and aborts the call when it returns non-zero.
  static int Interrupt(void* self) {
    const auto* deadline = static_cast<const Deadline*>(self);
    return Clock::now() > deadline->until || (deadline->cancelled && deadline->cancelled());
  }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's free functions want the address of a pointer so they can null it; here that is the
// deleter's own copy.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

}  // namespace

std::vector<std::string> VideoCaptureDevices(const fs::path& folder) {
  std::vector<std::string> devices;
  std::error_code ec;
  // With ec given, a folder that cannot be read yields no entries instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0 && entry.is_character_file(ec) && IsCaptureDevice(entry.path())) {
      devices.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified, and the picker takes the first entry, so sorting keeps its
  // choice stable. The order is by text: "video10" comes before "video2".
  std::sort(devices.begin(), devices.end());
  return devices;
}

bool CaptureStill(const std::string& inputFormat, const std::string& device, const fs::path& jpeg,
                  std::chrono::milliseconds timeout, std::function<bool()> cancelled, std::string& error) {
  // Device inputs such as "video4linux2" and "lavfi" are found by name only once they are
  // registered.
  avdevice_register_all();
  const AVInputFormat* input = av_find_input_format(inputFormat.c_str());
  if (!input) {
    error = "this FFmpeg has no " + inputFormat + " input";
    return false;
  }
  // One time limit spans opening, probing and reading together. FFmpeg keeps a pointer to this
  // local, so it must be declared before the format context and thus be destroyed after it.
  Deadline deadline{Clock::now() + timeout, std::move(cancelled)};
  AVFormatContext* opened = avformat_alloc_context();
  if (!opened) {
    error = "out of memory";
    return false;
  }
  opened->interrupt_callback = {&Deadline::Interrupt, &deadline};
  // On failure avformat_open_input frees the context itself, so the unique_ptr may take ownership
  // only after success.
  if (const int result = avformat_open_input(&opened, device.c_str(), input, nullptr); result < 0) {
    error = "the camera " + device + " cannot be opened: " + AvError(result);
    return false;
  }
  std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
  if (const int result = avformat_find_stream_info(format.get(), nullptr); result < 0) {
    error = "the camera " + device + " gives no picture: " + AvError(result);
    return false;
  }
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    error = "the camera " + device + " gives no picture it can decode";
    return false;
  }
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
      avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    error = "the camera's pictures cannot be decoded";
    return false;
  }
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  // A decoder may need several packets before it gives a frame, so the loop goes on until one
  // comes or reading ends. Packets of other streams are dropped, and each packet is released
  // before the next read.
  while (true) {
    const int read = av_read_frame(format.get(), packet.get());
    if (read < 0) {
      error = "the camera " + device + " stopped before a picture came: " + AvError(read);
      return false;
    }
    const bool ours = packet->stream_index == stream;
    if (ours) avcodec_send_packet(decoder.get(), packet.get());
    av_packet_unref(packet.get());
    if (ours && avcodec_receive_frame(decoder.get(), frame.get()) == 0) break;
  }
  PictureConverter converter;
  const auto picture = converter.Convert(*frame);
  if (!picture) {
    error = "the camera's picture cannot be converted";
    return false;
  }
  return WriteJpeg(*picture, jpeg, 90, error);
}

}  // namespace engine
