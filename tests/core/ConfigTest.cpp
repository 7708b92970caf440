// Reading the configuration file: comments, line ends, blanks, repeated and
// unknown keys, unsupported names and the atoi/atof rules.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

using Check = std::function<void(const ov::Config &, const ovtest::LogCapture &)>;

// One parameterised case of ConfigFile.Reads: name becomes the test's name through the generator
// lambda and PrintTo, so each name must be unique and a valid identifier. A non-empty before text
// is applied first, so a case can show that a refused or empty value leaves an earlier,
// non-default setting in place.
struct ConfigCase {
  const char *name;
  const char *before;  // Applied first as a text, when not empty.
  std::string file;    // The configuration file's contents.
  Check check;
};

// The values a Config holds when nothing has changed them; 5 is also what window_style:default
// gives, as DefaultStyleIs5 shows.
void expectDefaults(const ov::Config &c) {
  EXPECT_EQ(c.getWindowHorizontalPixels(), 1024);
  EXPECT_EQ(c.getWindowVerticalPixels(), 768);
  EXPECT_EQ(c.getWindowHorizontalChars(), 80);
  EXPECT_EQ(c.getWindowVerticalChars(), 24);
  EXPECT_EQ(c.getWindowStyle(), 5);
  EXPECT_EQ(c.getWindowBackgroundColor(), 0);
  EXPECT_EQ(c.getFrameTime(), 33);
  EXPECT_EQ(c.getFontScale(), 2.0f);
  EXPECT_EQ(c.getWindowTitle(), "Orvane");
  EXPECT_FALSE(c.getShowMouse());
  EXPECT_FALSE(c.getHeadless());
  EXPECT_EQ(c.getFontFile(), "ov-font.ttf");
  EXPECT_EQ(c.getLogfile(), "orvane.log");
  EXPECT_EQ(c.getRandomSeed(), 0);
  EXPECT_FALSE(c.getNetworking());
  EXPECT_EQ(c.getQuadtreeThreshold(), 1);
  EXPECT_EQ(c.getQuadtreeDepth(), 10);
  EXPECT_EQ(c.getGridWidth(), 20);
  EXPECT_EQ(c.getGridHeight(), 8);
}

// Each setting has a value that differs from its default, so a key the reader skipped shows up as
// a failed check. Every line ends in a comma, because the MissingCommaSwallowsTheNextLine case
// shows that a line without one runs into the next. The leading comment line checks that comments
// are dropped.
const char *const EVERY_KEY[] = {
    "# every setting, changed",
    "window_horizontal_pixels:800,",
    "window_vertical_pixels:600,",
    "window_horizontal_chars:100,",
    "window_vertical_chars:40,",
    "window_style:fullscreen,",
    "window_background_color:cyan,",
    "frame_time:16,",
    "font_scale:1.5,",
    "window_title:Gravity,",
    "show_mouse:true,",
    "headless:true,",
    "font_file:other.ttf,",
    "logfile:game.log,",
    "random_seed:-1,",
    "networking:true,",
    "quadtree_threshold:3,",
    "quadtree_depth:4,",
    "grid_width:5,",
    "grid_height:6,",
};

// Appends end after every line, the last one included, so the text ends with end; n of 0 gives the
// empty string.
std::string joinLines(const char *const *lines, size_t n, const std::string &end) {
  std::string text;
  for (size_t i = 0; i < n; i++)
    text += std::string(lines[i]) + end;
  return text;
}

