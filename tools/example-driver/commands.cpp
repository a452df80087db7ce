/*
 * Runs one text command from the driver against a running example and answers "ok", with optional
 * found data, or "error" with a reason. RunCommand splits the line into words and dispatches.
 * window waits for a headless window by title. hold, step and release go to the frame gate
 * functions. picture, page, indices and gif write picture files; gif captures several frames,
 * indexes their colours and shares a palette before writing. key, char, close and mouse post input
 * through the headless window system; mouse first puts a counting hook in front of the example's
 * hook, so its answer waits until the example has had the message.
 */
#include "tools/example-driver/commands.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <tavlo/graphics.h>

#include "platform/base/messages.h"
#include "platform/windows/headless/automation.h"
#include "platform/windows/window_system.h"
#include "testing/inspect.h"
#include "tools/example-driver/frame_gate.h"
#include "tools/example-driver/picture_files.h"
#include "tools/gif/colours.h"
#include "tools/gif/gif.h"

namespace tavlo::driver {
namespace {

namespace headless = platform::headless;

// Long enough for a sanitizer build on a busy machine; a fault shows as an error, not a hang.
constexpr std::chrono::milliseconds kPatience{30000};

// Splits on whitespace; repeated spaces give no empty words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The whole word must be a decimal long: "12x", "" and "+3" give std::nullopt, while "-3" parses.
std::optional<long> Number(std::string_view word) {
  long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string Ok(const std::string& found = {}) { return found.empty() ? "ok" : "ok " + found; }
std::string Error(const std::string& why) { return "error " + why; }

// The example's own mouse hook, called by the driver's, which counts the messages it has passed
// on, so that a mouse command can answer once the example has had its message.
std::atomic<WindowHook> example_mouse_hook{nullptr};
// Atomic because Mouse polls it in a loop while the hook raises it.
std::atomic<std::uint64_t> mouse_messages_handled{0};

std::int32_t CountingMouseHook(WindowHandle window, std::uint32_t message, std::uint32_t wparam,
                               std::int32_t lparam) {
  const WindowHook next = example_mouse_hook.load();
  // The count rises only after the example's hook has returned, so a waiting command knows the
  // message was handled. With no example hook, the result is 0.
  const std::int32_t result = next ? next(window, message, wparam, lparam) : 0;
  // Every message from kMsgMouseMove to kMsgMouseWheel counts, not just the one a command is
  // waiting for.
  if (message >= platform::kMsgMouseMove && message <= platform::kMsgMouseWheel) {
    mouse_messages_handled.fetch_add(1);
  }
  return result;
}

// Put in front of the example's hook, which the example installs before opening its window.
void InterposeMouseHook() {
  // A second call would otherwise save CountingMouseHook as the example's hook, and the hook would
  // then call itself without end.
  if (MouseHook.load() == &CountingMouseHook) return;
  example_mouse_hook.store(MouseHook.load());
  MouseHook.store(&CountingMouseHook);
}

std::optional<std::uint32_t> MouseMessage(std::string_view kind) {
  if (kind == "move") return platform::kMsgMouseMove;
  if (kind == "left-down") return platform::kMsgLeftButtonDown;
  if (kind == "left-up") return platform::kMsgLeftButtonUp;
  if (kind == "right-down") return platform::kMsgRightButtonDown;
  if (kind == "right-up") return platform::kMsgRightButtonUp;
  if (kind == "middle-down") return platform::kMsgMiddleButtonDown;
  if (kind == "middle-up") return platform::kMsgMiddleButtonUp;
  if (kind == "wheel") return platform::kMsgMouseWheel;
  return std::nullopt;
}

// Takes "none" or names joined by '+', such as "left+shift" giving kMouseLeftButton | kMouseShift;
// any unknown or empty name, as in "left++shift", rejects the whole word.
std::optional<std::uint32_t> MouseFlags(std::string_view names) {
  std::uint32_t flags = 0;
  if (names == "none") return flags;
  while (!names.empty()) {
    const std::string_view name = names.substr(0, names.find('+'));
    // The min stops the last name, which has no '+' after it, from removing past the end.
    names.remove_prefix(std::min(names.size(), name.size() + 1));
    if (name == "left") {
      flags |= platform::kMouseLeftButton;
    } else if (name == "right") {
      flags |= platform::kMouseRightButton;
    } else if (name == "middle") {
      flags |= platform::kMouseMiddleButton;
    } else if (name == "shift") {
      flags |= platform::kMouseShift;
    } else if (name == "control") {
      flags |= platform::kMouseControl;
    } else {
      return std::nullopt;
    }
  }
  return flags;
}

std::string Mouse(const std::vector<std::string>& words) {
  // The form is "mouse KIND X Y [FLAGS] [TURN]": 4 to 6 words, with FLAGS and TURN defaulting to
  // 0.
  if (words.size() < 4 || words.size() > 6) return Error("mouse KIND X Y [FLAGS] [TURN]");
  const auto message = MouseMessage(words[1]);
  const auto x = Number(words[2]);
  const auto y = Number(words[3]);
  const auto flags = words.size() > 4 ? MouseFlags(words[4]) : std::optional<std::uint32_t>(0);
  const auto turn = words.size() > 5 ? Number(words[5]) : std::optional<long>(0);
  if (!message || !x || !y || !flags || !turn) return Error("mouse KIND X Y [FLAGS] [TURN]");
  InterposeMouseHook();
  // The target is taken before posting: if 41 messages have been counted, the wait ends at 42.
  const std::uint64_t handled = mouse_messages_handled.load() + 1;
  if (!headless::PostMouse(*message, static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y),
                           *flags, static_cast<std::int32_t>(*turn))) {
    return Error("no window to send the mouse message to");
  }
  // Polls every millisecond until kPatience runs out, so a lost message becomes an error instead
  // of a hang.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (mouse_messages_handled.load() < handled) {
    if (std::chrono::steady_clock::now() > deadline) return Error("the mouse hook never had it");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Ok();
}

std::string Key(const std::vector<std::string>& words) {
  const auto key = words.size() >= 2 ? Number(words[1]) : std::nullopt;
  // A negative key code is refused before it is cast to unsigned.
  if (!key || *key < 0) return Error("key VK [shift] [control] [alt]");
  platform::KeyModifiers held;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "shift") {
      held.shift = true;
    } else if (words[i] == "control") {
      held.control = true;
    } else if (words[i] == "alt") {
      held.alt = true;
    } else {
      return Error("key VK [shift] [control] [alt]");
    }
  }
  const auto virtual_key = static_cast<std::uint32_t>(*key);
  // Alt makes the key a system key press, posted with PostSysKeyDown.
  const bool sent = held.alt ? headless::PostSysKeyDown(virtual_key, held)
                             : headless::PostKeyDown(virtual_key, held);
  return sent ? Ok() : Error("no window to send the key to");
}

