/*
 * Runs a real HTTP server on the loopback address, with replies looked up by path. Library worker
 * threads enter State::Serve, which records the request, runs its handler, waits out any delay and
 * sets up the body for the chosen delivery. A single mutex guards the scripts, records, counters
 * and link state, and a condition variable wakes both waiting tests and held replies. Stop() must
 * raise the stopping flag before it joins the listening thread, or held replies would keep that
 * thread from ending.
 */
#include "testing/test_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace testing_support {

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Sizes are compared first, or "Range" would also match "Range-Unit". When a header is
    // repeated, the first one in the list is returned.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return std::nullopt;
}

ScriptedReply ScriptedReply::Text(int status, std::string body, HeaderList headers) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.headers = std::move(headers);
  return reply;
}

ScriptedReply ScriptedReply::Chunked(std::string body, std::size_t chunkSize, std::chrono::milliseconds chunkDelay) {
  ScriptedReply reply = Text(200, std::move(body));
  reply.delivery = Delivery::Chunked;
  // At least one byte per piece, since an empty piece would never move the offset forward.
  reply.chunkSize = std::max<std::size_t>(chunkSize, 1);
  reply.chunkDelay = chunkDelay;
  return reply;
}

ScriptedReply ScriptedReply::DropAfter(std::string body, std::size_t bytesSent) {
  ScriptedReply reply = Text(200, std::move(body));
  reply.delivery = Delivery::DropAfter;
  reply.cutAfter = bytesSent;
  return reply;
}

ScriptedReply ScriptedReply::StallAfter(std::string body, std::size_t bytesSent) {
  ScriptedReply reply = Text(200, std::move(body));
  reply.delivery = Delivery::StallAfter;
  reply.cutAfter = bytesSent;
  return reply;
}

ScriptedReply ScriptedReply::Never() {
  ScriptedReply reply;
  reply.delivery = Delivery::Never;
  return reply;
}

ScriptedReply ScriptedReply::Ranged(std::string body) {
  ScriptedReply reply = Text(200, std::move(body));
  reply.ranges = true;
  return reply;
}

ScriptedReply ScriptedReply::Generated(std::uint64_t length) {
  ScriptedReply reply;
  reply.delivery = Delivery::Generated;
  reply.generatedLength = length;
  return reply;
}

ScriptedReply ScriptedReply::EndsEarly(std::string body, std::size_t bytesSent) {
  ScriptedReply reply = Text(200, std::move(body));
  reply.delivery = Delivery::EndsEarly;
  reply.cutAfter = bytesSent;
  return reply;
}

// The listening thread, the route lambdas and the request tokens all point at this object, so it
// has to stay at one address and outlive them.
struct TestHttpServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  std::map<std::string, Handler, std::less<>> scripts;
  std::vector<RecordedRequest> requests;
  int active = 0;
  int peak = 0;
  std::string pattern;  // one period of the generated body, repeated to a send buffer
  std::uint64_t bytesPerSecond = 0;
  std::chrono::steady_clock::time_point linkFree{};  // when the shared link has sent what it was given

  // Waits until Stop() or the time passed; true when stopping.
  bool WaitStopping(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return stopping; });
  }
  void WaitStoppingForever() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stopping; });
  }
  bool Stopping() const {
    std::lock_guard lock(mutex);
    return stopping;
  }

  // Counts the request as in progress while the returned token lives.
  std::shared_ptr<void> Enter() {
    {
      std::lock_guard lock(mutex);
      peak = std::max(peak, ++active);
    }
    // The pointer is null and only its deleter matters: it runs when the last copy of the token
    // goes, which may be long after Serve returned.
    return std::shared_ptr<void>(nullptr, [this](void*) {
      {
        std::lock_guard lock(mutex);
        --active;
      }
      changed.notify_all();
    });
  }

  bool Limited() const {
    std::lock_guard lock(mutex);
    return bytesPerSecond > 0;
  }

  // Sends through the shared link: in pieces, each once the link has room for it. False when the
  // peer went away or the server stops.
  bool Send(httplib::DataSink& sink, const char* data, std::size_t size) {
    while (size > 0) {
      std::size_t piece = size;
      std::chrono::steady_clock::time_point due;
      {
        std::lock_guard lock(mutex);
        if (bytesPerSecond == 0) return sink.write(data, size);
        // A piece is a fiftieth of a second's worth, but at least 512 bytes: 2000 bytes at 100,000
        // per second, 512 at 10,000.
        piece = std::min<std::size_t>(size, std::max<std::uint64_t>(bytesPerSecond / 50, 512));
        const auto now = std::chrono::steady_clock::now();
        // Each piece is booked behind those of all connections. At 100,000 bytes per second, two
        // pieces of 2000 bytes booked together on a free link fall due after 20 ms and 40 ms.
        // Taking the later of the two times means that idle time is not saved up for a burst.
        const auto start = std::max(now, linkFree);
        linkFree = start + std::chrono::nanoseconds(piece * 1'000'000'000ull / bytesPerSecond);
        due = linkFree;
      }
      {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so other connections can book their own pieces meanwhile.
        if (changed.wait_until(lock, due, [&] { return stopping; })) return false;
      }
      if (!sink.write(data, piece)) return false;
      data += piece;
      size -= piece;
    }
    return true;
  }

  void Serve(const httplib::Request& req, httplib::Response& res);
};

