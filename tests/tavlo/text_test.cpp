// Fonts and text settings: the face table, the text style's font in both device contexts, the
// alignment and the character spacing, and an opening on a machine that lacks a built-in face.

#include <dirent.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>
#include "platform/base/messages.h"
#include "platform/drawing/device_context.h"
#include "platform/objects/objects.h"
#include "platform/windows/headless/automation.h"
#include "tavlo/state.h"
#include "tests/support/font_folder.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo::testing {
namespace {

using namespace std::string_literals;

// What both device contexts hold.
struct Selected {
  platform::FontHandle window;
  platform::FontHandle page;
  // The font the library itself last made; both contexts are expected to hold this same handle.
  platform::FontHandle current;
  // Raw alignment flags of each context, compared against the sums given in the alignment table.
  std::uint32_t window_align = 0;
  std::uint32_t page_align = 0;
};

// Takes the state lock so that both contexts' fonts, the library's own font and both alignments
// are read as one consistent snapshot, not across a change made by another thread.
Selected ReadSelected() {
  auto& state = internal::State();
  std::lock_guard lock(state.lock);
  return {state.window_dc->font(), state.page_dc->font(), state.font, state.window_dc->text_align(),
          state.page_dc->text_align()};
}

// The font a text style asks for, in the fields the platform takes.
struct ExpectedFont {
  // The face the font record must name; the comparison covers all 32 bytes, so the name must be
  // followed by zeros.
  const char* face;
  // The pixel height after the style's size is converted, e.g. size 5 gives 40 and size 6 gives 6
  // in the style table.
  std::int32_t height;
  std::int32_t escapement;  // and orientation
  // 400 for weight step 0, plus 300 per step: step 15 gives 4900.
  std::int32_t weight;
  // Taken from bits 4 to 7 of the style word, so values 0 to 15 are possible, not just 0 or 1.
  std::uint8_t italic;
  std::uint8_t underline;
};

// The selected font of both contexts, every field of it: the face name is followed by zero bytes
// to the 32nd.
void ExpectSelectedFont(const ExpectedFont& e) {
  // Both contexts must hold the very handle the library keeps, so a font made but not selected
  // into either context fails here.
  const Selected selected = ReadSelected();
  EXPECT_EQ(selected.window, selected.current);
  EXPECT_EQ(selected.page, selected.current);
  const platform::FontRecord font = platform::FontOf(selected.current);
  // A zero-filled array, so that strcpy leaves every byte after the name at zero and the whole
  // record field can be compared at once.
  std::array<char, 32> face{};
  std::strcpy(face.data(), e.face);
  // On a mismatch the face actually stored is printed, since the array comparison alone does not
  // show it.
  EXPECT_EQ(font.face, face) << font.face.data();
  EXPECT_EQ(font.height, e.height);
  // A style never sets a width, and the remaining fields below are expected to stay at zero for
  // every style.
  EXPECT_EQ(font.width, 0);
  EXPECT_EQ(font.escapement, e.escapement);
  EXPECT_EQ(font.orientation, e.escapement);
  EXPECT_EQ(font.weight, e.weight);
  EXPECT_EQ(font.italic, e.italic);
  EXPECT_EQ(font.underline, e.underline);
  EXPECT_EQ(font.strike_out, 0);
  EXPECT_EQ(font.char_set, 1);  // the default character set
  EXPECT_EQ(font.out_precision, 0);
  EXPECT_EQ(font.clip_precision, 0);
  EXPECT_EQ(font.quality, 0);
  EXPECT_EQ(font.pitch_and_family, 0);
}

class TextTest : public GraphicsTest {
 protected:
  // Every test of this fixture starts with an 8-bit 320x200 opening, so the built-in faces are in
  // slots 0 to 3 and no face has been installed yet.
  void SetUp() override {
    GraphicsTest::SetUp();
    OpenOrFail(Driver8Bit, Mode320x200);
  }
};

// --- InstallFont ---

struct InstallStep {
  std::string name;
  // The value InstallFont must return: the slot taken, or -1 when nothing was installed.
  std::int16_t slot;
  std::int16_t result;
  // Null only for failing steps; the loop skips those before the face is read.
  const char* stored;  // the slot's face afterwards
};

struct InstallCase {
  const char* why;
  std::vector<InstallStep> steps;
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.why; }

// Slots 4 to 14 take eleven installs. After that, both a family the system has and one it lacks
// are refused with ResultFontNotFound and -1.
std::vector<InstallStep> FillTheTable() {
  std::vector<InstallStep> steps;
  for (std::int16_t slot = 4; slot <= 14; ++slot) {
    steps.push_back({"Liberation Serif", slot, ResultOk, "Liberation Serif"});
  }
  steps.push_back({"Liberation Serif", -1, ResultFontNotFound, nullptr});
  steps.push_back({"No Such Family", -1, ResultFontNotFound, nullptr});
  return steps;
}

// Each case expects its first install to land in slot 4, so the slots filled by one case do not
// carry into the next.
const InstallCase kInstalls[] = {
    {"families the system has take slots 4 and 5",
     {{"Liberation Sans", 4, ResultOk, "Liberation Sans"},
      {"Liberation Mono", 5, ResultOk, "Liberation Mono"}}},
    {"a family the system lacks leaves the table as it was",
     {{"No Such Family", -1, ResultFontNotFound, nullptr},
      {"Liberation Sans", 4, ResultOk, "Liberation Sans"}}},
    {"a family installed twice fills two slots, each as it was named",
     {{"Arial", 4, ResultOk, "Arial"}, {"arial", 5, ResultOk, "arial"}}},
    {"a family that fontconfig would substitute is still lacking",
     {{"Helvetica", -1, ResultFontNotFound, nullptr}}},
    {"an empty name names no family", {{"", -1, ResultFontNotFound, nullptr}}},
    {"a name ends at its first zero byte", {{"Arial\0Black"s, 4, ResultOk, "Arial"}}},
    {"a full table takes no more", FillTheTable()},
};

class InstallTable : public TextTest, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallTable, FillsTheFirstFreeSlot) {
  for (const InstallStep& step : GetParam().steps) {
    SCOPED_TRACE(step.name);
    // The string form of the name is passed, so "Arial\0Black" reaches InstallFont with all 11
    // characters; only "Arial" is expected to be stored.
    EXPECT_EQ(InstallFont(step.name), step.slot);
    EXPECT_EQ(LastResult(), step.result);
    // A refused install has no slot to read back.
    if (step.slot < 0) continue;
    // The slot's face, read back through the font a text style makes of it.
    SelectTextFont(static_cast<std::uint16_t>(step.slot), 0, 16);
    EXPECT_EQ(LastResult(), ResultOk);
    ExpectSelectedFont({step.stored, 16, 0, 400, 0, 0});
  }
}

