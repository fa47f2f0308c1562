/*
 * Starts Xvfb as a child process and learns its display number through a pipe that the child
 * inherits. The constructor waits for that number, and a start that yields none ends the child
 * again. Kill may be called early, and the destructor calls it too; it does nothing once the pid
 * is reset.
 */
#include "testing/x11/PrivateXServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ui::x11::testing {

PrivateXServer::PrivateXServer(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    std::vector<std::string> words{"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                                   "-nolisten", "tcp",        "-noreset"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Xvfb's chatter would only clutter the test's output.
    freopen("/dev/null", "w", stderr);
    execvp("Xvfb", argv.data());
    // Leaves the failed child without running the parent's exit handlers or flushing its copied
    // output buffers.
    _exit(127);
  }
  // With the parent's write end closed, the read below sees the end of the pipe if the child dies,
  // instead of waiting for the timeout.
  close(pipeFds[1]);
  // Xvfb writes its display number once it listens.
  std::string number;
  pollfd readable{pipeFds[0], POLLIN, 0};
  char c = 0;
  while (poll(&readable, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (number.empty()) {
    Kill();
    return;
  }
  display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  Kill();
}

void PrivateXServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Waits for the exit, so no zombie stays behind and the server is gone when Kill returns.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace ui::x11::testing