namespace {

std::string QueryOf(const std::string& target) {
  auto mark = target.find('?');
  return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

void ApplyHeaders(httplib::Response& res, const ScriptedReply& reply) {
  res.headers.erase("Content-Type");
  // The library's header map keeps duplicates, so a script can send the same name twice.
  for (const auto& [name, value] : reply.headers) res.headers.emplace(name, value);
}

}  // namespace

void TestHttpServer::State::Serve(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest record{req.method, req.path, QueryOf(req.target), {}, req.body};
  for (const auto& [name, value] : req.headers) {
    // The library files the peer's addresses among the headers; no client sent those.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    record.headers.emplace_back(name, value);
  }

  Handler handler;
  {
    std::lock_guard lock(mutex);
    requests.push_back(record);
    // The handler is copied and later called without the lock, so it may itself call Script() or
    // Requests(), and replacing the script does not disturb a call in progress.
    if (auto it = scripts.find(req.path); it != scripts.end()) handler = it->second;
  }
  changed.notify_all();

  // Providers send the body after Serve returns, so they capture this token; without it the
  // request would stop counting too early.
  auto token = Enter();
  ScriptedReply reply = handler ? handler(record) : ScriptedReply::Text(404, "");
  // A delay cut short by Stop() becomes Never, whose wait then ends at once and gives the 503.
  if (reply.delay.count() > 0 && WaitStopping(reply.delay)) reply = ScriptedReply::Never();

  if (reply.delivery == ScriptedReply::Delivery::Never) {
    WaitStoppingForever();
    res.status = 503;
    res.set_header("Connection", "close");
    return;
  }

  res.status = reply.status;
  if (reply.ranges) {
    // The library cuts the part out of the body and names it in Content-Range.
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    // For a ten-byte body, "bytes=2-5" gets 206 and four bytes; a request without a range keeps
    // the scripted status.
    if (!req.ranges.empty()) res.status = 206;
  }
  // Shared with the providers, which still read the body when this function's locals are gone.
  auto body = std::make_shared<std::string>(std::move(reply.body));
  switch (reply.delivery) {
    case ScriptedReply::Delivery::Whole:
      // Only a non-empty body on a limited link needs a provider, to pass through Send.
      if (body->empty() || !Limited()) {
        res.body = *body;
        break;
      }
      res.set_content_provider(body->size(), "",
                               [this, body, token](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return Send(sink, body->data() + offset, length);
                               });
      break;
    case ScriptedReply::Delivery::Chunked:
      res.set_content_provider(
          body->size(), "",
          [this, body, token, size = reply.chunkSize, pause = reply.chunkDelay](std::size_t offset, std::size_t,
                                                                               httplib::DataSink& sink) {
            // No pause before the first piece. Ten bytes in pieces of four go out from offsets 0,
            // 4 and 8, with two pauses and a last piece of two bytes.
            if (offset > 0 && WaitStopping(pause)) return false;
            std::size_t n = std::min(size, body->size() - offset);
            return Send(sink, body->data() + offset, n);
          });
      break;
    case ScriptedReply::Delivery::DropAfter:
    case ScriptedReply::Delivery::StallAfter: {
      bool stall = reply.delivery == ScriptedReply::Delivery::StallAfter;
      res.set_content_provider(body->size(), "",
                               [this, body, token, cut = std::min(reply.cutAfter, body->size()), stall](
                                   std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // With ten bytes and a cut at four, the first call sends four and
                                 // the next arrives at offset 4. Returning false there makes the
                                 // library close the connection with six announced bytes unsent.
                                 if (offset < cut) return Send(sink, body->data() + offset, cut - offset);
                                 if (stall) WaitStoppingForever();
                                 return false;
                               });
      break;
    }
    case ScriptedReply::Delivery::Generated:
      res.set_content_provider(reply.generatedLength, "",
                               [this, token](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 if (Stopping()) return false;
                                 constexpr std::size_t kPiece = 256 * 1024;
                                 // Starting at the offset's place in the period keeps the bytes
                                 // equal to GeneratedByte: offset 262144 starts at 100.
                                 std::size_t start = offset % 251;
                                 return Send(sink, pattern.data() + start, std::min(length, kPiece));
                               });
      break;
    case ScriptedReply::Delivery::EndsEarly:
      res.set_chunked_content_provider(
          "", [body, token, cut = std::min(reply.cutAfter, body->size())](std::size_t offset, httplib::DataSink& sink) {
            if (offset < cut && !sink.write(body->data() + offset, cut - offset)) return false;
            // Ends the chunked body properly, so the client sees a complete reply, though shorter
            // than the scripted body.
            sink.done();
            return true;
          });
      break;
    case ScriptedReply::Delivery::Never:
      break;
  }
  // Comes after the providers are set, because setting one also sets a Content-Type, which
  // ApplyHeaders removes in favour of the script's.
  ApplyHeaders(res, reply);
}

TestHttpServer::TestHttpServer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  // The extra 251 bytes let a full 256 KiB piece begin at any place in the period without running
  // past the end.
  for (std::size_t i = 0; i < 256 * 1024 + 251; ++i) s.pattern.push_back(GeneratedByte(i));

