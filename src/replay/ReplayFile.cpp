/*
 * Reads and writes the replay text format. The writers produce a header, then per step its input
 * records, "t" lines of clock readings and a "c" checksum line, then an "end" line. The readings
 * are written as differences from the previous reading across the whole file, so the first one is
 * absolute. Parser reads the header in a fixed order, then the body, and range-checks every number
 * with the parse helpers. LineReader hands it the words of each line. parseReplay leaves the
 * output empty on any failure, and its error names the line.
 */
#include "replay/ReplayFile.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ov {

namespace {

// Bounds that keep every later sum and conversion exact: readings stay far
// from the 64-bit limits, and one step's time moves by at most ~12 days.
const std::int64_t MAX_READING = (std::int64_t)1 << 62;
const std::int64_t MAX_READING_CHANGE = (std::int64_t)1 << 40;
const float MAX_POSITION = 1e7f;
const int MAX_FRAME_TIME = 60000;
const int MAX_CHARS = 10000;
// The number of readings a single "t" line holds before the writer starts a new one.
const std::size_t READINGS_PER_LINE = 32;
const int MAX_CODE_POINT = 0x10ffff;
const int MAX_MODIFIERS = 15;  // Shift, Control, Alt and System together.

// Accepts an optional leading minus and then digits only: "+5", " 5" and a lone "-" fail, while
// "007" gives 7. The 20-character limit and strtoll's errno catch values too large for long long.
bool parseInteger(const std::string &token, std::int64_t low, std::int64_t high,
                  std::int64_t *p_value) {
  if (token.empty() || token.size() > 20)
    return false;
  std::size_t first = token[0] == '-' ? 1 : 0;
  if (first == token.size())
    return false;
  for (std::size_t i = first; i < token.size(); i++)
    if (token[i] < '0' || token[i] > '9')
      return false;
  errno = 0;
  long long value = std::strtoll(token.c_str(), nullptr, 10);
  if (errno != 0 || value < low || value > high)
    return false;
  *p_value = value;
  return true;
}

// The bounds passed in are ints, so the cast back cannot lose anything.
bool parseInt(const std::string &token, int low, int high, int *p_value) {
  std::int64_t value = 0;
  if (!parseInteger(token, low, high, &value))
    return false;
  *p_value = (int)value;
  return true;
}

// Plain decimal numbers only: no hex floats, infinities or NaN.
bool parseFloat(const std::string &token, float *p_value) {
  if (token.empty() || token.size() > 40)
    return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return false;
  char *p_end = nullptr;
  errno = 0;
  float value = std::strtof(token.c_str(), &p_end);
  if (errno != 0 || *p_end != '\0' || !std::isfinite(value) || std::fabs(value) > MAX_POSITION)
    return false;
  *p_value = value;
  return true;
}

// Exactly 16 digits, in either case; e.g. "00000000000000ff" gives 255.
bool parseHex64(const std::string &token, std::uint64_t *p_value) {
  if (token.size() != 16)
    return false;
  std::uint64_t value = 0;
  for (char c : token) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = (value << 4) | (std::uint64_t)digit;
  }
  *p_value = value;
  return true;
}

// Walks the text line by line, skipping blank lines and '#' comments, and
// splits each line into blank-separated words.
class LineReader {
 public:
  // Holds a reference to the text, so the text must outlive the reader.
  explicit LineReader(const std::string &file_text) : text(file_text) {}

  // Blank and comment lines still count, so line() names the line the file really has. Leading
  // blanks are dropped before the '#' test, so an indented comment is skipped too. A last line
  // without a newline is still read.
  bool next(std::vector<std::string> *p_words) {
    while (position < text.size()) {
      std::size_t end = text.find('\n', position);
      if (end == std::string::npos)
        end = text.size();
      std::string line = text.substr(position, end - position);
      position = end + 1;
      line_number++;
      if (!line.empty() && line.back() == '\r')  // A file that went through Windows.
        line.pop_back();
      split(line, p_words);
      if (!p_words->empty() && (*p_words)[0][0] != '#')
        return true;
    }
    return false;
  }