INSTANTIATE_TEST_SUITE_P(Text, InstallTable, ::testing::ValuesIn(kInstalls));

// Slot 15 is included in the second loop: after opening, every slot from 4 up fails with
// ResultNoFont, not just the unfilled installable ones.
TEST_F(TextTest, TheBuiltInFacesHoldSlotsZeroToThree) {
  const char* const faces[] = {"Courier New", "MS Sans Serif", "Times New Roman", "Arial"};
  for (std::uint16_t slot = 0; slot < 4; ++slot) {
    SelectTextFont(slot, 0, 16);
    EXPECT_EQ(LastResult(), ResultOk);
    ExpectSelectedFont({faces[slot], 16, 0, 400, 0, 0});
  }
  for (std::uint16_t slot = 4; slot < 16; ++slot) {
    SelectTextFont(slot, 0, 16);
    EXPECT_EQ(LastResult(), ResultNoFont) << slot;
  }
}

// --- SelectTextFont ---

struct StyleCase {
  const char* why;
  // Low nibble is the slot, bits 4-7 italic, bits 8-11 underline, bits 12-15 the weight step. For
  // example, 0x1012 is slot 2, italic 1, weight step 1, giving Times New Roman at weight 700.
  std::uint16_t word;
  // Multiplied by 10 into both escapement and orientation: 90 gives 900, and 65535 gives 655350,
  // which still fits the 32-bit field.
  std::uint16_t direction;
  // Sizes 1 to 5 are multiplied by 8. Other sizes, 0 and 6 upward, are used as the height
  // directly.
  std::uint16_t size;
  std::int16_t result;
  // Left empty for failing cases, where only the previous font is checked.
  ExpectedFont font;  // for a style that succeeds
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.why; }

