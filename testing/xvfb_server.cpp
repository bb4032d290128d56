/*
 * Runs Xvfb as a child process, waits for the display number it reports over a pipe, and then
 * points DISPLAY at it. The process id is stored only once that number has arrived, so it serves
 * both as the success flag and as the sign that the destructor has a server to stop and a variable
 * to restore. DISPLAY belongs to the whole process, so overlapping servers must go in reverse
 * order of creation.
 */
#include "testing/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

constexpr int kStartTimeoutMs = 20000;

// Reads the display number the server writes once it accepts connections.
bool ReadDisplayNumber(int fd, std::string& number) {
  char buffer[32];
  int waited = 0;
  while (waited < kStartTimeoutMs) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    // Each round counts as 100 ms even if poll returns sooner, which limits the wait to 200
    // rounds.
    waited += 100;
    if (ready <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file means that the child went away without reporting a display.
    if (n <= 0) return false;
    number.append(buffer, static_cast<size_t>(n));
    // The number may arrive in pieces: "9" and then "9\n" give "99".
    if (number.find('\n') != std::string::npos) {
      number.erase(number.find('\n'));
      return !number.empty();
    }
  }
  return false;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t child = fork();
  if (child < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (child == 0) {
    // The write end stays open across exec for -displayfd; nothing else is inherited.
    fcntl(fds[1], F_SETFD, 0);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", "+extension", "GLX", static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the exit handlers and buffered output copied from
    // the parent, and 127 tells the parent why.
    _exit(127);
  }
  // While the parent held the write end, a dead child would never show as end of file and the wait
  // would run to its timeout.
  close(fds[1]);
  std::string number;
  const bool started = ReadDisplayNumber(fds[0], number);
  close(fds[0]);
  if (!started) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb did not start";
    return;
  }
  pid_ = child;
  display_ = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    previousDisplay_ = previous;
  }
  setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child is reaped.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  if (hadDisplay_) {
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace testing_support
