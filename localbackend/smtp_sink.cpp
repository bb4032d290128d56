/*
 * Accepts SMTP conversations over TCP and appends each finished message to the outbox as JSON.
 * Start binds the socket and runs Accept on its own thread; Accept gives each client a worker
 * thread running Serve, which reads lines through LineReader and answers command by command. The
 * client list is shared under clients_mutex_, so that Stop can wake blocked workers before it
 * joins them. Sender, recipients and login state are local to one Serve call.
 */
#include "smtp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace localbackend {

namespace {

constexpr std::size_t kLineLimit = 1000;
// Announced as SIZE in the EHLO reply and enforced while DATA is read.
constexpr std::size_t kMessageLimit = 1u << 20;
constexpr std::size_t kMaxClients = 16;
constexpr int kIdleSeconds = 10;

bool SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // send may take just part of the text, hence the loop. MSG_NOSIGNAL makes a closed peer an
    // error return instead of a SIGPIPE, which would end the process by default.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads CRLF-ended lines; nothing on a closed or idle connection or an over-long line.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  std::optional<std::string> Next() {
    for (;;) {
      const auto end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        // Bytes after the line stay in the buffer for the next call, so a client may send several
        // lines in one packet.
        buffer_.erase(0, end + 2);
        return line;
      }
      // Reached when the buffer holds no complete line, so it bounds how much an unended line can
      // pile up.
      if (buffer_.size() > kLineLimit) return std::nullopt;
      char chunk[1024];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char can have; hence the cast to
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> Base64(const std::string& text) {
  // Decodes. Decoded data is never longer than its base64 text, so a buffer of the input's size is
  // enough; it is cut to the real length afterwards.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The address between angle brackets of "MAIL FROM:<a>" or "RCPT TO:<a>"; nothing when malformed.
std::optional<std::string> PathOf(const std::string& line) {
  const auto open = line.find('<');
  const auto close = line.find('>', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

// Headers and body of a received message (CRLF lines), the body's lines joined with "\n".
nlohmann::json Parse(const std::vector<std::string>& lines) {
  // Both fields are set up front, so a message without these headers still has them, as empty
  // texts.
  nlohmann::json mail = {{"subject", ""}, {"headerFrom", ""}};
  std::size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    const auto colon = lines[i].find(':');
    if (colon == std::string::npos) continue;
    const std::string name = Upper(lines[i].substr(0, colon));
    std::string value = lines[i].substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (name == "SUBJECT") mail["subject"] = value;
    if (name == "FROM") mail["headerFrom"] = value;
  }
  std::string body;
  // Steps over the blank line that ended the headers. For "Subject: Hi", "", "a", "b" the first
  // loop stops at 1, the body starts at 2 and becomes "a\nb". Without a blank line the index is
  // already past the end and the body stays empty.
  for (std::size_t first = ++i; i < lines.size(); ++i) {
    if (i != first) body += "\n";
    body += lines[i];
  }
  mail["body"] = body;
  return mail;
}

}  // namespace

SmtpSink::SmtpSink(SmtpOptions options, JsonLines& outbox, std::function<std::int64_t()> now_ms)
    : options_(std::move(options)), outbox_(outbox), now_ms_(std::move(now_ms)), refusals_left_(options_.refuse_first) {}

SmtpSink::~SmtpSink() { Stop(); }

bool SmtpSink::Start(std::string* error) {
  listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  if (listen_ < 0 || ::inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1 ||
      ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 16) != 0) {
    if (error) *error = "cannot listen for mail on " + options_.host + ":" + std::to_string(options_.port);
    if (listen_ >= 0) ::close(listen_);
    // Back to -1, so that a later Stop, also the one in the destructor, returns at once.
    listen_ = -1;
    return false;
  }
  socklen_t size = sizeof address;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size);
  // With port 0 the system picks a free port; getsockname tells which, and Port() reports it.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
  return true;
}

