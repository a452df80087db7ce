// The public names of the second codes are what the keys really queue: each key is sent through
// the real path (posted to the window thread, translated, handed to the keyboard hook) and the
// pair read back with NextKey must be 0 and the named code. Each name is also checked against the
// number of the key table, typed here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "platform/base/virtual_keys.h"
#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;
namespace vk = platform;
using Codes = std::vector<std::uint8_t>;

enum class Sent { kKeyDown, kAltKeyDown, kClose };

struct NamedKey {
  std::string name;
  Sent sent;
  std::uint32_t virtual_key;
  std::uint8_t constant;    // the public name's value
  std::uint8_t table_code;  // the key table's second code
};

void PrintTo(const NamedKey& k, std::ostream* os) { *os << k.name; }

std::vector<NamedKey> NamedKeys() {
  return {
      {"F1", Sent::kKeyDown, vk::kVkF1, KeyF1, 59},
      {"F2", Sent::kKeyDown, vk::kVkF1 + 1, KeyF2, 60},
      {"F3", Sent::kKeyDown, vk::kVkF1 + 2, KeyF3, 61},
      {"F4", Sent::kKeyDown, vk::kVkF1 + 3, KeyF4, 62},
      {"F5", Sent::kKeyDown, vk::kVkF1 + 4, KeyF5, 63},
      {"F6", Sent::kKeyDown, vk::kVkF1 + 5, KeyF6, 64},
      {"F7", Sent::kKeyDown, vk::kVkF1 + 6, KeyF7, 65},
      {"F8", Sent::kKeyDown, vk::kVkF1 + 7, KeyF8, 66},
      {"F9", Sent::kKeyDown, vk::kVkF1 + 8, KeyF9, 67},
      {"F10", Sent::kKeyDown, vk::kVkF10, KeyF10, 68},
      {"F11", Sent::kKeyDown, vk::kVkF11, KeyF11, 133},
      {"F12", Sent::kKeyDown, vk::kVkF12, KeyF12, 134},
      {"Home", Sent::kKeyDown, vk::kVkHome, KeyHome, 71},
      {"End", Sent::kKeyDown, vk::kVkEnd, KeyEnd, 79},
      {"PageUp", Sent::kKeyDown, vk::kVkPrior, KeyPageUp, 73},
      {"PageDown", Sent::kKeyDown, vk::kVkNext, KeyPageDown, 81},
      {"Insert", Sent::kKeyDown, vk::kVkInsert, KeyInsert, 82},
      {"Delete", Sent::kKeyDown, vk::kVkDelete, KeyDelete, 83},
      {"ArrowLeft", Sent::kKeyDown, vk::kVkLeft, KeyArrowLeft, 75},
      {"ArrowRight", Sent::kKeyDown, vk::kVkRight, KeyArrowRight, 77},
      {"ArrowUp", Sent::kKeyDown, vk::kVkUp, KeyArrowUp, 72},
      {"ArrowDown", Sent::kKeyDown, vk::kVkDown, KeyArrowDown, 80},
      {"CloseBox", Sent::kClose, 0, KeyClose, 107},
      {"AltF4", Sent::kAltKeyDown, vk::kVkF1 + 3, KeyClose, 107},
  };
}

class KeyNames : public testing::GraphicsTest, public ::testing::WithParamInterface<NamedKey> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    testing::OpenOrFail(Driver8Bit, Mode320x200, "KEY NAMES");
  }
};

bool Send(const NamedKey& k) {
  switch (k.sent) {
    case Sent::kKeyDown:
      return headless::PostKeyDown(k.virtual_key);
    case Sent::kAltKeyDown:
      return headless::PostSysKeyDown(k.virtual_key, {.alt = true});
    case Sent::kClose:
      return headless::PostClose();
  }
  return false;
}

TEST_P(KeyNames, NameTheSecondCodeTheKeyQueues) {
  const NamedKey& key = GetParam();
  EXPECT_EQ(key.constant, key.table_code);
  ASSERT_TRUE(Send(key));
  EXPECT_EQ(testing::CodesBeforeMarker(), (Codes{0, key.constant}));
}

std::string CaseName(const ::testing::TestParamInfo<NamedKey>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(SecondCodes, KeyNames, ::testing::ValuesIn(NamedKeys()), CaseName);

}  // namespace
}  // namespace tavlo
