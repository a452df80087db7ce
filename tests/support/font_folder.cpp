/*
 * Builds a private font folder for tests. Each requested family is found among the installed fonts
 * through a throw-away fontconfig configuration, and its file is copied under a numbered name. A
 * fonts.conf is then written that lists only that folder, a cache folder beside it, and scan-time
 * rules that rename chosen copies. FactsOfFontFile reads a file's own family names, weight and
 * slant through fontconfig's FreeType query, without any configuration. The constructor stops at
 * the first failure with config_file_ empty, so ready() is false. Remove, also run by the
 * destructor, deletes the folder and clears both paths, so a second call does nothing.
 */
#include "tests/support/font_folder.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <system_error>

namespace tavlo::testing {

namespace {

// Escapes only the three characters that break XML character data; quotes pass through, which
// suffices because the text only ever lands in element content.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string SystemFontFile(const std::string& family) {
  // A configuration of its own, so that the library's catalogue is not started by the look-up.
  FcConfig* const config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  // The pattern asks for the regular roman face, so bold or italic files of the same family are
  // not listed.
  FcPattern* const pattern = FcPatternBuild(
      nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(family.c_str()), FC_WEIGHT,
      FcTypeInteger, FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN,
      static_cast<char*>(nullptr));
  FcObjectSet* const objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, static_cast<char*>(nullptr));
  FcFontSet* const fonts = FcFontList(config, pattern, objects);
  std::string file;
  // Takes the first listed font whose first family name equals `family` exactly; the comparison
  // rejects fonts that matched the pattern through another of their names.
  for (int i = 0; fonts != nullptr && i < fonts->nfont && file.empty(); ++i) {
    FcChar8* name = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch &&
        family == reinterpret_cast<const char*>(name) &&
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

std::optional<FontFacts> FactsOfFontFile(const std::string& path, int index) {
  int faces = 0;
  FcPattern* const pattern =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &faces);
  if (pattern == nullptr) return std::nullopt;
  FontFacts facts;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    facts.families.emplace_back(reinterpret_cast<const char*>(family));
  }
  // A failed get leaves the default in place, so a face without a weight reads as regular;
  // FcWeightToOpenType maps fontconfig's regular to 400 and bold to 700.
  double weight = FC_WEIGHT_REGULAR;
  FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight);
  facts.weight = FcWeightToOpenType(static_cast<int>(weight));
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
  // Any slant other than roman, italic and oblique alike, counts as slanted.
  facts.slanted = slant != FC_SLANT_ROMAN;
  FcPatternDestroy(pattern);
  return facts;
}

FontFolder::FontFolder(const std::vector<Font>& fonts) {
  // mkdtemp rewrites the trailing six X's inside the buffer, so it must be writable and end in
  // exactly that suffix.
  std::string name = (std::filesystem::temp_directory_path() / "tavlo-fonts-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "no temporary folder";
    return;
  }
  folder_ = name;
  std::filesystem::create_directory(folder_ / "fonts");
  std::string renames;
  // Copies are named by position plus the source's extension, so the third font from a .ttf
  // becomes fonts/2.ttf and two families never collide even if their files share a name.
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const std::string source = SystemFontFile(fonts[i].family);
    if (source.empty()) {
      ADD_FAILURE() << fonts[i].family << " is not installed (tools/install-deps installs it)";
      return;
    }
    const std::filesystem::path copy =
        folder_ / "fonts" /
        (std::to_string(i) + std::filesystem::path(source).extension().string());
    std::error_code error;
    std::filesystem::copy_file(source, copy, error);
    if (error) {
      ADD_FAILURE() << "cannot copy " << source << ": " << error.message();
      return;
    }
    if (!fonts[i].renamed_to.empty()) {
      // Applied as fontconfig scans the folder: the face is known only under its new name.
      renames += "  <match target=\"scan\">\n    <test name=\"file\"><string>" +
                 XmlText(copy.string()) +
                 "</string></test>\n    <edit name=\"family\" mode=\"assign_replace\"><string>" +
                 XmlText(fonts[i].renamed_to) + "</string></edit>\n  </match>\n";
    }
  }
  // Keeping the cache inside the folder means scanning never writes to the machine's own cache,
  // and Remove deletes it with the rest.
  const std::filesystem::path config = folder_ / "fonts.conf";
  std::ofstream out(config);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      << "<fontconfig>\n  <dir>" << XmlText((folder_ / "fonts").string()) << "</dir>\n"
      << "  <cachedir>" << XmlText((folder_ / "cache").string()) << "</cachedir>\n"
      << renames << "</fontconfig>\n";
  if (!out) {
    ADD_FAILURE() << "cannot write " << config;
    return;
  }
  // Set only after the whole configuration was written, so any earlier return leaves ready() false
  // while the partial folder stays until Remove.
  config_file_ = config;
}

FontFolder::~FontFolder() { Remove(); }

void FontFolder::Remove() {
  if (folder_.empty()) return;
  std::error_code error;
  // The error_code overload keeps removal from throwing inside the destructor; failures are
  // ignored.
  std::filesystem::remove_all(folder_, error);
  folder_.clear();
  config_file_.clear();
}

}  // namespace tavlo::testing
