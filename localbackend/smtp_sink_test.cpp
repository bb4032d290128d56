/*
 * Talks to the mail sink over a raw socket and checks both its reply codes and what ends up in the
 * outbox. Conversation sends a line and waits for the full answer, so a test is a strict sequence
 * of question and reply that starts with reading the greeting. SmtpSinkTest starts the server with
 * a mail account and a chosen number of refusals, and its Send runs one message from MAIL to the
 * final dot.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

// A raw SMTP conversation: each Say sends a line and returns the server's whole answer.
class Conversation {
 public:
  explicit Conversation(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // A missing reply ends Read after five seconds instead of hanging the test.
    timeval wait{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~Conversation() { ::close(fd_); }
  bool connected() const { return connected_; }
  // Reads until a line whose fourth character is a blank (the last line of a reply).
  std::string Read() {
    std::string reply;
    char c;
    // One byte at a time, so that nothing beyond the end of this reply is taken from the socket.
    while (::recv(fd_, &c, 1, 0) == 1) {
      reply.push_back(c);
      if (c != '\n') continue;
      // Searching from size - 2 skips the newline just added and finds the one before it.
      // "250-8BITMIME" has '-' as its fourth character and reading goes on; "250 AUTH PLAIN LOGIN"
      // ends the reply.
      const auto start = reply.rfind('\n', reply.size() - 2);
      const std::string line = reply.substr(start == std::string::npos ? 0 : start + 1);
      if (line.size() >= 4 && line[3] == ' ') break;
    }
    return reply;
  }
  std::string Say(const std::string& line) {
    const std::string sent = line + "\r\n";
    ::send(fd_, sent.data(), sent.size(), MSG_NOSIGNAL);
    return Read();
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string Plain(const std::string& user, const std::string& password) {
  // Built with a count because the literal "\0" would convert to an empty string.
  const std::string raw = std::string(1, '\0') + user + std::string(1, '\0') + password;
  std::string out(sodium_base64_encoded_len(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

class SmtpSinkTest : public ServerTest {
 protected:
  void StartSink(int refuse_first) {
    Options options = DefaultOptions();
    options.smtp_port = 0;
    options.smtp_user = "uploads@orvovr.example";
    options.smtp_password = "sink-secret";
    options.smtp_refuse_first = refuse_first;
    StartServer(std::move(options));
    // ASSERT macros need a function that returns void, which is why StartSink returns nothing.
    ASSERT_GT(server_->SmtpPort(), 0);
  }
  // Sends one message through an authenticated conversation; the DATA reply.
  std::string Send(Conversation& smtp, const std::string& to) {
    EXPECT_EQ(smtp.Say("MAIL FROM:<uploads@orvovr.example>").substr(0, 3), "250");
    EXPECT_EQ(smtp.Say("RCPT TO:<" + to + ">").substr(0, 3), "250");
    EXPECT_EQ(smtp.Say("DATA").substr(0, 3), "354");
    // The text ends in a lone dot, to which Say adds the CRLF that completes the end mark. The
    // line with two dots is dot-stuffed and must be stored with one.
    return smtp.Say("Subject: Approve 360 Image\r\nFrom: \"OrvoVR\" <uploads@orvovr.example>\r\n\r\nEmail: a@b.c\r\n"
                    "..a line that began with a dot\r\n end\r\n.");
  }
};

TEST_F(SmtpSinkTest, AnAuthenticatedMessageLandsInTheOutboxAsItWasWritten) {
  StartSink(0);
  Conversation smtp(server_->SmtpPort());
  ASSERT_TRUE(smtp.connected());
  EXPECT_EQ(smtp.Read().substr(0, 3), "220");
  EXPECT_NE(smtp.Say("EHLO test").find("AUTH PLAIN LOGIN"), std::string::npos);
  EXPECT_EQ(smtp.Say("MAIL FROM:<uploads@orvovr.example>").substr(0, 3), "530") << "a login comes first";
  // A failed login must leave the conversation open, since the right password follows on the same
  // connection.
  EXPECT_EQ(smtp.Say("AUTH PLAIN " + Plain("uploads@orvovr.example", "wrong")).substr(0, 3), "535");
  EXPECT_EQ(smtp.Say("AUTH PLAIN " + Plain("uploads@orvovr.example", "sink-secret")).substr(0, 3), "235");
  EXPECT_EQ(smtp.Say("RCPT TO:<ada@example.org>").substr(0, 3), "503") << "no recipient before a sender";
  EXPECT_EQ(Send(smtp, "ada@example.org").substr(0, 3), "250");
  EXPECT_EQ(smtp.Say("QUIT").substr(0, 3), "221");

  const Json outbox = server_->Outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["requestType"], "SMTP");
  EXPECT_EQ(outbox[0]["to"], "ada@example.org");
  EXPECT_EQ(outbox[0]["from"], "uploads@orvovr.example");
  EXPECT_EQ(outbox[0]["subject"], "Approve 360 Image");
  // Line ends are stored as "\n", one leading dot is gone, and the blank before "end" is kept.
  EXPECT_EQ(outbox[0]["body"], "Email: a@b.c\n.a line that began with a dot\n end");
  EXPECT_EQ(outbox[0].dump().find("sink-secret"), std::string::npos);
}

TEST_F(SmtpSinkTest, TheFirstMessagesAreRefusedForNowWhenAsked) {
  StartSink(2);
  Conversation smtp(server_->SmtpPort());
  // The greeting has to be read first; otherwise each Say would return the answer to the line
  // before it.
  smtp.Read();
  smtp.Say("EHLO test");
  smtp.Say("AUTH PLAIN " + Plain("uploads@orvovr.example", "sink-secret"));
  // All three go through one conversation, so the sink must accept a new MAIL after a 451 without
  // another login.
  EXPECT_EQ(Send(smtp, "a@example.org").substr(0, 3), "451");
  EXPECT_EQ(Send(smtp, "b@example.org").substr(0, 3), "451");
  EXPECT_EQ(Send(smtp, "c@example.org").substr(0, 3), "250");
  const Json outbox = server_->Outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "c@example.org");
}

}  // namespace
}  // namespace localbackend::testing
