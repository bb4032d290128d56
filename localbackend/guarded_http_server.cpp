/*
 * Serves each accepted connection on the calling thread, with a limit on open connections per
 * client address and deadlines on reading. A connection is first counted against its address. It
 * then goes through a keep-alive loop in which the header gets one deadline and BodyStarts
 * replaces it with another for the body. BodyStarts finds the connection through a thread-local
 * pointer, so it has an effect only on the thread that is serving the request. The per-address
 * counts are shared by all threads and guarded by the mutex.
 */
#include "guarded_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace localbackend {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Gives the far end's address if peer is true, otherwise the local one. If the lookup fails, ip is
// left empty and port is 0.
void AddressOf(bool peer, socket_t sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  ip.clear();
  port = 0;
  if (got != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

// Waits for the socket until timeout; false on time-out or error.
bool WaitFor(socket_t sock, short events, std::chrono::milliseconds timeout) {
  pollfd p{sock, events, 0};
  for (;;) {
    // poll takes a negative timeout as "wait forever". The time left becomes negative once a
    // deadline has passed, so it is raised to 0 here.
    const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, timeout.count())));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

// For example, 5 seconds and 250000 microseconds give 5250 milliseconds.
std::chrono::milliseconds Millis(time_t sec, time_t usec) {
  return std::chrono::milliseconds(sec * 1000 + usec / 1000);
}

// A socket whose reads end at a deadline, however slowly the bytes come. Reads go through a
// buffer: the library reads a request's header a byte at a time.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout)
      : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

  void SetDeadline(SteadyClock::time_point deadline) { deadline_ = deadline; }
  // Whether a read ran out of time (the deadline or the stall time-out): the connection is then
  // closed, whatever was answered.
  bool Stalled() const { return stalled_; }
  // Whether bytes already received wait in the buffer (the next request, sent before this reply).
  bool Buffered() const { return buffered_begin_ < buffered_end_; }

  // The buffer is asked first because poll sees only what is still in the socket. Bytes already
  // taken into the buffer would otherwise be waited for in vain.
  bool is_readable() const override { return Buffered() || WaitFor(sock_, POLLIN, ReadWait()); }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, write_timeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (!Buffered()) {
      if (!is_readable()) {
        stalled_ = true;
        return -1;
      }
      // A large read goes straight to the caller's memory. The buffer is empty at this point, so
      // no bytes are overtaken.
      if (size >= buffer_.size()) return Receive(ptr, size);
      const ssize_t n = Receive(buffer_.data(), buffer_.size());
      // 0 means that the peer closed and a negative value is an error. The buffer positions stay
      // equal, so it still counts as empty.
      if (n <= 0) return n;
      buffered_begin_ = 0;
      buffered_end_ = static_cast<std::size_t>(n);
    }
    // Hands out what is buffered, up to size, so a caller may get less than it asked for.
    const std::size_t n = std::min(size, buffered_end_ - buffered_begin_);
    std::memcpy(ptr, buffer_.data() + buffered_begin_, n);
    buffered_begin_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
      // SIGPIPE, which by default ends the process. Fewer bytes than size may be sent, and the
      // count tells the caller.
      const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(true, sock_, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(false, sock_, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  ssize_t Receive(char* ptr, size_t size) {
    for (;;) {
      const ssize_t n = ::recv(sock_, ptr, size, 0);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }
  std::chrono::milliseconds ReadWait() const {
    // Rounds up so that a remaining 0.4 ms becomes 1 ms, not 0, and the wait does not end before
    // the deadline. With a stall time-out of 5000 ms and 1200 ms left, the wait is 1200 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
    return std::min(read_timeout_, left);
  }

  socket_t sock_;
  std::chrono::milliseconds read_timeout_;
  std::chrono::milliseconds write_timeout_;
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  bool stalled_ = false;
  std::array<char, 4096> buffer_;
  std::size_t buffered_begin_ = 0;
  std::size_t buffered_end_ = 0;
};

// The stream of the request this thread is serving.
thread_local DeadlineStream* current_stream = nullptr;

void RefuseBusy(socket_t sock) {
  static const std::string kBody = R"({"error":"Too many connections from this address; try again shortly"})";
  const std::string reply = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\n"
                            "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                            std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
  (void)::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL);
  // Closed only after the client had a moment to send its request, so that it reads the 503
  // instead of a reset.
  ::shutdown(sock, SHUT_WR);
  char scratch[4096];
  // Reads and drops what the client sends, until it closes or is quiet for 200 ms.
  while (WaitFor(sock, POLLIN, std::chrono::milliseconds(200)) && ::recv(sock, scratch, sizeof scratch, 0) > 0) {
  }
}

}  // namespace

void GuardedHttpServer::BodyStarts(const ConnectionLimits& limits, std::uint64_t length) {
  if (!current_stream) return;
  // Longer bodies get more time. At a minimum rate of 1000, a length of 2500 adds 2000 ms, because
  // the division drops the remainder before seconds become milliseconds. A rate of 0 adds nothing
  // and avoids dividing by zero.
  const auto for_length = std::chrono::milliseconds(
      limits.min_body_rate == 0 ? 0 : static_cast<std::int64_t>(length / limits.min_body_rate * 1000));
  current_stream->SetDeadline(SteadyClock::now() + limits.body_timeout + for_length);
}

// With a limit of 4, the fourth connection from an address is admitted and the fifth refused. A
// refusal leaves the count as it was, so only admitted connections are followed by Release.
bool GuardedHttpServer::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  std::size_t& open = open_per_client_[address];
  if (open >= limits_.connections_per_client) return false;
  ++open;
  return true;
}

void GuardedHttpServer::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto it = open_per_client_.find(address);
  // The entry goes when its count reaches 0, so addresses that have disconnected do not pile up in
  // the map.
  if (it != open_per_client_.end() && --it->second == 0) open_per_client_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  std::string address;
  int port = 0;
  AddressOf(true, sock, address, port);
  bool ok = false;
  if (!Admit(address)) {
    RefuseBusy(sock);
  } else {
    DeadlineStream stream(sock, Millis(read_timeout_sec_, read_timeout_usec_),
                          Millis(write_timeout_sec_, write_timeout_usec_));
    // Must be set before the request is processed, or BodyStarts would find no stream and leave
    // the header deadline in force for the body.
    current_stream = &stream;
    const auto keep_alive = std::chrono::seconds(keep_alive_timeout_sec_);
    for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
      // The wait for the next request is cut into slices so that a stopping server is noticed.
      bool readable = false;
      for (auto waited = std::chrono::milliseconds(0); !readable && waited < keep_alive;
           waited += std::chrono::milliseconds(50)) {
        // The listening socket becomes invalid when the server stops, which ends an idle
        // connection within about one 50 ms slice.
        if (svr_sock_ == INVALID_SOCKET) break;
        readable = stream.Buffered() || WaitFor(sock, POLLIN, std::chrono::milliseconds(50));
      }
      if (!readable) break;
      // The header's time starts when the first bytes are there, so idle time between requests
      // does not use it up. It also replaces the deadline left by the previous request.
      stream.SetDeadline(SteadyClock::now() + limits_.header_timeout);
      bool connection_closed = false;
      // The second argument is true on the last allowed request, so that the reply announces the
      // close.
      ok = process_request(stream, left == 1, connection_closed, nullptr);
      if (!ok || connection_closed || stream.Stalled()) break;
    }
    // Cleared while the stream still exists, since this thread goes on to other connections and
    // must not keep a pointer to a destroyed one.
    current_stream = nullptr;
    Release(address);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace localbackend
