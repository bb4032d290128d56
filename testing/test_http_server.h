#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it; header names keep the client's spelling.
struct RecordedRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // raw text after '?', empty when there is none
  HeaderList headers;
  std::string body;

  // Case-insensitive look-up of a request header; empty when absent.
  std::optional<std::string> Header(std::string_view name) const;
};

// What the server answers. Build one with the factory functions below, then adjust fields.
struct ScriptedReply {
  enum class Delivery {
    Whole,       // status, headers and body at once
    Chunked,     // body in `chunkSize` pieces with `chunkDelay` between them, length announced
    DropAfter,   // announces the whole length, sends `cutAfter` body bytes, closes the connection
    StallAfter,  // announces the whole length, sends `cutAfter` body bytes, then nothing until Stop()
    Never,       // no reply at all until Stop()
    Generated,   // `generatedLength` bytes of GeneratedByte(i), made on the fly, never held in memory
    EndsEarly,   // no length announced (chunked), `cutAfter` body bytes, then a clean end of the reply
  };

  int status = 200;
  HeaderList headers;  // sent with exactly this spelling
  std::string body;
  Delivery delivery = Delivery::Whole;
  std::size_t chunkSize = 0;
  std::chrono::milliseconds chunkDelay{0};
  std::size_t cutAfter = 0;
  std::uint64_t generatedLength = 0;
  std::chrono::milliseconds delay{0};  // wait before answering (counts as the request being in progress)
  // Announces "Accept-Ranges: bytes" and answers a "Range: bytes=a-b" request with 206 and that
  // part of the body (offsets such as DropAfter's count from the body's start).
  bool ranges = false;

  static ScriptedReply Text(int status, std::string body, HeaderList headers = {});
  static ScriptedReply Chunked(std::string body, std::size_t chunkSize, std::chrono::milliseconds chunkDelay);
  static ScriptedReply DropAfter(std::string body, std::size_t bytesSent);
  static ScriptedReply StallAfter(std::string body, std::size_t bytesSent);
  static ScriptedReply Never();
  static ScriptedReply Generated(std::uint64_t length);
  // The whole body, served in parts on request.
  static ScriptedReply Ranged(std::string body);
  static ScriptedReply EndsEarly(std::string body, std::size_t bytesSent);
};

// Byte i of a generated body (a cheap pattern a test can check without keeping the body).
// The pattern repeats every 251 bytes, a length no buffer size shares, so a lost or repeated piece shows.
inline char GeneratedByte(std::uint64_t i) { return static_cast<char>('a' + (i % 251) % 26); }

// An HTTP/1.1 server on 127.0.0.1 with a free port, answering from a script. Paths without a
// script get 404 with an empty body. Every request is recorded before it is answered.
class TestHttpServer {
 public:
  using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

  TestHttpServer();  // listening when the constructor returns
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const;
  std::string BaseUrl() const;                      // "http://127.0.0.1:<port>"
  std::string Url(std::string_view pathAndQuery) const;  // BaseUrl() + pathAndQuery ("/a?b=c")

  // Every request for `path` (exact, any method, query ignored) gets this reply, until replaced.
  void Script(std::string path, ScriptedReply reply);
  // Every request for `path` is answered by `handler` (called on a server thread).
  void Script(std::string path, Handler handler);

  std::vector<RecordedRequest> Requests() const;
  std::size_t RequestCount() const;
  // Waits (real time) until at least `count` requests were recorded.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Most requests ever being answered at the same moment (from arrival until the reply body ended).
  int PeakConcurrentRequests() const;
  // Waits (real time) until no request is being answered.
  bool WaitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  // Limits the bytes per second of every body sent from now on, shared by all connections as one
  // link would be; 0 lifts the limit.
  void SetBandwidthLimit(std::uint64_t bytesPerSecond);

  // Releases every held reply and stops listening (a held Never reply is then answered 503 with the
  // connection closed, a stalled body is cut). Also done by the destructor.
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testing_support