// fullscreen reads back as style 8 and cyan as colour 6. The log is not looked at.
void expectEveryKeyChanged(const ov::Config &c, const ovtest::LogCapture &) {
  EXPECT_EQ(c.getWindowHorizontalPixels(), 800);
  EXPECT_EQ(c.getWindowVerticalPixels(), 600);
  EXPECT_EQ(c.getWindowHorizontalChars(), 100);
  EXPECT_EQ(c.getWindowVerticalChars(), 40);
  EXPECT_EQ(c.getWindowStyle(), 8);
  EXPECT_EQ(c.getWindowBackgroundColor(), 6);
  EXPECT_EQ(c.getFrameTime(), 16);
  EXPECT_EQ(c.getFontScale(), 1.5f);
  EXPECT_EQ(c.getWindowTitle(), "Gravity");
  EXPECT_TRUE(c.getShowMouse());
  EXPECT_TRUE(c.getHeadless());
  EXPECT_EQ(c.getFontFile(), "other.ttf");
  EXPECT_EQ(c.getLogfile(), "game.log");
  EXPECT_EQ(c.getRandomSeed(), -1);
  EXPECT_TRUE(c.getNetworking());
  EXPECT_EQ(c.getQuadtreeThreshold(), 3);
  EXPECT_EQ(c.getQuadtreeDepth(), 4);
  EXPECT_EQ(c.getGridWidth(), 5);
  EXPECT_EQ(c.getGridHeight(), 6);
}

// Derived from the array's size, so adding a line to EVERY_KEY changes the count on its own; its
// check must still be added to expectEveryKeyChanged.
const size_t EVERY_KEY_COUNT = sizeof(EVERY_KEY) / sizeof(EVERY_KEY[0]);

