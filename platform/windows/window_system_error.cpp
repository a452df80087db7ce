// The window system's last error: one line that a program can pass on to the person.
#include <mutex>
#include <string>
#include <string_view>

#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"

namespace tavlo::platform {
namespace {

// A reason is for one line of a message; a platform library's text can run on.
constexpr std::size_t kMaxLength = 300;

struct LastError {
  std::mutex mutex;
  std::string text;
};

// Never destroyed: a window thread may still record a failure while the process exits.
LastError& TheLastError() {
  static LastError* const last = new LastError;
  return *last;
}

std::string OneLine(std::string_view reason) {
  std::string line;
  line.reserve(std::min(reason.size(), kMaxLength));
  bool space_pending = false;
  for (const char c : reason) {
    if (line.size() >= kMaxLength) break;
    const auto byte = static_cast<unsigned char>(c);
    // Line breaks, tabs and other control characters would break the line or the terminal.
    if (byte < 0x20 || byte == 0x7F) {
      space_pending = !line.empty();
      continue;
    }
    if (space_pending) line.push_back(' ');
    space_pending = false;
    line.push_back(c);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

void SetWindowSystemError(std::string_view reason) {
  std::string line = OneLine(reason);
  LastError& last = TheLastError();
  std::lock_guard lock(last.mutex);
  last.text = std::move(line);
}

std::string WindowSystemError() {
  LastError& last = TheLastError();
  std::lock_guard lock(last.mutex);
  return last.text;
}

}  // namespace tavlo::platform
