// Running one job in a child process with a time limit, so that a page that
// hangs or crashes the engine is reported and the run goes on.
#pragma once

#include <functional>
#include <string>

namespace css21 {

enum class Outcome { Finished, Hung, Crashed };

struct IsolatedResult {
  Outcome outcome = Outcome::Finished;
  std::string output;  // what the job returned, when it finished
  std::string detail;  // how it crashed
};

// Runs `job` in a forked child and returns its text. A child still running
// after `seconds` is killed and counts as hung; one that dies by a signal or
// exits without returning counts as crashed.
IsolatedResult run_isolated(const std::function<std::string()>& job, double seconds);

}  // namespace css21
