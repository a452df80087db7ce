// The driver of an example built for tests and the gallery: a thread that reads commands on
// standard input (see commands.h) and answers each on the file descriptor named by
// TAVLO_DRIVER_REPLY_FD, or on standard error. Linked into a test build of an example, which
// runs on the in-memory window system when started with SDL_VIDEODRIVER=dummy.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/example-driver/commands.h"

namespace tavlo::driver {
namespace {

int ReplyDescriptor() {
  const char* const named = std::getenv("TAVLO_DRIVER_REPLY_FD");
  if (named == nullptr) return STDERR_FILENO;
  const int descriptor = std::atoi(named);
  return descriptor > 0 ? descriptor : STDERR_FILENO;
}

void Reply(int descriptor, std::string line) {
  line += '\n';
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t wrote = ::write(descriptor, line.data() + sent, line.size() - sent);
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
}

// Until standard input ends. Before the example's window exists the commands touch only the
// automation's own state, so the thread may start before main.
void ServeCommands() {
  const int replies = ReplyDescriptor();
  char* buffer = nullptr;
  std::size_t capacity = 0;
  for (;;) {
    const ssize_t length = ::getline(&buffer, &capacity, stdin);
    if (length < 0) break;
    std::string line(buffer, static_cast<std::size_t>(length));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    Reply(replies, RunCommand(line));
  }
  std::free(buffer);
}

struct StartDriver {
  StartDriver() { std::thread(ServeCommands).detach(); }
};

const StartDriver start_driver;

}  // namespace
}  // namespace tavlo::driver
