/*
 * Runs a job in a forked child that sends its text back through a pipe, ending with a zero byte.
 * The parent reads until the pipe closes or the deadline passes, then reaps the child and judges
 * the outcome: late is hung, no final zero byte is crashed, anything else is finished.
 */
#include "isolated.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace css21 {

namespace {

void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Ends the child without the marker, so the parent reports a crash.
    if (n <= 0) _exit(3);
    done += size_t(n);
  }
}

}  // namespace

IsolatedResult run_isolated(const std::function<std::string()>& job, double seconds) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {Outcome::Crashed, {}, std::string("pipe: ") + std::strerror(errno)};
  pid_t child = fork();
  if (child < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return {Outcome::Crashed, {}, std::string("fork: ") + std::strerror(errno)};
  }
  if (child == 0) {
    close(pipe_ends[0]);
    // A marker at the end tells a finished job from one that died mid-way.
    write_all(pipe_ends[1], job() + '\0');
    // Skips exit handlers and stdio buffers inherited from the parent, which would otherwise run
    // or be flushed twice.
    _exit(0);
  }
  // While the parent held this end open, read would never see the end of the data.
  close(pipe_ends[1]);

  IsolatedResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool hung = false;
  char buffer[65536];
  for (;;) {
    // Worked out anew on each pass, so interrupted waits do not extend the limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      break;
    }
    pollfd readable{pipe_ends[0], POLLIN, 0};
    int ready = poll(&readable, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;  // the deadline check above ends the wait
    ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, size_t(n));
  }
  close(pipe_ends[0]);
  // Must come before waitpid, which would otherwise block on a hung child.
  if (hung) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (hung) {
    result.outcome = Outcome::Hung;
    result.output.clear();
  } else if (result.output.empty() || result.output.back() != '\0') {
    result.outcome = Outcome::Crashed;
    result.detail = WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status))
                                        : "exit status " + std::to_string(WEXITSTATUS(status));
    result.output.clear();
  } else {
    // An empty result arrives as the marker alone and so still counts as finished.
    result.output.pop_back();
  }
  return result;
}

}  // namespace css21
