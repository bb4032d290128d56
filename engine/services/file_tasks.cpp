/*
 * Runs blocking file work on a worker thread and publishes the outcome on the main thread. Each
 * public operation hands Start a function that fills in a private result; Start posts it to the
 * workers, then posts a second job to the main thread that moves the result into the task the
 * caller holds. The caller's task is thus written on the main thread alone, which is why its plain
 * fields need no lock.
 */
#include "engine/services/file_tasks.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/core/engine.h"

namespace engine {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Closes in every case; a failed close means the data may not have reached the file.
struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
  // Clears the pointer before the result is known, so the destructor does not close the file a
  // second time. The file must still be open when this is called.
  bool Close() { return std::fclose(std::exchange(file, nullptr)) == 0; }
};

}  // namespace

void Files::Fail(FileTask& result, std::string error) {
  result.succeeded_ = false;
  result.error_ = std::move(error);
}

std::shared_ptr<FileTask> Files::Start(std::function<void(FileTask&)> work) {
  auto task = std::make_shared<FileTask>();
  Engine& engine = Engine::Current();
  // Looked up on the calling thread and captured as a plain pointer, so the queue has to outlive
  // the posted work.
  MainThreadQueue* mainThread = &engine.MainThread();
  engine.Workers().Post([task, mainThread, work = std::move(work)] {
    auto result = std::make_shared<FileTask>();
    // Starts as a success, so the work function has to speak up only when something fails.
    result->succeeded_ = true;
    work(*result);
    mainThread->Post([task, result] {
      *task = std::move(*result);
      // Has to come after the move, which overwrites the whole task, including done_, with the
      // result's false.
      task->done_ = true;
    });
  });
  return task;
}

std::shared_ptr<FileTask> Files::WriteAllBytesAsync(std::filesystem::path path, std::string bytes,
                                                    FileWriteMode mode) {
  return Start([path = std::move(path), bytes = std::move(bytes), mode](FileTask& result) {
    // The "x" makes fopen fail if the file exists, in one step with creating it, so no separate
    // check can be overtaken.
    FileCloser out{std::fopen(path.c_str(), mode == FileWriteMode::CreateNew ? "wbx" : "wb")};
    if (!out.file) return Fail(result, "Could not create " + path.string() + ": " + ErrnoText());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
      return Fail(result, "Could not write " + path.string() + ": " + ErrnoText());
    }
    // fwrite may leave data in the stream's buffer, so a full disk may show up only when closing
    // flushes it.
    if (!out.Close()) Fail(result, "Could not write " + path.string() + ": " + ErrnoText());
  });
}

std::shared_ptr<FileTask> Files::CopyAsync(std::filesystem::path from, std::filesystem::path to) {
  return Start([from = std::move(from), to = std::move(to)](FileTask& result) {
    FileCloser in{std::fopen(from.c_str(), "rb")};
    if (!in.file) return Fail(result, "Could not open " + from.string() + ": " + ErrnoText());
    FileCloser out{std::fopen(to.c_str(), "wbx")};
    // This returns before the cleanup at the end, so a destination that was already there, even
    // the source itself, is not removed.
    if (!out.file) return Fail(result, "Could not create " + to.string() + ": " + ErrnoText());
    std::string buffer(kChunk, '\0');
    bool ok = true;
    for (;;) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.file);
      if (got > 0 && std::fwrite(buffer.data(), 1, got, out.file) != got) {
        Fail(result, "Could not write " + to.string() + ": " + ErrnoText());
        ok = false;
        break;
      }
      // A short read means the end of the file or an error, and ferror tells which. A source of
      // exactly 64 KiB takes a second read that returns 0.
      if (got < buffer.size()) {
        if (std::ferror(in.file)) {
          Fail(result, "Could not read " + from.string() + ": " + ErrnoText());
          ok = false;
        }
        break;
      }
    }
    if (ok && !out.Close()) {
      Fail(result, "Could not write " + to.string() + ": " + ErrnoText());
      ok = false;
    }
    // A half-written copy would look like a good one later.
    if (!ok) {
      // A failed Close above has already cleared the pointer, so the file is closed here only if
      // an earlier step failed. An error from the removal is dropped to keep the original message.
      if (out.file) out.Close();
      std::error_code ignored;
      std::filesystem::remove(to, ignored);
    }
  });
}

std::shared_ptr<FileTask> Files::ReadAllBytesAsync(std::filesystem::path path) {
  return Start([path = std::move(path)](FileTask& result) {
    FileCloser in{std::fopen(path.c_str(), "rb")};
    if (!in.file) return Fail(result, "Could not open " + path.string() + ": " + ErrnoText());
    std::string buffer(kChunk, '\0');
    for (;;) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.file);
      result.bytes_.append(buffer.data(), got);
      if (got < buffer.size()) break;
    }
    if (std::ferror(in.file)) {
      // Drops what was read so far, so a failed task does not hand out part of a file.
      result.bytes_.clear();
      Fail(result, "Could not read " + path.string() + ": " + ErrnoText());
    }
  });
}

}  // namespace engine
