#pragma once

// A mail server on loopback that keeps every message it accepts in the outbox, so that the demo and
// the tests see the app's mails. It speaks plain SMTP (EHLO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA,
// RSET, NOOP, QUIT); it offers no STARTTLS, so a client must be told the server is a local sink.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "json_lines.h"

namespace localbackend {

struct SmtpOptions {
  std::string host = "127.0.0.1";
  int port = 0;               // 0: a free port
  std::string user;           // with a password: AUTH must name this account
  std::string password;
  int refuse_first = 0;       // the first N messages are answered 451 (a server that refuses for now)
};

class SmtpSink {
 public:
  SmtpSink(SmtpOptions options, JsonLines& outbox, std::function<std::int64_t()> now_ms);
  ~SmtpSink();  // stops
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  bool Start(std::string* error);
  void Stop();
  int Port() const { return port_; }

 private:
  void Accept();
  void Serve(int client);
  bool Authenticated(const std::string& user, const std::string& password) const;
  // Whether this message is one of the first ones to refuse.
  bool Refuse();

  SmtpOptions options_;
  JsonLines& outbox_;
  std::function<std::int64_t()> now_ms_;
  int listen_ = -1;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> refusals_left_{0};
  std::thread acceptor_;
  std::mutex clients_mutex_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
};

}  // namespace localbackend
