// Fonts and text settings: the face table, the font of both device contexts, text alignment and
// character spacing. Nothing here draws text.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include <tavlo/graphics.h>
#include "platform/drawing/device_context.h"
#include "platform/objects/objects.h"
#include "platform/text/font_catalog.h"
#include "tavlo/opening_steps.h"
#include "tavlo/state.h"

namespace tavlo {

namespace {

using internal::GraphicsState;
using internal::State;
namespace pf = platform;

constexpr std::size_t kMaxNameLength = 255;
constexpr std::uint16_t kNoFace = 15;

// Installed in this order by every opening, they become faces 0 to 3.
constexpr std::array<std::string_view, 4> kBuiltInFaces = {"Courier New", "MS Sans Serif",
                                                           "Times New Roman", "Arial"};

// Indexed by the alignment codes 0 to 2.
constexpr std::array<std::uint32_t, 3> kHorizontalAlign = {pf::kTextAlignLeft, pf::kTextAlignCenter,
                                                           pf::kTextAlignRight};
constexpr std::array<std::uint32_t, 3> kVerticalAlign = {pf::kTextAlignTop, pf::kTextAlignBottom,
                                                         pf::kTextAlignBaseline};

// Ends a family lookup at the first font reported.
std::int32_t FaceFoundCallback(const pf::FontRecord& /*font*/, std::intptr_t /*user*/) {
  State().face_found = true;
  return 0;
}

// Sizes 1 to 5 are steps of 8 pixels; larger sizes are heights already.
std::int32_t HeightOfSize(std::uint16_t size) { return size <= 5 ? size * 8 : size; }

}  // namespace

std::int16_t InstallFont(std::string_view name) {
  GraphicsState& state = State();
  std::int16_t slot = -1;
  if (!internal::BeginOperation(state)) return slot;
  // The name ends at its first zero byte, as a copy with one appended would.
  name = name.substr(0, kMaxNameLength);
  name = name.substr(0, name.find('\0'));
  const std::string_view kept = name.substr(0, pf::kMaxFamilyNameLength);

  {
    std::lock_guard lock(state.lock);
    state.face_found = false;
    // An empty name names no family; stored, it would leave its slot empty.
    if (!kept.empty()) pf::EnumerateFontFamily(kept, &FaceFoundCallback, 0);
    if (state.face_found) {
      const auto free = std::ranges::find_if(state.faces, &internal::FaceName::empty);
      if (free != state.faces.end()) {
        free->length = static_cast<std::uint8_t>(kept.size());
        std::ranges::copy(kept, free->chars.begin());
        slot = static_cast<std::int16_t>(free - state.faces.begin());
      }
    }
  }
  if (slot < 0) state.result = ResultFontNotFound;
  return slot;
}

void SelectTextFont(std::uint16_t font_word, std::uint16_t direction, std::uint16_t size) {
  GraphicsState& state = State();
  if (!internal::BeginOperation(state)) return;
  const std::uint16_t slot = font_word & 0xF;
  if (slot == kNoFace || state.faces[slot].empty()) {
    state.result = ResultNoFont;
    return;
  }

  pf::FontRecord font;
  font.height = HeightOfSize(size);
  font.width = 0;
  font.escapement = std::int32_t{direction} * 10;
  font.orientation = font.escapement;
  font.weight = 400 + 300 * ((font_word >> 4) & 0xF);
  font.italic = static_cast<std::uint8_t>(font_word >> 12);
  font.underline = static_cast<std::uint8_t>((font_word >> 8) & 0xF);
  font.strike_out = 0;
  font.char_set = pf::kDefaultCharSet;
  font.out_precision = pf::kDefaultOutPrecision;
  font.clip_precision = pf::kDefaultClipPrecision;
  font.quality = pf::kDefaultQuality;
  font.pitch_and_family = pf::kDefaultPitch;
  const std::string_view face = state.faces[slot].view();
  std::ranges::copy(face, font.face.begin());  // the rest of the 32 bytes stay zero

  std::lock_guard lock(state.lock);
  const pf::FontHandle created = pf::CreateFont(font);
  // A full object table makes no font; the font in use stays rather than being lost track of.
  if (!created) return;
  state.font = created;
  const pf::FontHandle displaced = state.window_dc->SelectFont(state.font);
  state.page_dc->SelectFont(state.font);
  if (displaced != state.initial_font) pf::DeleteObject(displaced);
}

void SetTextAlignment(std::uint16_t horizontal, std::uint16_t vertical) {
  GraphicsState& state = State();
  if (!internal::BeginOperation(state)) return;
  if (horizontal >= kHorizontalAlign.size() || vertical >= kVerticalAlign.size()) {
    state.result = ResultBadParameter;
    return;
  }
  const std::uint32_t flags =
      kHorizontalAlign[horizontal] | kVerticalAlign[vertical] | pf::kTextAlignUpdatePosition;
  // Painting uses the window DC on the window thread; a DC serves one thread at a time.
  std::lock_guard lock(state.lock);
  state.window_dc->SetTextAlign(flags);
  state.page_dc->SetTextAlign(flags);
}

void SetCharSpacing(std::uint16_t extra, std::uint16_t break_extra) {
  GraphicsState& state = State();
  if (!internal::BeginOperation(state)) return;
  std::lock_guard lock(state.lock);
  state.window_dc->SetCharacterExtra(extra);
  state.page_dc->SetCharacterExtra(extra);
  // Spread over one break character.
  state.window_dc->SetJustification(break_extra, 1);
  state.page_dc->SetJustification(break_extra, 1);
}

namespace internal {

void InstallDefaultFaces() {
  GraphicsState& state = State();
  state.faces.fill(FaceName{});
  for (const std::string_view face : kBuiltInFaces) {
    InstallFont(face);
    if (state.result != ResultOk) return;
  }
}

}  // namespace internal

}  // namespace tavlo
