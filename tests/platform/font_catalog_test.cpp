// The font catalogue: which families exist, how their fonts are reported, and which file stands
// behind a font. On this machine's fonts (tools/install-deps installs the Liberation families),
// and in a child process on a font folder of the test's own.

#include "platform/text/font_catalog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/objects/objects.h"
#include "platform/text/single_byte_text.h"
#include "tests/support/font_folder.h"

namespace tavlo::platform {
namespace {

using namespace std::string_literals;

// One row of the family table; why is what a failure prints.
struct FamilyCase {
  const char* why;
  std::string name;
  bool exists;
};

// GoogleTest prints a parameter with this overload, so a failing case shows its reason rather than
// raw bytes.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.why; }

// Many of these names pass only through the four built-in names, each of which is a whole family
// name matched without regard to case. In the row with the zero byte, the s suffix keeps the
// embedded zero, giving an 11-character string. Read as text, it ends at the zero and so names
// Arial.
const FamilyCase kFamilies[] = {
    {"an installed family", "Liberation Sans", true},
    {"case does not matter", "lIBERATION sERIF", true},
    {"another installed family", "LIBERATION MONO", true},
    {"blanks do matter", "LiberationSans", false},
    {"a part of a name is no name", "Liberation", false},
    {"a style is not part of the family", "Liberation Sans Bold", false},
    {"a family nobody has", "No Such Family", false},
    {"fontconfig's aliases are no families", "sans-serif", false},
    {"nor are its substitutions", "Helvetica", false},
    {"built-in: Courier New", "Courier New", true},
    {"built-in: MS Sans Serif", "MS Sans Serif", true},
    {"built-in: Times New Roman", "Times New Roman", true},
    {"built-in: Arial", "Arial", true},
    {"built-in names without regard to case", "tIMES nEW rOMAN", true},
    {"a built-in name is the whole name", "Arial Black", false},
    {"the empty name", "", false},
    {"the name ends at a zero byte", "Arial\0Black"s, true},
    {"blanks at the end count too", "Arial ", false},
};

class FamilyTable : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyTable, ExistsOnlyUnderItsOwnName) {
  const FamilyCase& c = GetParam();
  EXPECT_EQ(FontFamilyExists(c.name), c.exists);
  // Asked again, from the remembered answer.
  EXPECT_EQ(FontFamilyExists(c.name), c.exists);
}

INSTANTIATE_TEST_SUITE_P(FontCatalog, FamilyTable, ::testing::ValuesIn(kFamilies));

// Collect stops the enumeration once stop_after fonts have been gathered.
struct Reported {
  std::vector<FontRecord> fonts;
  std::size_t stop_after = 1000;
};

// The user value carries a Reported pointer through an integer. Returning 0 ends the enumeration
// and 1 continues it, so with stop_after 1 the first call already answers 0.
std::int32_t Collect(const FontRecord& font, std::intptr_t user) {
  auto* reported = reinterpret_cast<Reported*>(user);
  reported->fonts.push_back(font);
  return reported->fonts.size() >= reported->stop_after ? 0 : 1;
}

Reported Enumerate(const std::string& name, std::size_t stop_after = 1000) {
  Reported reported;
  reported.stop_after = stop_after;
  EnumerateFontFamily(name, &Collect, reinterpret_cast<std::intptr_t>(&reported));
  return reported;
}

TEST(FontCatalog, EnumerationReportsTheFamilysFontsUnderTheNameAsked) {
  const Reported arial = Enumerate("arial");
  ASSERT_FALSE(arial.fonts.empty());
  bool regular = false;
  bool bold = false;
  bool italic = false;
  for (const FontRecord& font : arial.fonts) {
    EXPECT_STREQ(font.face.data(), "Arial");  // the built-in family's own spelling
    regular |= font.weight == 400 && font.italic == 0;
    bold |= font.weight == 700;
    italic |= font.italic != 0;
  }
  EXPECT_TRUE(regular && bold && italic) << "Liberation Sans has all three";

  // A second enumeration must report the same fonts in the same order.
  const Reported again = Enumerate("arial");
  ASSERT_EQ(again.fonts.size(), arial.fonts.size());
  for (std::size_t i = 0; i < arial.fonts.size(); ++i) {
    EXPECT_EQ(again.fonts[i].weight, arial.fonts[i].weight) << i;
    EXPECT_EQ(again.fonts[i].italic, arial.fonts[i].italic) << i;
  }
  // A family asked for by its own name is reported under that name. Only the built-in names are
  // rewritten.
  for (const FontRecord& font : Enumerate("Liberation Mono").fonts) {
    EXPECT_STREQ(font.face.data(), "Liberation Mono");
  }
}

TEST(FontCatalog, EnumerationStopsWhenTheCallbackSaysSoAndNeverCallsForAMissingFamily) {
  // Times New Roman has several faces, yet stopping after 1 must give exactly one. A missing
  // family and the empty name must not call the callback at all.
  EXPECT_EQ(Enumerate("Times New Roman", 1).fonts.size(), 1u);
  EXPECT_EQ(Enumerate("No Such Family").fonts.size(), 0u);
  EXPECT_EQ(Enumerate("").fonts.size(), 0u);
}

// The request made and the facts the chosen file must state about itself.
struct FileCase {
  const char* face;
  std::int32_t weight;
  std::uint8_t italic;
  const char* family;  // what the chosen file calls itself
  int file_weight;
  bool file_slanted;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.face << " " << c.weight << (c.italic ? " italic" : "");
}

// The Liberation families have regular, bold, italic and bold italic faces: nothing is made up.
const FileCase kFiles[] = {
    {"Courier New", 400, 0, "Liberation Mono", 400, false},
    {"MS Sans Serif", 400, 0, "Liberation Sans", 400, false},
    {"Times New Roman", 400, 0, "Liberation Serif", 400, false},
    {"Arial", 400, 0, "Liberation Sans", 400, false},
    {"Arial", 700, 0, "Liberation Sans", 700, false},
    {"Times New Roman", 700, 1, "Liberation Serif", 700, true},
    {"courier new", 400, 15, "Liberation Mono", 400, true},
    {"Liberation Serif", 1000, 0, "Liberation Serif", 700, false},
    {"Liberation Serif", 4900, 0, "Liberation Serif", 700, false},
    {"Liberation Serif", 500, 0, "Liberation Serif", 400, false},
    {"Liberation Serif", 600, 0, "Liberation Serif", 700, false},
    {"Liberation Serif", 0, 0, "Liberation Serif", 400, false},
    {"Liberation Serif", -5, 0, "Liberation Serif", 400, false},
};

class FileTable : public ::testing::TestWithParam<FileCase> {};

// Goes by what the file itself says rather than by its path. The rows show the rules: a non-zero
// italic value, such as 15, counts as italic, and weights up to 500 take the regular face. From
// 600 up, even 1000 and 4900, they take the bold face, and 0 or a negative weight takes the
// regular face.
TEST_P(FileTable, TheNearestFaceOfTheFamily) {
  const FileCase& c = GetParam();
  FontRecord font;
  std::strcpy(font.face.data(), c.face);
  font.weight = c.weight;
  font.italic = c.italic;
  const std::optional<FontFile> file = FindFontFile(font);
  ASSERT_TRUE(file.has_value());
  // Read from the file at the index given, so a collection file is judged by the face actually
  // chosen.
  const std::optional<testing::FontFacts> facts = testing::FactsOfFontFile(file->path, file->index);
  ASSERT_TRUE(facts.has_value()) << file->path;
  EXPECT_EQ(facts->families.front(), c.family) << file->path;
  EXPECT_EQ(facts->weight, c.file_weight) << file->path;
  EXPECT_EQ(facts->slanted, c.file_slanted) << file->path;
  // Every family here has all four faces, so nothing is synthesised.
  EXPECT_FALSE(file->synthetic_bold);
  EXPECT_FALSE(file->synthetic_italic);
  // The whole FontFile is compared, flags included, so repeated requests must agree in every
  // field.
  EXPECT_EQ(FindFontFile(font), file) << "the same file every time";
}

INSTANTIATE_TEST_SUITE_P(FontCatalog, FileTable, ::testing::ValuesIn(kFiles));

TEST(FontCatalog, NoFileForAFamilyThatDoesNotExist) {
  FontRecord font;
  std::strcpy(font.face.data(), "No Such Family");
  EXPECT_EQ(FindFontFile(font), std::nullopt);
  font.face = {};
  EXPECT_EQ(FindFontFile(font), std::nullopt);
  font.face.fill('A');  // no terminating zero: 32 bytes are read, and cut to 31
  EXPECT_EQ(FindFontFile(font), std::nullopt);
}

// Bytes below 0x80 pass unchanged. Bytes that Windows-1252 leaves unassigned come out as the code
// point of the same number.
TEST(SingleByteText, HighBytesAreWindows1252) {
  EXPECT_EQ(Utf8FromWindows1252("Arial"), "Arial");
  EXPECT_EQ(Utf8FromWindows1252("Caf\xE9"), "Caf\u00E9");
  EXPECT_EQ(Utf8FromWindows1252("\x80\x8A\x9F\xA0\xFF"), "\u20AC\u0160\u0178\u00A0\u00FF");
  EXPECT_EQ(Utf8FromWindows1252("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(Utf8FromWindows1252("\x99\x85"), "\u2122\u2026");
  EXPECT_EQ(Utf8FromWindows1252(""), "");
}

// Checks in a child process, where a failure cannot stop a test: each is written to standard
// error, and the child ends with status 1 after them.
class ChildChecks {
 public:
  // A failure is written and counted, and the checks go on, so one run reports every failing
  // check.
  void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "failed: %s\n", what);
    ++failures_;
  }
  // Removes the font folder, then writes the line EXPECT_EXIT looks for and flushes it. _Exit runs
  // no exit handlers or destructors in the child, and does not flush stdio itself.
  [[noreturn]] void End(testing::FontFolder& folder) {
    folder.Remove();
    std::fprintf(stderr, failures_ == 0 ? "all checked\n" : "%d failed\n", failures_);
    std::fflush(stderr);
    std::_Exit(failures_ == 0 ? 0 : 1);
  }

 private:
  int failures_ = 0;
};

// A family name of exactly 31 characters.
constexpr const char* kLongFamily = "Tavlo Thirty One Character Face";
// The constant is tied to the limit, so the 31-, 30- and longer-name checks below stay on the
// boundary.
static_assert(std::char_traits<char>::length(kLongFamily) == kMaxFamilyNameLength);

TEST(FontCatalogChild, OnAFolderOfItsOwnNamesAreSingleByteTextAndFacesAreMadeUp) {
  // The threadsafe style runs the test in a freshly started process. FONTCONFIG_FILE is then set
  // before the catalogue's first use, and the parent's catalogue is left alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child renames Liberation Serif to a name in single-byte text, gives Liberation Mono a name
  // of exactly 31 characters, and provides Liberation Sans with only its regular face. The
  // machine's fonts must then be invisible, and bold italic Arial must come from the regular file
  // with both flags set. The test passes only on exit status 0 with all checked on standard error.
  EXPECT_EXIT(
      {
        testing::FontFolder folder({{"Liberation Serif", "Caf\u00E9 Serif"},
                                    {"Liberation Mono", kLongFamily},
                                    {"Liberation Sans", ""}});
        ChildChecks checks;
        checks.Check(folder.ready(), "the font folder is made");
        setenv("FONTCONFIG_FILE", folder.config_file().c_str(), 1);

        checks.Check(FontFamilyExists("Caf\xE9 Serif"), "a name in Windows-1252 is found");
        checks.Check(FontFamilyExists("CAF\xC9 SERIF"), "case aside beyond ASCII too");
        checks.Check(!FontFamilyExists("Caf\xC3\xA9 Serif"), "UTF-8 bytes are single-byte text");
        checks.Check(!FontFamilyExists("Liberation Serif"), "a renamed family goes by its name");
        checks.Check(!FontFamilyExists("Times New Roman"), "its font is not in the folder");
        checks.Check(!FontFamilyExists("Courier New"), "nor is this one's");
        checks.Check(FontFamilyExists("Arial"), "Liberation Sans is in the folder");
        checks.Check(FontFamilyExists(kLongFamily), "a name of 31 characters");
        checks.Check(FontFamilyExists(std::string(kLongFamily) + " and more"),
                     "a longer name is cut to 31 characters");
        checks.Check(!FontFamilyExists(std::string(kLongFamily, 30)), "but no shorter");
        checks.Check(!FontFamilyExists("DejaVu Sans"), "the machine's other fonts are not seen");

        // Only a regular face: bold and italic are made up.
        FontRecord font;
        std::strcpy(font.face.data(), "Arial");
        font.weight = 700;
        font.italic = 1;
        const std::optional<FontFile> bold_italic = FindFontFile(font);
        checks.Check(bold_italic && bold_italic->synthetic_bold && bold_italic->synthetic_italic,
                     "bold and italic are synthesised without faces of their own");
        font.weight = 400;
        font.italic = 0;
        const std::optional<FontFile> regular = FindFontFile(font);
        checks.Check(regular && !regular->synthetic_bold && !regular->synthetic_italic,
                     "the regular face needs nothing made up");
        checks.Check(regular && bold_italic && regular->path == bold_italic->path,
                     "one file serves all four");
        checks.End(folder);
      },
      ::testing::ExitedWithCode(0), "all checked");
}

// Four threads of a fresh process ask at once; the catalogue starts on the first of their calls,
// whichever it is. Ends the process: status 0 when every thread got the same answers.
[[noreturn]] void StartTheCatalogueTogether() {
  // Even threads ask for Courier New and Arial; odd threads ask for courier new and a missing
  // family.
  constexpr std::size_t kThreads = 4;
  std::array<bool, kThreads> answers{};
  std::array<std::optional<FontFile>, kThreads> files;
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < kThreads; ++i) {
    // Each thread writes only its own slot of the two arrays, so no lock is needed. The join below
    // makes the writes visible before they are read.
    threads.emplace_back([&answers, &files, i] {
      FontRecord font;
      std::strcpy(font.face.data(), i % 2 == 0 ? "Courier New" : "courier new");
      files[i] = FindFontFile(font);
      answers[i] = FontFamilyExists(i % 2 == 0 ? "Arial" : "No Such Family");
    });
  }
  for (std::thread& thread : threads) thread.join();
  bool same = true;
  for (std::size_t i = 0; i < kThreads; ++i) {
    // Even threads must find Arial, and odd threads must not find the missing family.
    same &= answers[i] == (i % 2 == 0);
    // Every thread must get a file, and the same one as thread 0, although the two spellings of
    // the name differ only in case.
    same &= files[i].has_value() && files[i] == files[0];
  }
  // EXPECT_EXIT matches this line as well as the status.
  std::fprintf(stderr, same ? "same answers\n" : "different answers\n");
  std::fflush(stderr);
  std::_Exit(same ? 0 : 1);
}

TEST(FontCatalogChild, ThreadsThatStartTheCatalogueTogetherGetTheSameAnswers) {
  // A fresh process guarantees that the catalogue has not started before the four threads call it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartTheCatalogueTogether(), ::testing::ExitedWithCode(0), "same answers");
}

}  // namespace
}  // namespace tavlo::platform