std::string Window(const std::string& line) {
  if (platform::CurrentBackend() != platform::Backend::kHeadless) {
    return Error("the example does not run on the in-memory window system (SDL_VIDEODRIVER=dummy)");
  }
  // The title is the rest of the line after the command and its spaces, so it may contain spaces
  // that Words would split. With no space at all, find returns npos, find_first_not_of from npos
  // also gives npos, and the call answers with an error.
  const std::size_t title_at = line.find_first_not_of(' ', line.find(' '));
  if (title_at == std::string::npos) return Error("window TITLE");
  const auto info = headless::WaitForWindow(kPatience, line.substr(title_at));
  if (!info) return Error("no window of that title was shown");
  // The answer carries the client area's width and height, as in "ok 640 480".
  return Ok(std::to_string(info->client.Width()) + " " + std::to_string(info->client.Height()));
}

std::optional<inspect::IndexedPicture> Page(const std::string& word) {
  const auto page = Number(word);
  if (!page || *page < 0 || *page > 3) return std::nullopt;
  inspect::IndexedPicture picture = inspect::PagePicture(static_cast<int>(*page));
  // A width of 0 stands for a page with no colour table.
  if (picture.width == 0) return std::nullopt;
  return picture;
}

std::string Animation(const std::vector<std::string>& words) {
  // Exactly six words are needed: "gif PATH K EVERY DELAY SHRINK".
  const auto frames = words.size() == 6 ? Number(words[2]) : std::nullopt;
  const auto every = words.size() == 6 ? Number(words[3]) : std::nullopt;
  const auto delay = words.size() == 6 ? Number(words[4]) : std::nullopt;
  const auto shrink = words.size() == 6 ? Number(words[5]) : std::nullopt;
  if (!frames || !every || !delay || !shrink || *frames < 1 || *frames > 1000 || *every < 1 ||
      *delay < 0 || *delay > gif::kMaxDelay || *shrink < 1 || *shrink > 8) {
    return Error("gif PATH K EVERY DELAY SHRINK");
  }
  // Hold comes first so the first capture is taken at a frame's end; each later capture follows
  // Step(every).
  if (!Hold(kPatience)) return Error("the example reached no frame's end");
  std::vector<gif::Frame> pictures;
  inspect::RgbPicture picture;
  for (long i = 0; i < *frames; ++i) {
    if (i > 0 && !Step(static_cast<int>(*every), kPatience)) {
      return Error("the example stopped making frames");
    }
    // picture outlives the loop, so the last shrunk picture's width and height are passed to
    // WriteAnimation.
    picture = Shrink(inspect::WindowPicture(), static_cast<int>(*shrink));
    pictures.push_back(gif::IndexColours(picture.pixels));
  }
  // The result is ignored: frames that do not fit one palette keep their own, and the writer gives
  // those local tables.
  gif::SharePalette(pictures);
  const bool written = gif::WriteAnimation(words[1], picture.width, picture.height, pictures,
                                           static_cast<int>(*delay));
  return written ? Ok() : Error("cannot write " + words[1]);
}

}  // namespace

