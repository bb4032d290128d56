// The 3840x1920 test video on the inward 360 sphere, drawn by the engine's window under Xvfb for its 10 s:
// pictures shown and dropped against the video's picture count, and the main thread's time per frame
// against a minimal SDL2 + OpenGL program that uploads the same decoded pictures to one textured quad
// (aim: no dropped picture, within 1.2x of the minimal program).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/media/player.h"
#include "engine/media/player_core.h"
#include "engine/render/gl.h"
#include "engine/window/window.h"
#include "engine/world/builtin_meshes.h"
#include "engine/world/camera.h"
#include "engine/world/mesh_renderer.h"
#include "testing/scratch_folder.h"
#include "testing/xvfb_server.h"

namespace {

using bench_support::Clock;
using bench_support::SecondsSince;

// Both programs draw at this size, and the X server's screen is made to match.
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kLongest = 12;  // seconds: the video's 10 and time to open it
const char* const kVideo = ORVO_SPHERE_VIDEO;

// Pace fills in the frame times; each benchmark adds the picture counts from its player
// afterwards.
struct Playback {
  int64_t frames = 0;
  double busySeconds = 0;  // in the frames, without the waits between them
  double longestFrame = 0;
  int64_t shown = 0, dropped = 0;
  double pictures = 0;  // the video's own count
};

// Where pictures were dropped: the frame that skipped them, and how long the frame before it took.
struct Drop {
  // An index counted from 0, as Pace raises p.frames only after the frame has returned.
  int64_t frame;
  double atSeconds, previousFrameMs, gapMs;
  int64_t pictures;
};

// Frames at about 60 a second until `frame` returns false or the time is up; only the frames are timed.
template <class Frame>
void Pace(Playback& p, Frame frame) {
  // Kept apart from next, so the time limit holds however often the schedule is moved.
  const auto start = Clock::now();
  auto next = start;
  while (SecondsSince(start) < kLongest) {
    const auto began = Clock::now();
    const bool more = frame();
    p.busySeconds += SecondsSince(began);
    p.longestFrame = std::max(p.longestFrame, SecondsSince(began));
    // Comes before the check of more, so the frame that ends playback is counted along with its
    // time.
    ++p.frames;
    if (!more) break;
    // Steps from the planned time, not from now, so small oversleeps do not add up.
    next += std::chrono::microseconds(16667);
    // After a late frame the schedule starts again from now. If a frame due to end by 16.7 ms
    // takes 40 ms, the next starts at 40 ms at once, with no burst of frames to catch up.
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }
}

void Report(benchmark::State& state, const Playback& p) {
  // The reported time is the mean per frame, not the length of playback: 600 frames with 1.2 s of
  // work give 2 ms. The check avoids dividing by zero when no frame ran.
  state.SetIterationTime(p.frames > 0 ? p.busySeconds / static_cast<double>(p.frames) : 0);
  state.counters["frames"] = static_cast<double>(p.frames);
  state.counters["video_pictures"] = p.pictures;
  state.counters["shown"] = static_cast<double>(p.shown);
  state.counters["dropped"] = static_cast<double>(p.dropped);
  state.counters["longest_frame_ms"] = p.longestFrame * 1000;
}

// For example, 30 pictures a second over 10,000 ms make 300.
double PictureCount(const engine::MediaInfo& info) { return info.frameRate * static_cast<double>(info.durationMs) / 1000; }

// The engine's own path: a camera inside the built-in sphere whose panorama material shows the player on it.
void BM_SphereVideoInWindow(benchmark::State& state) {
  // Declared outside the loop, so the display outlives the engine and its window.
  testing_support::XvfbServer xvfb(kWidth, kHeight);
  if (!xvfb.ok()) {
    state.SkipWithError(("no X server: " + xvfb.error()).c_str());
    return;
  }
  Playback p;
  for (auto _ : state) {
    // Declared before the engine, so the folder is still there while the engine shuts down.
    testing_support::ScratchFolder folder("orvo-bench-sphere");
    engine::EngineOptions options;
    options.dataFolder = folder.path() / "data";
    options.cacheFolder = folder.path() / "cache";
    options.configFolder = folder.path() / "config";
    engine::Engine engine(std::move(options));
    auto& scene = engine::SceneManager::CreateScene("Sphere");
    engine::SceneManager::SetActiveScene(scene);
    engine::WindowOptions windowOptions;
    windowOptions.width = kWidth;
    windowOptions.height = kHeight;
    // With vsync the buffer swap could wait for the display, and that wait would count as work.
    // Pace alone sets the rhythm.
    windowOptions.vsync = false;
    std::string error;
    if (!engine.Extension<engine::Window>().Open(windowOptions, &error)) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    auto& head = scene.CreateObject("Head");
    head.tag = engine::Camera::kMainCameraTag;
    head.AddComponent<engine::Camera>();
    auto& sphere = scene.CreateObject("Sphere");
    sphere.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MakeBuiltinMesh("builtin/InsideSphere"));
    sphere.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("sphere", "Skybox/360"));
    auto& player = sphere.AddComponent<engine::MediaPlayer>();
    // A video that cannot be opened or decoded is noticed through HasFailed, which ends Pace and
    // is checked again after it.
    player.OpenMedia(kVideo);
    std::vector<Drop> drops;
    const auto start = Clock::now();
    auto lastEnd = start;
    double previousMs = 0;
    int64_t firstPicture = -1;
    Pace(p, [&] {
      // The player only keeps a running total, so the drops of one frame are the difference across
      // RunFrame.
      const int64_t before = player.core().droppedFrames();
      const auto began = Clock::now();
      engine.RunFrame();
      if (firstPicture < 0 && player.DecodedCurrent()) firstPicture = p.frames;
      const int64_t now = player.core().droppedFrames();
      if (now > before) {
        // previousMs and lastEnd still describe the frame before, as they are updated further
        // down. A long frame and a long wait can so be told apart as the cause of a drop.
        drops.push_back({p.frames, SecondsSince(start), previousMs, std::chrono::duration<double, std::milli>(began - lastEnd).count(), now - before});
      }
      lastEnd = Clock::now();
      previousMs = std::chrono::duration<double, std::milli>(lastEnd - began).count();
      return !player.IsFinished() && !player.core().HasFailed();
    });
    std::printf("the first picture was drawn in frame %lld\n", static_cast<long long>(firstPicture));
    for (const Drop& d : drops) {
      std::printf("dropped %lld picture(s) in frame %lld at %.2f s; the frame before took %.1f ms, the wait after it %.1f ms\n",
                  static_cast<long long>(d.pictures), static_cast<long long>(d.frame), d.atSeconds, d.previousFrameMs, d.gapMs);
    }
    if (player.core().HasFailed()) {
      state.SkipWithError("the video did not play");
      return;
    }
    // Read while the engine still lives; the player goes with it at the end of the iteration.
    p.shown = player.core().presentedFrames();
    p.dropped = player.core().droppedFrames();
    p.pictures = PictureCount(player.core().info());
  }
  Report(state, p);
}
// Manual time is needed because Report hands over the mean frame time, not the time the loop took.
BENCHMARK(BM_SphereVideoInWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Needs no vertex buffer: vertices 0 to 3 become the corners (-1,-1), (1,-1), (-1,1) and (1,1) of
// a triangle strip. v is turned over because the picture's first row is its top: vertex 2, top
// left, gets uv (0,0).
const char* kQuadVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
  uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  gl_Position = vec4(p, 0.0, 1.0);
})";