// 0x001E is slot 14 with italic 1; the italic bit does not stop it failing, because slot 14 is
// empty after opening.
const StyleCase kStyles[] = {
    {"font word 0 at size 16", 0x0000, 0, 16, ResultOk, {"Courier New", 16, 0, 400, 0, 0}},
    {"size 0 leaves the height to the face", 0, 0, 0, ResultOk, {"Courier New", 0, 0, 400, 0, 0}},
    {"size 1 is 8 pixels", 0, 0, 1, ResultOk, {"Courier New", 8, 0, 400, 0, 0}},
    {"size 5 is 40 pixels", 0, 0, 5, ResultOk, {"Courier New", 40, 0, 400, 0, 0}},
    {"size 6 is 6 pixels", 0, 0, 6, ResultOk, {"Courier New", 6, 0, 400, 0, 0}},
    {"the largest size", 0, 0, 65535, ResultOk, {"Courier New", 65535, 0, 400, 0, 0}},
    {"slot 2, weight step 1, italic 1, direction 90",
     0x1012,
     90,
     16,
     ResultOk,
     {"Times New Roman", 16, 900, 700, 1, 0}},
    {"underline value 1 on slot 3", 0x0103, 0, 16, ResultOk, {"Arial", 16, 0, 400, 0, 1}},
    {"every field at its largest",
     0xFFF1,
     0,
     16,
     ResultOk,
     {"MS Sans Serif", 16, 0, 400 + 300 * 15, 15, 15}},
    {"the largest direction", 0, 65535, 16, ResultOk, {"Courier New", 16, 655350, 400, 0, 0}},
    {"slot 15 names no face", 0x000F, 0, 16, ResultNoFont, {}},
    {"slot 15 with every other bit set", 0xFFFF, 0, 16, ResultNoFont, {}},
    {"slot 4 is empty after opening", 0x0004, 0, 16, ResultNoFont, {}},
    {"slot 14 is empty after opening", 0x001E, 90, 5, ResultNoFont, {}},
};

class StyleTable : public TextTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleTable, MakesTheFontOfBothContexts) {
  const StyleCase& c = GetParam();
  // Slot 2, direction 45, size 20 makes a font whose escapement of 450 differs from every case, so
  // a failing style that replaced it would be caught.
  SelectTextFont(0x0002, 45, 20);  // a font of its own to see whether it stays
  const Selected before = ReadSelected();
  const platform::FontRecord before_font = platform::FontOf(before.current);
  SelectTextFont(c.word, c.direction, c.size);
  EXPECT_EQ(LastResult(), c.result);
  if (c.result == ResultOk) {
    ExpectSelectedFont(c.font);
  } else {
    // A failing style must keep the earlier handle in both contexts and in the library, not just
    // the same face.
    const Selected after = ReadSelected();
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.window, before.current);
    EXPECT_EQ(after.page, before.current);
    EXPECT_EQ(platform::FontOf(after.current).face, before_font.face);
    EXPECT_EQ(platform::FontOf(after.current).escapement, 450);
  }
}

INSTANTIATE_TEST_SUITE_P(Text, StyleTable, ::testing::ValuesIn(kStyles));

// Counts live platform objects before opening, after opening, and after 100 font changes. Each new
// font must free the one it displaces, and closing must return to the count from before the
// opening.
TEST_F(TextTest, EachNewFontDisplacesTheLastAndTheWindowsOwnFontOutlivesThemAll) {
  CloseGraphics();
  const std::size_t objects = platform::LiveObjectCount();
  OpenOrFail(Driver8Bit, Mode320x200);
  const std::size_t open_objects = platform::LiveObjectCount();
  // Cycles through the four built-in slots, with direction and size both equal to i, so sizes 1 to
  // 5 are scaled and the rest are used as given.
  for (std::uint16_t i = 0; i < 100; ++i) SelectTextFont(i % 4, i, i);
  EXPECT_EQ(platform::LiveObjectCount(), open_objects) << "every displaced font is deleted";
  CloseGraphics();
  EXPECT_EQ(platform::LiveObjectCount(), objects) << "the last font goes with the window";
  // After closing, the platform's stock font must still name "System", so the library's fonts did
  // not alter it.
  EXPECT_STREQ(platform::FontOf(platform::StockFont()).face.data(), "System");
}

// --- SetTextAlignment and SetCharSpacing ---