const ConfigCase CASES[] = {
    {"OnlyCommentsAndBlankLinesGiveDefaults", "", "# frame_time:10,\n\n#window_title:x,\n\n",
     [](const ov::Config &c, const ovtest::LogCapture &) { expectDefaults(c); }},
    {"EveryKeyWithLineFeeds", "", joinLines(EVERY_KEY, EVERY_KEY_COUNT, "\n"),
     expectEveryKeyChanged},
    {"EveryKeyWithCarriageReturnsAndNoFinalNewline", "",
     joinLines(EVERY_KEY, EVERY_KEY_COUNT, "\r\n") + "\r\n#last\r", expectEveryKeyChanged},
    {"BlanksAnywhereAreRemoved", "", "window_title : My  Game ,\n\tframe_time: 1 0,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       // Blanks are removed inside values too, so "My  Game" becomes "MyGame" and "1 0" becomes
       // 10.
       EXPECT_EQ(c.getWindowTitle(), "MyGame");
       EXPECT_EQ(c.getFrameTime(), 10);
     }},
    {"FirstOccurrenceCounts", "", "frame_time:10,\nframe_time:20,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) { EXPECT_EQ(c.getFrameTime(), 10); }},
    {"UnknownAndMiscasedKeysAreIgnored", "", "Frame_Time:10,\nbogus:1,\nframe_time:20,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) { EXPECT_EQ(c.getFrameTime(), 20); }},
    {"YellowBackgroundIsColour3", "", "window_background_color:yellow,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       EXPECT_EQ(c.getWindowBackgroundColor(), 3);
       EXPECT_EQ(c.getWindowBackgroundRgb(), 0xffff00);
     }},
    {"HexBackgroundIsATrueColour", "window_background_color:red,",
     "window_background_color:#Ff8800,\n",
     [](const ov::Config &c, const ovtest::LogCapture &log) {
       // The hex digits may mix cases. The before text sets red so that the change to 8 is
       // visible.
       EXPECT_EQ(c.getWindowBackgroundColor(), 8);  // CUSTOM
       EXPECT_EQ(c.getWindowBackgroundRgb(), 0xff8800);
       EXPECT_FALSE(log.contains("Unsupported"));
     }},
    {"UnsupportedColourIsReportedAndIgnored", "window_background_color:red,",
     "window_background_color:Yellow,\n",
     [](const ov::Config &c, const ovtest::LogCapture &log) {
       // Names are case sensitive: "Yellow" is refused and the colour stays 1, from the red set
       // before.
       EXPECT_EQ(c.getWindowBackgroundColor(), 1);
       EXPECT_EQ(log.count("loadConfig(): Unsupported window color 'Yellow'"), 1);
     }},
    {"UnsupportedStyleIsReportedAndIgnored", "window_style:fullscreen,", "window_style:windowed,\n",
     [](const ov::Config &c, const ovtest::LogCapture &log) {
       EXPECT_EQ(c.getWindowStyle(), 8);
       EXPECT_EQ(log.count("loadConfig(): Unsupported window style 'windowed'"), 1);
     }},
    {"DefaultStyleIs5", "window_style:fullscreen,", "window_style:default,\n",
     [](const ov::Config &c, const ovtest::LogCapture &log) {
       EXPECT_EQ(c.getWindowStyle(), 5);
       EXPECT_FALSE(log.contains("Unsupported"));
     }},
    {"IntegersReadByTheAtoiRule", "",
     "frame_time:12abc,\ngrid_width:abc,\ngrid_height:-3,\nrandom_seed:+7,\n"
     "quadtree_depth:99999999999,\nquadtree_threshold:-99999999999,\n"
     "window_vertical_chars:0x10,\n",
     [](const ov::Config &c, const ovtest::LogCapture &log) {
       // Each value is read up to its first non-digit: "12abc" gives 12, "abc" gives 0, "+7" gives
       // 7, and "0x10" gives 0 because reading stops at the x.
       EXPECT_EQ(c.getFrameTime(), 12);
       EXPECT_EQ(c.getGridWidth(), 0);
       EXPECT_EQ(c.getGridHeight(), -3);
       EXPECT_EQ(c.getRandomSeed(), 7);
       EXPECT_EQ(c.getQuadtreeDepth(), INT_MAX);  // Held at the end, not wrapped.
       EXPECT_EQ(c.getQuadtreeThreshold(), INT_MIN);
       EXPECT_EQ(c.getWindowVerticalChars(), 0);
       EXPECT_TRUE(log.lines().empty());  // Bad numbers are not reported.
     }},
    {"FontScaleReadByTheAtofRule", "", "font_scale:0.75x,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) { EXPECT_EQ(c.getFontScale(), 0.75f); }},
    {"FontScaleBeyondFloatIsInfinite", "", "font_scale:1e39,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       // 1e39 is beyond the largest float (about 3.4e38), so it becomes infinity.
       EXPECT_TRUE(std::isinf(c.getFontScale()));
     }},
    {"BooleansAreTrueOnlyForLowerCaseTrue", "show_mouse:true,headless:true,",
     "networking:True,\nshow_mouse:yes,\nheadless:1,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       // The before text turns show_mouse and headless on, so a false here proves that "yes" and
       // "1" were read as false rather than skipped.
       EXPECT_FALSE(c.getNetworking());
       EXPECT_FALSE(c.getShowMouse());
       EXPECT_FALSE(c.getHeadless());
     }},
    {"EmptyValueKeepsTheSetting", "frame_time:50,window_title:Kept,",
     "frame_time:,\nwindow_title:,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       // An empty value leaves the 50 and "Kept" set by the before text.
       EXPECT_EQ(c.getFrameTime(), 50);
       EXPECT_EQ(c.getWindowTitle(), "Kept");
     }},
    {"MissingCommaSwallowsTheNextLine", "", "frame_time:10\nfont_scale:3,\n",
     [](const ov::Config &c, const ovtest::LogCapture &) {
       EXPECT_EQ(c.getFrameTime(), 10);  // Read from "10font_scale".
       // font_scale is never seen as a key, because its line became part of frame_time's value, so
       // the scale stays at its default of 2.
       EXPECT_EQ(c.getFontScale(), 2.0f);
     }},
};

// Makes gtest print only the case's name for a parameter, instead of its bytes; the struct holds a
// std::function.
void PrintTo(const ConfigCase &c, std::ostream *os) { *os << c.name; }

// A malformed background colour in a file is refused with its line, and the
// colour set before stays (red, here).
TEST(Config, MalformedBackgroundColoursAreRefusedWithTheirLine) {
  // In order: five hex digits, non-hex digits, seven digits, no leading #, an unknown name, a
  // capitalised name, and a bare #.
  const char *const bad[] = {"#12345", "#gg0000", "#ff88001", "ff8800", "crimson", "Red", "#"};
  ovtest::LogCapture log;
  for (const char *value : bad) {
    SCOPED_TRACE(value);
    ov::Config &config = ov::Config::getInstance();
    // Red is set again on each pass, so every value is refused against the same earlier colour,
    // whatever the last pass left.
    ovtest::setConfig("window_background_color:red,");
    std::string file = ovtest::writeTempFile(std::string("# colours\nframe_time:20,\n") +
                                             "window_background_color: " + value + " ,\n");
    setenv("ORVANE_CONFIG", file.c_str(), 1);
    config.loadConfig();
    EXPECT_EQ(config.getWindowBackgroundColor(), 1);
    EXPECT_EQ(config.getWindowBackgroundRgb(), 0xff0000);
    EXPECT_EQ(config.getFrameTime(), 20);  // The rest still applies.
    EXPECT_EQ(log.count(std::string("loadConfig(): Unsupported window color '") + value +
                        "' (line 3 of '" + file + "'); use a color name or #rrggbb"),
              1);
    std::remove(file.c_str());
  }
}