  int line() const { return line_number; }

 private:
  // Only spaces and tabs separate words; any other character is part of a word.
  static void split(const std::string &line, std::vector<std::string> *p_words) {
    p_words->clear();
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        i++;
      std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        i++;
      if (i > start)
        p_words->push_back(line.substr(start, i - start));
    }
  }

  const std::string &text;
  std::size_t position = 0;
  int line_number = 0;
};

class Parser {
 public:
  // Fills *p_file directly; parseReplay clears it if run fails.
  Parser(const std::string &text, ReplayFile *p_file) : reader(text), file(*p_file) {}

  bool run() { return header() && body(); }

  std::string error;

 private:
  // Uses the number of the last line read.
  bool fail(const std::string &what) {
    error = "line " + std::to_string(reader.line()) + ": " + what;
    return false;
  }

  // The next line, which must start with the keyword and have the word count.
  bool expect(const char *keyword, std::size_t word_count) {
    if (!reader.next(&words))
      return failTruncated();
    if (words[0] != keyword)
      return fail(std::string("expected '") + keyword + "'");
    if (words.size() != word_count)
      return fail(std::string("'") + keyword + "' takes " + std::to_string(word_count - 1) +
                  " value(s)");
    return true;
  }

  bool failTruncated() {
    error = "the file is truncated (it ends before its 'end' line)";
    return false;
  }

  // The tag and version come first, then engine, seed, frame_time and window, each exactly once
  // and in that order.
  bool header() {
    if (!reader.next(&words) || words[0] != REPLAY_FORMAT_TAG) {
      error = "not an Orvane replay file (it does not start with '" +
              std::string(REPLAY_FORMAT_TAG) + "')";
      return false;
    }
    int version = 0;
    if (words.size() != 2 || !parseInt(words[1], 0, 1000000, &version))
      return fail("the format version is missing or not a number");
    if (version != REPLAY_FORMAT_VERSION)
      return fail("format version " + std::to_string(version) +
                  " is not supported (this engine reads version " +
                  std::to_string(REPLAY_FORMAT_VERSION) + ")");
    if (!expect("engine", 2))
      return false;
    file.engine_version = words[1];
    if (!expect("seed", 2))
      return false;
    if (!parseInt(words[1], INT32_MIN, INT32_MAX, &file.seed))
      return fail("the seed is not a 32-bit integer");
    if (!expect("frame_time", 2))
      return false;
    if (!parseInt(words[1], 0, MAX_FRAME_TIME, &file.frame_time))
      return fail("the frame time is not a number of milliseconds from 0 to 60000");
    if (!expect("window", 3))
      return false;
    if (!parseInt(words[1], 1, MAX_CHARS, &file.horizontal_chars) ||
        !parseInt(words[2], 1, MAX_CHARS, &file.vertical_chars))
      return fail("the window size is not two cell counts from 1 to 10000");
    return true;
  }

  // Readings that come before the first "step" go to start_readings. Steps must be numbered 0, 1,
  // 2 and so on with no gap. "t" and "end" are allowed before any step, but other records are not.
  bool body() {
    std::vector<std::int64_t> *p_readings = &file.start_readings;
    ReplayStep *p_step = nullptr;
    while (reader.next(&words)) {
      const std::string &kind = words[0];
      if (kind == "step") {
        int number = -1;
        if (words.size() != 2 || !parseInt(words[1], 0, INT32_MAX, &number) ||
            number != (int)file.steps.size())
          return fail("expected 'step " + std::to_string(file.steps.size()) + "'");
        file.steps.emplace_back();
        p_step = &file.steps.back();
        p_readings = &p_step->readings;
      } else if (kind == "t") {
        if (!readings(p_readings))
          return false;
      } else if (kind == "end") {
        return end();
      } else if (!p_step) {
        return fail("'" + kind + "' before the first 'step'");
      } else if (kind == "c") {
        if (!checksum(p_step))
          return false;
      } else if (!input(p_step)) {
        return false;
      }
    }
    return failTruncated();
  }