struct AlignCase {
  // 0 left, 1 centre, 2 right; anything above 2 is ResultBadParameter.
  std::uint16_t horizontal;
  // 0 top, 1 bottom, 2 baseline; anything above 2 is ResultBadParameter.
  std::uint16_t vertical;
  std::int16_t result;
  // Sum of the horizontal flag, the vertical flag and 1. For example, centre with baseline is 6 +
  // 24 + 1 = 31.
  std::uint32_t flags;  // for an alignment that succeeds
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.horizontal << "," << c.vertical; }

// Left 0, centre 6, right 2; top 0, bottom 8, baseline 24; updating the current position 1.
const AlignCase kAlignments[] = {
    {0, 0, ResultOk, 0 + 0 + 1},       {1, 2, ResultOk, 6 + 24 + 1},
    {2, 1, ResultOk, 2 + 8 + 1},       {1, 0, ResultOk, 6 + 0 + 1},
    {0, 1, ResultOk, 0 + 8 + 1},       {2, 2, ResultOk, 2 + 24 + 1},
    {3, 0, ResultBadParameter, 0},     {0, 3, ResultBadParameter, 0},
    {65535, 0, ResultBadParameter, 0}, {1, 65535, ResultBadParameter, 0},
};

class AlignTable : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTable, SetsBothContexts) {
  const AlignCase& c = GetParam();
  // Right and bottom give 2 + 8 + 1 = 11, which every rejected call must leave in both contexts.
  SetTextAlignment(2, 1);  // right, bottom: to see whether it stays
  SetTextAlignment(c.horizontal, c.vertical);
  EXPECT_EQ(LastResult(), c.result);
  const std::uint32_t flags = c.result == ResultOk ? c.flags : 2 + 8 + 1;
  const Selected selected = ReadSelected();
  EXPECT_EQ(selected.window_align, flags);
  EXPECT_EQ(selected.page_align, flags);
}

INSTANTIATE_TEST_SUITE_P(Text, AlignTable, ::testing::ValuesIn(kAlignments));

TEST_F(TextTest, CharSpacingSetsBothContexts) {
  // The values are stored unchanged, 65535 included; the zero case is last so the earlier non-zero
  // spacing must be overwritten.
  const std::uint16_t cases[][2] = {{3, 10}, {65535, 65535}, {0, 0}};
  for (const auto& c : cases) {
    SetCharSpacing(c[0], c[1]);
    EXPECT_EQ(LastResult(), ResultOk);
    auto& state = internal::State();
    std::lock_guard lock(state.lock);
    // The window context is held as a plain pointer and the page context as an owning pointer,
    // hence the get().
    for (const platform::DeviceContext* dc : {state.window_dc, state.page_dc.get()}) {
      EXPECT_EQ(dc->character_extra(), c[0]);
      EXPECT_EQ(dc->break_extra(), c[1]);
      EXPECT_EQ(dc->break_count(), 1);  // spread over one break character
    }
  }
}

// --- With no window ---

// Every operation of this part, and what LastResult leaves after it without a window.
struct NoWindowCase {
  const char* name;
  std::function<void()> call;
};

void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }

const NoWindowCase kNoWindow[] = {
    {"InstallFont", [] { EXPECT_EQ(InstallFont("Liberation Sans"), -1); }},
    {"InstallFont of a missing family", [] { EXPECT_EQ(InstallFont("No Such Family"), -1); }},
    {"SelectTextFont", [] { SelectTextFont(0, 0, 16); }},
    {"SelectTextFont of no face", [] { SelectTextFont(15, 0, 16); }},
    {"SetTextAlignment", [] { SetTextAlignment(1, 2); }},
    {"SetTextAlignment out of range", [] { SetTextAlignment(3, 0); }},
    {"SetCharSpacing", [] { SetCharSpacing(1, 1); }},
};

class NoWindowTable : public GraphicsTest, public ::testing::WithParamInterface<NoWindowCase> {};

// Opening and then closing first means each call meets a library that has been open, not one still
// in its first state.
TEST_P(NoWindowTable, LeavesNotOpen) {
  OpenOrFail(Driver8Bit, Mode320x200);
  CloseGraphics();
  GetParam().call();
  EXPECT_EQ(LastResult(), ResultNotOpen);
}

INSTANTIATE_TEST_SUITE_P(Text, NoWindowTable, ::testing::ValuesIn(kNoWindow));

// --- An opening on a machine without one of the built-in faces ---