TEST(Config, BackgroundSettersKeepTheNameAndTheTrueColourTogether) {
  ov::Config &config = ov::Config::getInstance();
  // A true colour switches the named colour to 8, the number the HexBackgroundIsATrueColour case
  // checks with the CUSTOM comment.
  config.setWindowBackgroundRgb(0x123456);
  EXPECT_EQ(config.getWindowBackgroundColor(), 8);
  config.setWindowBackgroundColor(6);
  EXPECT_EQ(config.getWindowBackgroundRgb(), 0x00ffff);
  config.setWindowBackgroundColor(42);  // Draws white, as colours outside the list do.
  EXPECT_EQ(config.getWindowBackgroundRgb(), 0xffffff);
  config.setWindowBackgroundRgb(0x7f123456);  // Only the low 24 bits are a colour.
  EXPECT_EQ(config.getWindowBackgroundRgb(), 0x123456);
}

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFile, Reads) {
  const ConfigCase &c = GetParam();
  ovtest::LogCapture log;
  ov::Config &config = ov::Config::getInstance();
  // The first character is tested, so before must point to a string, even if that string is empty.
  if (*c.before)
    ovtest::setConfig(c.before);
  std::string file = ovtest::writeTempFile(c.file);
  setenv("ORVANE_CONFIG", file.c_str(), 1);
  config.loadConfig();
  // The capture began before the before text was applied, so messages from that text are counted
  // along with those from the file.
  c.check(config, log);
  std::remove(file.c_str());
}

// ValuesIn runs one test per element of CASES; the lambda gives each its case name.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigFile, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ConfigCase> &param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(Config, FileTextIsJoinedWithoutCommentsOrBlankLines) {
  // This text has CR LF and LF line ends, a blank line, comment lines, and no newline after c:3.
  // The expected result keeps the space before b, so blanks are removed only later, when the text
  // is parsed.
  std::string file = ovtest::writeTempFile("#c\r\na:1,\r\n\r\n b:2,\n#x\nc:3");
  setenv("ORVANE_CONFIG", file.c_str(), 1);
  EXPECT_EQ(ov::Config::getInstance().readConfig(), "a:1, b:2,c:3");
  ov::Config::getInstance().loadConfig();
  // After loading, getConfig returns the same joined text that readConfig gave.
  EXPECT_EQ(ov::Config::getInstance().getConfig(), "a:1, b:2,c:3");
  std::remove(file.c_str());
}

TEST(Config, MissingFileKeepsDefaultsAndNamesTheFile) {
  ovtest::LogCapture log;
  // Level 1 lets the error through; the default level filters it out, as
  // WriteToLogListsEverySettingAtLevel1 shows.
  ov::LogManager::getInstance().setLogLevel(1);
  setenv("ORVANE_CONFIG", "/nonexistent/dir/my-config.txt", 1);
  ov::Config::getInstance().loadConfig();
  expectDefaults(ov::Config::getInstance());
  EXPECT_TRUE(
      log.contains("Config::readConfig(): Cannot open Orvane configuration file "
                   "'/nonexistent/dir/my-config.txt'."));
}