  // A held or stalled reply blocks its worker until Stop(), so the pool needs threads to spare for
  // other requests.
  s.server.new_task_queue = [] { return new httplib::ThreadPool(48); };
  // An idle kept-alive connection also occupies a worker; one second frees it soon.
  s.server.set_keep_alive_timeout(1);
  auto serve = [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(req, res); };
  s.server.Get(".*", serve);
  s.server.Post(".*", serve);
  s.server.Put(".*", serve);
  s.server.Patch(".*", serve);
  s.server.Delete(".*", serve);
  s.server.Options(".*", serve);

  // Bound here, not on the thread, so the port is known at once and a failure reaches the caller
  // as an exception.
  s.port = s.server.bind_to_any_port("127.0.0.1");
  if (s.port <= 0) throw std::runtime_error("test server could not bind a port");
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    // Makes a second call harmless, such as the destructor's after an explicit Stop().
    if (s.stopping && !s.thread.joinable()) return;
    s.stopping = true;
  }
  s.changed.notify_all();
  s.server.stop();
  if (s.thread.joinable()) s.thread.join();
}

int TestHttpServer::port() const { return state_->port; }

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

std::string TestHttpServer::Url(std::string_view pathAndQuery) const { return BaseUrl() + std::string(pathAndQuery); }

void TestHttpServer::Script(std::string path, ScriptedReply reply) {
  // Each request gets its own copy, so Serve can move the body out without emptying the script.
  Script(std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void TestHttpServer::Script(std::string path, Handler handler) {
  std::lock_guard lock(state_->mutex);
  state_->scripts[std::move(path)] = std::move(handler);
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests.size();
}

bool TestHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(state_->mutex);
  // Counts from the server's start, not from this call: with two recorded, a count of three waits
  // for one more.
  return state_->changed.wait_for(lock, limit, [&] { return state_->requests.size() >= count; });
}

bool TestHttpServer::WaitUntilIdle(std::chrono::milliseconds limit) const {
  // A fixed deadline, so wake-ups for other changes do not extend the limit.
  const auto end = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(state_->mutex);
  while (state_->active > 0) {
    if (state_->changed.wait_until(lock, end) == std::cv_status::timeout) return state_->active == 0;
  }
  return true;
}

void TestHttpServer::SetBandwidthLimit(std::uint64_t bytesPerSecond) {
  std::lock_guard lock(state_->mutex);
  state_->bytesPerSecond = bytesPerSecond;
  // Drops what was booked at the old rate, so the new one applies from now.
  state_->linkFree = std::chrono::steady_clock::now();
}

int TestHttpServer::PeakConcurrentRequests() const {
  std::lock_guard lock(state_->mutex);
  return state_->peak;
}

}  // namespace testing_support