std::size_t EntriesIn(const char* directory) {
  // Counts every entry, "." and ".." included, and returns 0 when the directory cannot be opened;
  // callers only compare two counts, so the fixed extra entries cancel.
  std::size_t count = 0;
  if (DIR* dir = opendir(directory)) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// Every public operation, for after the failed opening: each must neither crash nor draw. The
// result is what LastResult gives afterwards; kAny for those that answer without touching it.
constexpr std::int16_t kAny = 1;

// One public operation and the result it must leave; cases marked kAny are run only to show they
// neither crash, draw, create objects nor start threads.
struct AfterwardsCase {
  const char* name;
  std::int16_t result;
  std::function<void()> call;
};

std::vector<AfterwardsCase> EveryPublicOperation() {
  // A 256-entry record is copied into both palette lambdas. The one for GetDefaultPalette is
  // mutable so it can write into its own copy.
  PaletteRecord record;
  record.size = 256;
  return {
      {"CloseGraphics", ResultNotOpen, [] { CloseGraphics(); }},
      {"GraphicsOpen", kAny, [] { std::ignore = GraphicsOpen(); }},
      {"LastColumn and LastRow", kAny, [] { std::ignore = LastColumn() + LastRow(); }},
      {"DetectGraphics", kAny,
       [] {
         // DetectGraphics takes both by reference, so locals are needed to receive whatever it
         // writes.
         std::int16_t driver = 3, mode = 4;
         DetectGraphics(driver, mode);
       }},
      {"ToDeviceColor", kAny, [] { std::ignore = ToDeviceColor(300); }},
      {"GetDefaultPalette", kAny, [record]() mutable { GetDefaultPalette(record); }},
      {"SetWholePalette", ResultNotOpen, [record] { SetWholePalette(record); }},
      {"SetPaletteEntry", ResultNotOpen, [] { SetPaletteEntry(3, 255, 0, 0); }},
      {"SetDrawPage", ResultNotOpen, [] { SetDrawPage(1); }},
      {"SetShownPage", ResultNotOpen, [] { SetShownPage(1); }},
      {"SetViewportRect", ResultNotOpen, [] { SetViewportRect(1, 1, 50, 50, true); }},
      {"MovePen", ResultNotOpen, [] { MovePen(5, 5); }},
      {"SetAspectValues", kAny, [] { SetAspectValues(0, 0); }},
      {"SetFill", ResultNotOpen, [] { SetFill(FillCross, 9); }},
      {"SetUserFill", ResultNotOpen,
       [] {
         // An eight-byte pattern with fill colour 9.
         SetUserFill({1, 2, 3, 4, 5, 6, 7, 8}, 9);
       }},
      {"FillBox", ResultNotOpen, [] { FillBox(0, 0, 100, 100); }},
      {"SetBackgroundColor", ResultNotOpen, [] { SetBackgroundColor(9); }},
      {"EraseViewport", ResultNotOpen, [] { EraseViewport(); }},
      {"ClearScreen", ResultNotOpen, [] { ClearScreen(); }},
      {"SetPenColor", ResultNotOpen, [] { SetPenColor(9); }},
      {"SetPenStyle", ResultNotOpen, [] { SetPenStyle(LineDashed, 0, 3); }},
      {"SetMixMode", ResultNotOpen, [] { SetMixMode(1); }},
      {"PlotPixel", ResultNotOpen, [] { PlotPixel(1, 1, 9); }},
      {"DrawEllipseArc", ResultNotOpen, [] { DrawEllipseArc(50, 50, 0, 90, 20, 10); }},
      {"DrawCircle", ResultNotOpen, [] { DrawCircle(50, 50, 20); }},
      {"InstallFont", ResultNotOpen, [] { std::ignore = InstallFont("Liberation Mono"); }},
      {"SelectTextFont", ResultNotOpen, [] { SelectTextFont(0, 0, 16); }},
      {"SetTextAlignment", ResultNotOpen, [] { SetTextAlignment(1, 1); }},
      {"SetCharSpacing", ResultNotOpen, [] { SetCharSpacing(1, 1); }},
      {"KeyWaiting", kAny, [] { std::ignore = KeyWaiting(); }},
      {"NextKey", kAny, [] { std::ignore = NextKey(); }},
      {"Pause", kAny, [] { Pause(1); }},
      {"ResultMessage", kAny, [] { std::ignore = ResultMessage(LastResult()); }},
  };
}

// In the death-test child, gtest assertions cannot decide the outcome, so failures are printed to
// stderr and counted. End exits 0 and prints "all checked", which the parent matches, only when
// none failed.
class ChildChecks {
 public:
  void Check(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures_;
  }
  [[noreturn]] void End(FontFolder& folder) {
    // _Exit runs no destructors or exit handlers, so the temporary font folder must be removed
    // explicitly before exiting.
    folder.Remove();
    std::fprintf(stderr, failures_ == 0 ? "all checked\n" : "%d failed\n", failures_);
    std::fflush(stderr);
    // Exits without returning to gtest in the child, so only the exit code and stderr reach the
    // parent.
    std::_Exit(failures_ == 0 ? 0 : 1);
  }

 private:
  int failures_ = 0;
};

// Guarded by seen_mutex, because the test reads it on its own thread after the opening.
std::vector<std::uint32_t> seen_messages;  // the child's keyboard hook, on the window thread
std::mutex seen_mutex;

// Records only the message number. It is installed as the mouse hook before opening, and the test
// expects exactly a create and then a destroy.
std::int32_t RecordMessage(WindowHandle, std::uint32_t message, std::uint32_t, std::int32_t) {
  std::lock_guard lock(seen_mutex);
  seen_messages.push_back(message);
  return 0;
}

TEST(FontlessOpening, LeavesFontNotFoundAndNoWindowThreadOrObjectBehind) {
  // The threadsafe style re-executes the test binary for the child, so the child starts without
  // the library state or threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Liberation Serif, which "Times New Roman" stands for, is missing: the first two faces
        // are installed, the third is not.
        FontFolder folder({{"Liberation Mono", ""}, {"Liberation Sans", ""}});
        ChildChecks checks;
        checks.Check(folder.ready(), "the font folder is made");
        setenv("FONTCONFIG_FILE", folder.config_file().c_str(), 1);
        platform::headless::SetScreenSize(1920, 1080);

        // The first thread a process starts may bring lasting helpers of the runtime with it
        // (ThreadSanitizer's background thread); they are counted before the opening.
        std::thread([] {}).join();
        const std::size_t threads = EntriesIn("/proc/self/task");
        const std::size_t objects = platform::LiveObjectCount();
        MouseHook = &RecordMessage;
        std::int16_t driver = Driver8Bit;
        std::int16_t mode = Mode640x480;
        OpenGraphics(driver, mode, "NO FACES");
        checks.Check(LastResult() == ResultFontNotFound,
                     "opening leaves -5, not " + std::to_string(LastResult()));
        checks.Check(!GraphicsOpen(), "no window is open");
        checks.Check(!platform::headless::CurrentWindow(), "no window exists");
        checks.Check(EntriesIn("/proc/self/task") == threads, "the window thread has ended");
        checks.Check(platform::LiveObjectCount() == objects, "every object is released");
        {
          std::lock_guard lock(seen_mutex);
          checks.Check(seen_messages ==
                           std::vector<std::uint32_t>{platform::kMsgCreate, platform::kMsgDestroy},
                       "the hooks saw the window come and go");
        }
        const std::uint64_t presents = platform::headless::PresentCount();

        for (const AfterwardsCase& c : EveryPublicOperation()) {
          // Reset before every operation, so whatever one operation leaves in the aspect values
          // cannot carry into the next.
          SetAspectValues(10000, 10000);
          c.call();
          // Operations marked kAny leave LastResult as it was, so their result is not compared.
          if (c.result != kAny) {
            checks.Check(LastResult() == c.result,
                         std::string(c.name) + " leaves " + std::to_string(LastResult()));
          }
        }
        checks.Check(!platform::headless::CurrentWindow(), "still no window");
        checks.Check(platform::headless::PresentCount() == presents, "nothing is shown");
        checks.Check(platform::LiveObjectCount() == objects, "nothing is made");
        checks.Check(EntriesIn("/proc/self/task") == threads, "no thread is started");

        // The machine has not changed: the next opening fails the same way.
        OpenGraphics(driver, mode, "NO FACES");
        checks.Check(LastResult() == ResultFontNotFound, "a second opening leaves -5 too");
        checks.Check(!GraphicsOpen(), "and no window");
        checks.End(folder);
      },
      ::testing::ExitedWithCode(0), "all checked");
}

}  // namespace
}  // namespace tavlo::testing