TEST(Config, WithoutTheVariableReadsOvConfigTxtInTheWorkingDirectory) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(1);
  unsetenv("ORVANE_CONFIG");
  // mkdtemp replaces the XXXXXX in place with a fresh, empty directory.
  char dir_template[] = "/tmp/orvane-config-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  std::string dir = dir_template;
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof(old_dir)), nullptr);
  // With ORVANE_CONFIG unset, the name ov-config.txt is taken relative to the working directory,
  // so the test moves into the empty directory before loading.
  ASSERT_EQ(chdir(dir.c_str()), 0);

  ov::Config::getInstance().loadConfig();
  // The first load finds no file there.
  EXPECT_TRUE(log.contains("Cannot open Orvane configuration file 'ov-config.txt'."));
  {
    std::FILE *p_file = std::fopen("ov-config.txt", "w");
    ASSERT_NE(p_file, nullptr);
    std::fputs("frame_time:21,\n", p_file);
    std::fclose(p_file);
  }
  ov::Config::getInstance().loadConfig();
  EXPECT_EQ(ov::Config::getInstance().getFrameTime(), 21);

  // The directory must be empty before rmdir, so the file goes first, and the test leaves the
  // directory before removing it.
  std::remove("ov-config.txt");
  EXPECT_EQ(chdir(old_dir), 0);
  rmdir(dir.c_str());
}

// With no configuration text at all, the settings stay: nothing may be read from
// whatever text match() parsed last.
TEST(Config, EmptyConfigurationIgnoresAnEarlierParse) {
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  // match is called directly so that the parser holds this text when loadConfig finds no file at
  // all.
  ov::match("frame_time:99,window_title:Stale,", "");
  ov::Config::getInstance().loadConfig();
  // 33 and "Orvane" are the defaults that expectDefaults checks.
  EXPECT_EQ(ov::Config::getInstance().getFrameTime(), 33);
  EXPECT_EQ(ov::Config::getInstance().getWindowTitle(), "Orvane");
}

TEST(Config, UnsupportedNamesGoToStandardErrorBeforeTheLogStarts) {
  ::testing::internal::CaptureStderr();
  // setConfig reports refused names on standard error, which is captured around this call only.
  ovtest::setConfig("window_background_color:pink,window_style:tiny,");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("loadConfig(): Unsupported window color 'pink'"), std::string::npos) << err;
  EXPECT_NE(err.find("loadConfig(): Unsupported window style 'tiny'"), std::string::npos) << err;
  // Both names are refused, so the colour and style keep the defaults that expectDefaults checks.
  EXPECT_EQ(ov::Config::getInstance().getWindowBackgroundColor(), 0);
  EXPECT_EQ(ov::Config::getInstance().getWindowStyle(), 5);
  // Given as a text, not from a file: no line to name.
  EXPECT_NE(err.find("'pink'; use a color name or #rrggbb"), std::string::npos) << err;
}

TEST(Config, WriteToLogListsEverySettingAtLevel1) {
  ovtest::LogCapture log;
  ov::Config &config = ov::Config::getInstance();
  config.writeToLog();
  // The first call writes nothing.
  EXPECT_TRUE(log.lines().empty());  // Level 1 is above the default log level.

  ov::LogManager::getInstance().setLogLevel(1);
  // The title, networking and style are changed so that the listing can be seen to read the
  // current values.
  ovtest::setConfig("window_title:Flip,networking:true,window_style:fullscreen,");
  config.writeToLog();
  const std::vector<std::string> expected = {
      "-----------------------------------",
      "Orvane configuration:",
      "  Window horizontal pixels: 1024",
      "  Window vertical pixels: 768",
      "  Window horizontal characters: 80",
      "  Window vertical characters: 24",
      "  Window background color: 0",
      "  Frame time: 33",
      "  Window style: fullscreen",
      "  Window title: Flip",
      "  Show mouse: false",
      "  Headless: false",
      "  Font file: ov-font.ttf",
      "  Log file: orvane.log",
      "  Random seed: 0",
      "  Networking: true",
      "  Grid width: 20",
      "  Grid height: 8",
      "  Quadtree threshold: 1",
      "  Quadtree depth: 10",
      "-----------------------------------",
  };
  // The whole vector is compared, so line order, indentation and wording must match exactly. The
  // style is listed by name, not as 8, and the background as its number.
  EXPECT_EQ(log.lines(), expected);
}

}  // namespace