  // The first reading in the file is absolute, and each later one adds to the one before. For
  // example, "t 1000000 16000" followed by "t 17000" gives 1000000, 1016000 and 1033000. A sum
  // that drops below 0, such as 5 then -10, is refused.
  bool readings(std::vector<std::int64_t> *p_readings) {
    if (words.size() < 2)
      return fail("'t' without readings");
    for (std::size_t i = 1; i < words.size(); i++) {
      std::int64_t value = 0;
      bool first = !have_reading;
      std::int64_t low = first ? 0 : -MAX_READING_CHANGE;
      std::int64_t high = first ? MAX_READING : MAX_READING_CHANGE;
      if (!parseInteger(words[i], low, high, &value))
        return fail("clock reading '" + words[i] + "' is not a number in range");
      if (!first)
        value += last_reading;
      if (value < 0 || value > MAX_READING)
        return fail("clock readings run out of range");
      p_readings->push_back(value);
      last_reading = value;
      have_reading = true;
    }
    return true;
  }

  // A step holds at most one checksum, and the checksum is optional.
  bool checksum(ReplayStep *p_step) {
    if (p_step->has_checksum)
      return fail("a second checksum in one step");
    if (words.size() != 3 || !parseInt(words[1], 0, INT32_MAX, &p_step->object_count) ||
        !parseHex64(words[2], &p_step->checksum))
      return fail("a checksum is 'c', an object count and 16 hexadecimal digits");
    p_step->has_checksum = true;
    return true;
  }

  // Any word that is not a known record type fails here, because body sends every other word to
  // this method.
  bool input(ReplayStep *p_step) {
    ReplayInput in;
    const std::string &kind = words[0];
    bool ok;
    if (kind == "k") {
      in.kind = REPLAY_KEYBOARD;
      ok = keyboard(&in);
    } else if (kind == "u") {
      in.kind = REPLAY_TEXT;
      ok = words.size() == 2 && parseInt(words[1], 0, MAX_CODE_POINT, &in.code);
    } else if (kind == "m") {
      in.kind = REPLAY_MOUSE;
      ok = words.size() == 5 && parseInt(words[1], 0, 2, &in.action) &&
           parseInt(words[2], -1, 2, &in.code) && parseFloat(words[3], &in.x) &&
           parseFloat(words[4], &in.y);
    } else if (kind == "j") {
      in.kind = REPLAY_JOYSTICK;
      ok = words.size() == 5 && parseInt(words[1], 0, 255, &in.device) &&
           parseInt(words[2], 0, 255, &in.action) && parseInt(words[3], -1, 255, &in.code) &&
           parseFloat(words[4], &in.x);
    } else {
      return fail("unknown record '" + kind + "'");
    }
    if (!ok)
      return fail("malformed '" + kind + "' record");
    p_step->inputs.push_back(in);
    return true;
  }

  // "k key action", then optionally the modifiers, then optionally 1 for a repeat.
  bool keyboard(ReplayInput *p_in) {
    if (words.size() < 3 || words.size() > 5)
      return false;
    if (!parseInt(words[1], -1, 255, &p_in->code) || !parseInt(words[2], 0, 2, &p_in->action))
      return false;
    if (words.size() >= 4 && !parseInt(words[3], 0, MAX_MODIFIERS, &p_in->modifiers))
      return false;
    int repeat = 0;
    if (words.size() == 5 && !parseInt(words[4], 0, 1, &repeat))
      return false;
    p_in->repeat = repeat == 1;
    return true;
  }

  // The count must match the steps read and be at least 1. After it only blank or comment lines
  // may follow.
  bool end() {
    int total = -1;
    if (words.size() != 2 || !parseInt(words[1], 0, INT32_MAX, &total))
      return fail("'end' takes the number of steps");
    if (total != (int)file.steps.size())
      return fail("'end' says " + words[1] + " steps but the file holds " +
                  std::to_string(file.steps.size()));
    if (total == 0)
      return fail("a recording holds at least one step");
    if (reader.next(&words))
      return fail("text after the 'end' line");
    return true;
  }

