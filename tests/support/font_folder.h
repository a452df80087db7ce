#pragma once

// Fonts for the tests that need a machine with other fonts than this one: a folder holding copies
// of some of this machine's font files, and a fontconfig configuration that knows only them, for
// a child process to name in FONTCONFIG_FILE before anything in it starts fontconfig. Also what a
// font file says about itself, read without the library's font catalogue.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::testing {

// The regular upright face of a family of this machine, as fontconfig lists it; empty when the
// family is not installed.
std::string SystemFontFile(const std::string& family);

// The family names, weight (400 regular, 700 bold) and slant that a font file gives its face.
struct FontFacts {
  std::vector<std::string> families;
  int weight = 0;
  bool slanted = false;
};
std::optional<FontFacts> FactsOfFontFile(const std::string& path, int index);

class FontFolder {
 public:
  // The regular face of `family` of this machine; named `renamed_to` (UTF-8) in the folder when
  // that is not empty.
  struct Font {
    std::string family;
    std::string renamed_to;
  };

  // Adds a failure and stays empty when a family is not installed here.
  explicit FontFolder(const std::vector<Font>& fonts);
  ~FontFolder();
  FontFolder(const FontFolder&) = delete;
  FontFolder& operator=(const FontFolder&) = delete;

  bool ready() const { return !config_file_.empty(); }
  std::string config_file() const { return config_file_.string(); }
  // Deletes the folder now, for a child process that ends without running destructors.
  void Remove();

 private:
  std::filesystem::path folder_;
  std::filesystem::path config_file_;
};

}  // namespace tavlo::testing