void SmtpSink::Stop() {
  if (listen_ < 0) return;
  // Set before the shutdown, so that Accept takes its failing accept call as the end. The acceptor
  // is joined before workers_ is touched, because Accept is what adds to it.
  stopping_ = true;
  ::shutdown(listen_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  ::close(listen_);
  listen_ = -1;
  {
    std::lock_guard lock(clients_mutex_);
    // Wakes workers blocked in recv. The lock must be gone before the joins below, since each
    // worker takes the same mutex on its way out.
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void SmtpSink::Accept() {
  while (!stopping_) {
    const int client = ::accept(listen_, nullptr, nullptr);
    if (client < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard lock(clients_mutex_);
    if (clients_.size() >= kMaxClients) {
      SendAll(client, "421 Too many connections\r\n");
      ::close(client);
      continue;
    }
    // After this many idle seconds recv fails, LineReader returns nothing and Serve ends, which
    // frees the client's place.
    timeval idle{kIdleSeconds, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    clients_.push_back(client);
    workers_.emplace_back([this, client] {
      Serve(client);
      std::lock_guard inner(clients_mutex_);
      // Removed and closed under one lock, so Stop cannot shut down a descriptor number that has
      // since been given to something else.
      std::erase(clients_, client);
      ::close(client);
    });
  }
}

bool SmtpSink::Refuse() {
  int left = refusals_left_.load();
  while (left > 0) {
    // A failed exchange reloads left, so parallel messages cannot use the same refusal twice.
    // Starting at 2, two calls return true and later ones false.
    if (refusals_left_.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

bool SmtpSink::Authenticated(const std::string& user, const std::string& password) const {
  if (options_.user.empty() && options_.password.empty()) return true;
  return user == options_.user && password == options_.password;
}

void SmtpSink::Serve(int client) {
  LineReader in(client);
  if (!SendAll(client, "220 orvovr-localbackend ESMTP mail sink\r\n")) return;
  std::string from;
  std::vector<std::string> to;
  bool authed = options_.user.empty() && options_.password.empty();
  while (auto line = in.Next()) {
    // Without a blank, find returns npos and the whole line is the verb, as with "DATA".
    const std::string verb = Upper(line->substr(0, line->find(' ')));
    std::string reply;
    if (verb == "EHLO") {
      reply = "250-orvovr-localbackend\r\n250-8BITMIME\r\n250-SIZE " + std::to_string(kMessageLimit) +
              "\r\n250 AUTH PLAIN LOGIN\r\n";
    } else if (verb == "HELO") {
      reply = "250 orvovr-localbackend\r\n";
    } else if (verb == "AUTH") {
      const std::string rest = line->size() > 5 ? line->substr(5) : "";
      const std::string mechanism = Upper(rest.substr(0, rest.find(' ')));
      std::optional<std::string> user, password;
      if (mechanism == "PLAIN") {
        std::string encoded = rest.find(' ') != std::string::npos ? rest.substr(rest.find(' ') + 1) : "";
        // The client may send the credentials on the AUTH line or wait for an empty challenge and
        // send them as the next line.
        if (encoded.empty()) {
          SendAll(client, "334 \r\n");
          encoded = in.Next().value_or("");
        }
        if (auto decoded = Base64(encoded)) {
          // The decoded text is identity, NUL, user, NUL, password. For "\0ann\0pw", first is 0
          // and second is 4, giving "ann" and "pw"; with fewer than two NULs the user stays unset
          // and the login fails.
          const auto first = decoded->find('\0');
          const auto second = first == std::string::npos ? first : decoded->find('\0', first + 1);
          if (second != std::string::npos) {
            user = decoded->substr(first + 1, second - first - 1);
            password = decoded->substr(second + 1);
          }
        }
      } else if (mechanism == "LOGIN") {
        SendAll(client, "334 VXNlcm5hbWU6\r\n");
        user = Base64(in.Next().value_or(""));
        SendAll(client, "334 UGFzc3dvcmQ6\r\n");
        password = Base64(in.Next().value_or(""));
      }
      // A failed attempt also takes away an earlier successful login.
      authed = user && password && Authenticated(*user, *password);
      reply = authed ? "235 Authentication succeeded\r\n" : "535 Authentication credentials invalid\r\n";
    } else if (verb == "MAIL") {
      const auto path = PathOf(*line);
      if (!authed) {
        reply = "530 Authentication required\r\n";
      } else if (!path) {
        reply = "501 Syntax: MAIL FROM:<address>\r\n";
      } else {
        from = *path;
        to.clear();
        reply = "250 OK\r\n";
      }
    } else if (verb == "RCPT") {
      const auto path = PathOf(*line);
      if (from.empty()) {
        reply = "503 MAIL first\r\n";
      } else if (!path || path->find('@') == std::string::npos) {
        reply = "501 Syntax: RCPT TO:<address>\r\n";
      } else {
        to.push_back(*path);
        reply = "250 OK\r\n";
      }
    } else if (verb == "DATA") {
      if (to.empty()) {
        reply = "503 RCPT first\r\n";
      } else {
        SendAll(client, "354 End data with <CR><LF>.<CR><LF>\r\n");
        std::vector<std::string> lines;
        std::size_t size = 0;
        bool ended = false;
        while (auto data = in.Next()) {
          if (*data == ".") {
            ended = true;
            break;
          }
          if (!data->empty() && data->front() == '.') data->erase(0, 1);  // dot-stuffing
          // The 2 stands for the CRLF that LineReader removed. Lines past the limit are dropped
          // but still read up to the final dot, so that message text is not taken for commands.
          size += data->size() + 2;
          if (size <= kMessageLimit) lines.push_back(*data);
        }
        // The connection ended in the middle of the message: nothing is stored.
        if (!ended) return;
        if (size > kMessageLimit) {
          reply = "552 Message too large\r\n";
        } else if (Refuse()) {
          reply = "451 Try again later\r\n";
        } else {
          nlohmann::json mail = Parse(lines);
          mail["requestType"] = "SMTP";
          mail["from"] = from;
          // One recipient is stored as a text, several as an array.
          mail["to"] = to.size() == 1 ? nlohmann::json(to.front()) : nlohmann::json(to);
          mail["sentAt"] = now_ms_();
          std::string error;
          reply = outbox_.Append(mail, &error) ? "250 OK queued\r\n" : "451 The outbox cannot be written\r\n";
        }
        // Cleared whether the message was stored or not, so a retry starts again at MAIL; the
        // login stays valid.
        from.clear();
        to.clear();
      }
    } else if (verb == "RSET") {
      from.clear();
      to.clear();
      reply = "250 OK\r\n";
    } else if (verb == "NOOP") {
      reply = "250 OK\r\n";
    } else if (verb == "QUIT") {
      SendAll(client, "221 Bye\r\n");
      return;
    } else if (verb == "STARTTLS") {
      reply = "454 TLS not available on the local mail sink\r\n";
    } else {
      reply = "502 Command not implemented\r\n";
    }
    if (!SendAll(client, reply)) return;
  }
}

}  // namespace localbackend
