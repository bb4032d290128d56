// orvovr-localbackend --port N --data DIR [--seed DIR]... [--api-key KEY] [--open] [--token-ttl S]
//                     [--host ADDR] [--body-limit BYTES] [--refuse-every-nth-row N] [--log-requests]
//                     [--admin-reads-open] [--email-privacy] [--smtp-port N] [--smtp-user U]
//                     [--smtp-refuse-first N]   (the sink's password: ORVOVR_SMTP_SINK_PASSWORD)
// Prints its base URL as the first line of standard output and serves until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "log.h"
#include "server.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orvovr-localbackend --port N --data DIR [--seed DIR]... [--api-key KEY] [--open]\n"
               "                           [--token-ttl SECONDS] [--host ADDR] [--body-limit BYTES]\n"
               "                           [--refuse-every-nth-row N] [--log-requests] [--admin-reads-open]\n"
               "                           [--email-privacy] [--smtp-port N] [--smtp-user U]\n"
               "                           [--smtp-refuse-first N]\n");
  return 2;
}

bool ToNumber(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  localbackend::Options options;
  bool have_port = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool has_value = i + 1 < argc;
    long long number = 0;
    if (flag == "--open") {
      options.open = true;
    } else if (flag == "--log-requests") {
      options.log_requests = true;
    } else if (flag == "--admin-reads-open") {
      options.admin_reads_open = true;
    } else if (flag == "--email-privacy") {
      options.email_privacy = true;
    } else if (!has_value) {
      return Usage();
    } else if (flag == "--port" && ToNumber(argv[i + 1], number) && number <= 65535) {
      options.port = static_cast<int>(number);
      have_port = true;
      ++i;
    } else if (flag == "--data") {
      options.data_dir = argv[++i];
    } else if (flag == "--seed") {
      options.seed_dirs.emplace_back(argv[++i]);
    } else if (flag == "--api-key") {
      options.api_key = argv[++i];
    } else if (flag == "--host") {
      options.host = argv[++i];
    } else if (flag == "--token-ttl" && ToNumber(argv[i + 1], number) && number > 0) {
      options.token_ttl_seconds = static_cast<int>(number);
      ++i;
    } else if (flag == "--body-limit" && ToNumber(argv[i + 1], number) && number > 0) {
      options.body_limit = static_cast<std::size_t>(number);
      ++i;
    } else if (flag == "--refuse-every-nth-row" && ToNumber(argv[i + 1], number)) {
      options.refuse_every_nth_row = static_cast<int>(number);
      ++i;
    } else if (flag == "--smtp-port" && ToNumber(argv[i + 1], number) && number <= 65535) {
      options.smtp_port = static_cast<int>(number);
      ++i;
    } else if (flag == "--smtp-user") {
      options.smtp_user = argv[++i];
    } else if (flag == "--smtp-refuse-first" && ToNumber(argv[i + 1], number) && number < 1000000) {
      options.smtp_refuse_first = static_cast<int>(number);
      ++i;
    } else {
      return Usage();
    }
  }
  // Kept off the command line, where other users of the machine could read it.
  if (const char* password = std::getenv("ORVOVR_SMTP_SINK_PASSWORD")) options.smtp_password = password;
  if (!have_port || options.data_dir.empty()) return Usage();

  // Block the stop signals before any thread starts, then wait for one of them here.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  localbackend::Server server(options);
  if (!server.Start()) {
    std::fprintf(stderr, "orvovr-localbackend: %s\n", server.LastError().c_str());
    return 1;
  }
  std::printf("%s\n", server.BaseUrl().c_str());
  if (server.SmtpPort() >= 0) localbackend::LogLine("mail sink on port " + std::to_string(server.SmtpPort()));
  std::fflush(stdout);
  localbackend::LogLine("serving " + options.data_dir.string());

  int received = 0;
  sigwait(&stop_signals, &received);
  localbackend::LogLine("stopping");
  server.Stop();
  return 0;
}