std::string RunCommand(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return Error("no command");
  const std::string& command = words[0];
  if (command == "window") return Window(line);
  if (command == "hold")
    return Hold(kPatience) ? Ok() : Error("the example reached no frame's end");
  if (command == "step") {
    // Defaults to 1 frame and allows 1 to 100000.
    const auto frames = words.size() > 1 ? Number(words[1]) : std::optional<long>(1);
    if (!frames || *frames < 1 || *frames > 100000) return Error("step [N]");
    if (!Hold(kPatience)) return Error("the example reached no frame's end");
    return Step(static_cast<int>(*frames), kPatience) ? Ok()
                                                      : Error("the example stopped making frames");
  }
  if (command == "release") {
    Release();
    return Ok();
  }
  // Any other word count falls through to "unknown command picture".
  if (command == "picture" && words.size() == 2) {
    return WriteRgbFile(words[1], inspect::WindowPicture()) ? Ok()
                                                            : Error("cannot write " + words[1]);
  }
  if ((command == "page" || command == "indices") && words.size() == 3) {
    const auto page = Page(words[1]);
    if (!page) return Error("no such page with a colour table");
    // page writes the page's colours as RGB; indices writes the raw index file.
    const bool written = command == "page" ? WriteRgbFile(words[2], PageColors(*page))
                                           : WriteIndexFile(words[2], *page);
    return written ? Ok() : Error("cannot write " + words[2]);
  }
  if (command == "gif") return Animation(words);
  if (command == "key") return Key(words);
  if (command == "char") {
    const auto code = words.size() == 2 ? Number(words[1]) : std::nullopt;
    // Only codes 0 to 255 fit the uint8_t that PostChar takes.
    if (!code || *code < 0 || *code > 255) return Error("char CODE");
    return headless::PostChar(static_cast<std::uint8_t>(*code)) ? Ok() : Error("no window");
  }
  if (command == "close") return headless::PostClose() ? Ok() : Error("no window");
  if (command == "mouse") return Mouse(words);
  return Error("unknown command " + command);
}

}  // namespace tavlo::driver