// BT.709, limited range, as the test video is.
const char* kQuadFragment = R"(#version 330 core
in vec2 uv;
out vec4 colour;
uniform sampler2D planeY, planeU, planeV;
void main() {
  float y = (texture(planeY, uv).r - 16.0 / 255.0) * 255.0 / 219.0;
  float u = (texture(planeU, uv).r - 0.5) * 255.0 / 224.0, v = (texture(planeV, uv).r - 0.5) * 255.0 / 224.0;
  colour = vec4(clamp(vec3(y + 1.5748 * v, y - 0.1873 * u - 0.4681 * v, y + 1.8556 * u), 0.0, 1.0), 1.0);
})";

// The caller owns the shader and deletes it once the program is done with.
GLuint Shader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The minimal program: its own window and context, the same decoder, three planes on one quad.
void BM_MinimalQuad(benchmark::State& state) {
  testing_support::XvfbServer xvfb(kWidth, kHeight);
  if (!xvfb.ok()) {
    state.SkipWithError(("no X server: " + xvfb.error()).c_str());
    return;
  }
  Playback p;
  for (auto _ : state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("quad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_OPENGL);
    // A null context stands for either failure, so the one check below covers window and context.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      // Takes the message before the cleanup, whose own SDL calls could replace it.
      state.SkipWithError(SDL_GetError());
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    // No waiting for the display, as in the engine's window, so both frame times hold work only.
    SDL_GL_SetSwapInterval(0);
    GLuint program = glCreateProgram();
    GLuint vs = Shader(GL_VERTEX_SHADER, kQuadVertex), fs = Shader(GL_FRAGMENT_SHADER, kQuadFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vao = 0, planes[3] = {};
    // The core profile draws nothing without a bound vertex array, even one with no attributes.
    glGenVertexArrays(1, &vao);
    glGenTextures(3, planes);
    const char* names[3] = {"planeY", "planeU", "planeV"};
    for (int i = 0; i < 3; ++i) {
      // Sampler i reads texture unit i, the unit plane i is bound to at upload. glUniform1i acts
      // on the program in use, so glUseProgram has to come first.
      glUniform1i(glGetUniformLocation(program, names[i]), i);
      glBindTexture(GL_TEXTURE_2D, planes[i]);
      // The default filter expects mipmaps; with only level 0 uploaded, the texture would be
      // incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Rows are single bytes and may have any length; the default alignment of 4 would have GL skip
    // padding that is not there.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    engine::MediaPlayerCore player;
    player.Open(kVideo, true);
    const AVFrame* last = nullptr;
    int64_t lastPts = -1;
    const auto start = Clock::now();
    Pace(p, [&] {
      player.Tick(SecondsSince(start));
      player.TakeEvents();
      SDL_Event event;
      // Empties the event queue in every frame; the events themselves do not matter here.
      while (SDL_PollEvent(&event)) {
      }
      const engine::DecodedPicture* current = player.DecodedCurrent();
      // Uploads a picture once, though it may stay current for several frames. The timestamp is
      // compared too, because a new picture can arrive at the same address as the last one.
      if (current && current->frame && (current->frame.get() != last || current->frame->pts != lastPts)) {
        const AVFrame& f = *current->frame;
        last = &f;
        lastPts = f.pts;
        for (int i = 0; i < 3; ++i) {
          // The colour planes have half the width and height, rounded up: 3840x1920 gives
          // 1920x960, and a width of 5 gives 3.
          const int w = i == 0 ? f.width : (f.width + 1) / 2, h = i == 0 ? f.height : (f.height + 1) / 2;
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
          glBindTexture(GL_TEXTURE_2D, planes[i]);
          // The decoder may pad its rows. GL counts this length in pixels and linesize is in
          // bytes, which agree at one byte a pixel.
          glPixelStorei(GL_UNPACK_ROW_LENGTH, f.linesize[i]);
          glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, f.data[i]);
        }
      }
      glViewport(0, 0, kWidth, kHeight);
      glClear(GL_COLOR_BUFFER_BIT);
      glBindVertexArray(vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      // Inside the timed frame, as the comparison is with whole frames of the engine.
      SDL_GL_SwapWindow(window);
      return !player.IsFinished() && !player.HasFailed();
    });
    // This and the counts are taken before Close, while the player still has the video open.
    const bool failed = player.HasFailed();
    p.shown = player.presentedFrames();
    p.dropped = player.droppedFrames();
    p.pictures = PictureCount(player.info());
    player.Close();
    // The GL objects go while their context is current, then the context, then its window.
    glDeleteTextures(3, planes);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Checked only after the cleanup, so a failed video leaves no window or context behind.
    if (failed) {
      state.SkipWithError("the video did not play");
      return;
    }
  }
  Report(state, p);
}
BENCHMARK(BM_MinimalQuad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios(const bench_support::RatioReporter& times) {
  // Iterations and UseManualTime add these suffixes to the registered names, so changing either
  // call means changing the names here.
  times.PrintRatio("BM_SphereVideoInWindow/iterations:1/manual_time", "BM_MinimalQuad/iterations:1/manual_time",
                   "(frame time; aim: within 1.2x, and no dropped picture)");
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithRatios(argc, argv, PrintRatios); }