  LineReader reader;
  ReplayFile &file;
  std::vector<std::string> words;
  std::int64_t last_reading = 0;
  // Carried across lines and steps, which matches the way the writer carries previous_reading.
  bool have_reading = false;
};

// The inverse of Parser::input. Modifiers are left out when they are 0 and there is no repeat, and
// %.9g prints enough digits for a float to read back exactly. An unknown kind gives no line.
std::string inputText(const ReplayInput &in) {
  char line[128];
  switch (in.kind) {
    case REPLAY_KEYBOARD:
      if (in.repeat)
        std::snprintf(line, sizeof line, "k %d %d %d 1\n", in.code, in.action, in.modifiers);
      else if (in.modifiers != 0)
        std::snprintf(line, sizeof line, "k %d %d %d\n", in.code, in.action, in.modifiers);
      else
        std::snprintf(line, sizeof line, "k %d %d\n", in.code, in.action);
      break;
    case REPLAY_TEXT: std::snprintf(line, sizeof line, "u %d\n", in.code); break;
    case REPLAY_MOUSE:
      std::snprintf(line, sizeof line, "m %d %d %.9g %.9g\n", in.action, in.code, (double)in.x,
                    (double)in.y);
      break;
    case REPLAY_JOYSTICK:
      std::snprintf(line, sizeof line, "j %d %d %d %.9g\n", in.device, in.action, in.code,
                    (double)in.x);
      break;
    default: return "";
  }
  return line;
}

}  // namespace

// Compares every field, including those the kind does not use.
bool ReplayInput::operator==(const ReplayInput &other) const {
  return kind == other.kind && device == other.device && action == other.action &&
         code == other.code && x == other.x && y == other.y && modifiers == other.modifiers &&
         repeat == other.repeat;
}

int parseReplay(const std::string &text, ReplayFile *p_file, std::string *p_error) {
  *p_file = ReplayFile();
  Parser parser(text, p_file);
  if (parser.run())
    return 0;
  *p_error = parser.error;
  *p_file = ReplayFile();  // Nothing half-read is left for a caller to trip over.
  return -1;
}

// Writes the lines in the order header() expects them.
std::string replayHeaderText(const ReplayFile &file) {
  return std::string(REPLAY_FORMAT_TAG) + " " + std::to_string(REPLAY_FORMAT_VERSION) + "\n" +
         "engine " + file.engine_version + "\n" + "seed " + std::to_string(file.seed) + "\n" +
         "frame_time " + std::to_string(file.frame_time) + "\n" + "window " +
         std::to_string(file.horizontal_chars) + " " + std::to_string(file.vertical_chars) + "\n";
}

// Each value is written as its difference from *p_previous_reading, which is then advanced. For
// example, from 0, the readings {1000000, 1016000} give "t 1000000 16000\n" and leave 1016000. No
// readings give no "t" line at all, since the parser refuses an empty one.
std::string replayReadingsText(const std::vector<std::int64_t> &readings,
                               std::int64_t *p_previous_reading) {
  std::string text;
  for (std::size_t i = 0; i < readings.size(); i++) {
    text += i % READINGS_PER_LINE == 0 ? (i == 0 ? "t " : "\nt ") : " ";
    text += std::to_string(readings[i] - *p_previous_reading);
    *p_previous_reading = readings[i];
  }
  if (!text.empty())
    text += "\n";
  return text;
}

std::string replayStepText(int step, const ReplayStep &data, std::int64_t *p_previous_reading) {
  std::string text = "step " + std::to_string(step) + "\n";
  for (const ReplayInput &in : data.inputs)
    text += inputText(in);
  text += replayReadingsText(data.readings, p_previous_reading);
  if (data.has_checksum) {
    char line[64];
    // Zero-padded to the 16 digits that parseHex64 requires.
    std::snprintf(line, sizeof line, "c %d %016" PRIx64 "\n", data.object_count, data.checksum);
    text += line;
  }
  return text;
}

std::string replayEndText(int step_total) { return "end " + std::to_string(step_total) + "\n"; }

}  // namespace ov
