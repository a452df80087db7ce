#include "platform/text/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/text/single_byte_text.h"

namespace tavlo::platform {

namespace {

// One font of a family as fontconfig lists it.
struct Face {
  std::string path;
  std::int32_t index = 0;
  double weight = 400;   // on the 1 to 1000 scale of logical fonts
  bool slanted = false;  // italic or oblique
  double width = 100;    // per cent of normal
  std::int32_t version = 0;
};

// A family that exists: the name its fonts are reported under, and its faces in a fixed order.
struct Family {
  std::array<char, 32> name{};
  std::vector<Face> faces;
};

struct BuiltInFamily {
  std::string_view name;
  const char* stands_for;
};

constexpr std::array<BuiltInFamily, 4> kBuiltInFamilies = {{
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
}};

// A program that asks for ever new names must not make the catalogue grow without end: beyond
// this many names the answers for new ones are worked out again on every call.
constexpr std::size_t kMaxRememberedNames = 4096;

std::string_view FamilyName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  return name.substr(0, kMaxFamilyNameLength);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const BuiltInFamily* BuiltIn(std::string_view name) {
  for (const BuiltInFamily& built_in : kBuiltInFamilies) {
    if (std::ranges::equal(name, built_in.name, {}, AsciiLower, AsciiLower)) return &built_in;
  }
  return nullptr;
}

// A number of a listed font, or `fallback` when fontconfig has none (or a range, as variable
// fonts have).
double Number(const FcPattern* font, const char* object, double fallback) {
  double value = 0;
  return FcPatternGetDouble(font, object, 0, &value) == FcResultMatch ? value : fallback;
}

// Whether one of the font's family names is `family`, case aside. Fontconfig's listing also
// takes names that differ in blanks ("LiberationSans" lists Liberation Sans); those do not count.
bool IsNamed(const FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
      return true;
    }
  }
  return false;
}

std::optional<Face> FaceOf(const FcPattern* font) {
  FcBool variable = FcFalse;
  // A variable font's named instances are listed one by one as well; the font itself is a range.
  if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) {
    return std::nullopt;
  }
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  Face face;
  face.path = reinterpret_cast<const char*>(path);
  face.index = static_cast<std::int32_t>(Number(font, FC_INDEX, 0));
  const double weight = FcWeightToOpenTypeDouble(Number(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
  if (weight > 0) face.weight = weight;
  face.slanted = Number(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
  face.width = Number(font, FC_WIDTH, FC_WIDTH_NORMAL);
  face.version = static_cast<std::int32_t>(Number(font, FC_FONTVERSION, 0));
  return face;
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

class Catalog {
 public:
  // The process's catalogue; the first call starts fontconfig, and other callers wait for it.
  static Catalog& Get() {
    static Catalog* const catalog = new Catalog;
    return *catalog;
  }

  // The family of a name already cut; null when none exists.
  std::shared_ptr<const Family> Find(std::string_view name) {
    if (name.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    if (const auto known = families_.find(name); known != families_.end()) return known->second;
    std::shared_ptr<const Family> family = List(name);
    if (families_.size() < kMaxRememberedNames) families_.emplace(std::string(name), family);
    return family;
  }

 private:
  Catalog() : config_(FcInitLoadConfigAndFonts()) {}

  std::shared_ptr<const Family> List(std::string_view name) const {
    if (config_ == nullptr) return nullptr;  // fontconfig found no configuration: no fonts
    const BuiltInFamily* const built_in = BuiltIn(name);
    const std::string family_name =
        built_in != nullptr ? std::string(built_in->stands_for) : Utf8FromWindows1252(name);

    FcPattern* const pattern = FcPatternCreate();
    FcObjectSet* const objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                         FC_FONTVERSION, FC_VARIABLE, static_cast<char*>(nullptr));
    FcFontSet* fonts = nullptr;
    if (pattern != nullptr && objects != nullptr &&
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family_name.c_str()))) {
      fonts = FcFontList(config_, pattern, objects);
    }
    auto family = std::make_shared<Family>();
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      if (!IsNamed(fonts->fonts[i], family_name)) continue;
      if (std::optional<Face> face = FaceOf(fonts->fonts[i])) {
        family->faces.push_back(std::move(*face));
      }
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    if (family->faces.empty()) return nullptr;

    // Fontconfig lists in the order of its caches; the same fonts are reported in the same order
    // on every machine.
    std::ranges::sort(family->faces, {}, [](const Face& f) { return std::tie(f.path, f.index); });
    const std::string_view reported = built_in != nullptr ? built_in->name : name;
    std::memcpy(family->name.data(), reported.data(), reported.size());
    return family;
  }

  std::mutex mutex_;
  FcConfig* const config_;
  std::unordered_map<std::string, std::shared_ptr<const Family>, NameHash, std::equal_to<>>
      families_;
};

}  // namespace

void EnumerateFontFamily(std::string_view name, FontFoundCallback found, std::intptr_t user) {
  // The callback runs outside the catalogue's lock: it may ask the catalogue again.
  const std::shared_ptr<const Family> family = Catalog::Get().Find(FamilyName(name));
  if (!family) return;
  FontRecord font;
  font.face = family->name;
  for (const Face& face : family->faces) {
    font.weight = static_cast<std::int32_t>(std::lround(face.weight));
    font.italic = face.slanted ? 1 : 0;
    if (found(font, user) == 0) return;
  }
}

bool FontFamilyExists(std::string_view name) {
  return Catalog::Get().Find(FamilyName(name)) != nullptr;
}

std::optional<FontFile> FindFontFile(const FontRecord& font) {
  const std::string_view name(font.face.data(), strnlen(font.face.data(), font.face.size()));
  const std::shared_ptr<const Family> family = Catalog::Get().Find(FamilyName(name));
  if (!family) return std::nullopt;

  const bool italic = font.italic != 0;
  // Weight 0 leaves the choice to the catalogue: regular.
  const double weight = font.weight <= 0 ? 400.0 : std::min(font.weight, 1000);
  const auto nearness = [&](const Face& face) {
    // Of two faces equally far in weight, the heavier serves a bold request, the lighter others.
    const double lean = weight > 500 ? -face.weight : face.weight;
    return std::tuple(face.slanted != italic, std::abs(face.weight - weight), lean,
                      std::abs(face.width - FC_WIDTH_NORMAL), -face.version,
                      std::string_view(face.path), face.index);
  };
  const Face& best = *std::ranges::min_element(family->faces, {}, nearness);
  return FontFile{best.path, best.index, weight >= 600 && best.weight < 600,
                  italic && !best.slanted};
}

}  // namespace tavlo::platform
