#include <orvane/core/LogManager.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <streambuf>
#include <vector>

#include <SFML/System/Err.hpp>

#include <orvane/core/Config.h>
#include "core/log_internal.h"
#include "core/loop_state.h"

namespace ov {

namespace {

// Set once the log manager is gone (at exit): lines still coming then go to
// the standard error stream.
bool log_gone = false;

// Carries the window and audio libraries' messages (sf::err()) into the log,
// one log line per line of theirs, instead of onto the terminal.
class LogStreamBuf : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
      return traits_type::not_eof(ch);
    if (traits_type::to_char_type(ch) == '\n')
      flushLine();
    else
      line += traits_type::to_char_type(ch);
    return ch;
  }
  int sync() override { return 0; }

 private:
  // Their multi-line reports hold blank lines; the log does without them.
  // Each line reaches the file at once: the library may abort right after.
  void flushLine() {
    if (!line.empty()) {
      if (log_gone)
        std::fprintf(stderr, "SFML: %s\n", line.c_str());
      else
        LogManager::getInstance().writeLog("SFML: %s", line.c_str());
      std::fflush(nullptr);
    }
    line.clear();
  }

  std::string line;
};

// Never destroyed: sf::err() is a static of the library's own, and the order
// in which statics die at exit is not ours to choose, so the buffer it may
// still point to must outlive them all.
LogStreamBuf *sfmlMessages() {
  static LogStreamBuf *p_buffer = new LogStreamBuf;
  return p_buffer;
}

std::streambuf *p_sfml_default = nullptr;  // sf::err()'s own buffer while ours is in.

// One line at a time, whatever thread writes it (a screenshot saved in the
// background reports from its own thread). Recursive: opening a new file writes
// a line of its own.
std::recursive_mutex &logMutex() {
  static std::recursive_mutex *p_mutex = new std::recursive_mutex;  // Outlives every static.
  return *p_mutex;
}

// A line the same as the one before it in the same file is not written again:
// the file gets one line under it, "(last line repeated N more times)", which
// is rewritten in place as N grows, so the file is whole at every moment.
struct Repeats {
  std::string last;    // The message of the last line written, without its prefixes.
  int count = 0;       // How many times it came again since.
  long count_at = -1;  // Where its count line starts in the file; -1 before there is one.
};
std::map<std::FILE *, Repeats> &repeats() {
  static std::map<std::FILE *, Repeats> *p_repeats = new std::map<std::FILE *, Repeats>;
  return *p_repeats;
}

// The unlevelled lines written while the game manager starts, for the one
// line it prints on the terminal when start-up fails.
bool noting = false;
std::vector<std::string> noted_lines;
bool unlevelled_line = false;  // The line being written has no level.

void captureSfmlMessages() {
  if (!p_sfml_default)
    p_sfml_default = sf::err().rdbuf(sfmlMessages());
}

void releaseSfmlMessages() {
  if (p_sfml_default)
    sf::err().rdbuf(p_sfml_default);
  p_sfml_default = nullptr;
}

}  // namespace

LogManager::LogManager()
    : do_flush(false), log_level(0), log_time_string(true), log_step_count(true), p_file(nullptr) {
  setType("LogManager");
}

// sf::err() may already be gone at exit: it is not touched here (see
// sfmlMessages()).
LogManager::~LogManager() {
  log_gone = true;
  closeFiles();
}

// Nothing dangles afterwards: a line written later (even from another static's
// destructor) goes to the standard error stream.
void LogManager::closeFiles() {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  if (p_file) {
    repeats().erase(p_file);  // A file opened later may get the same address.
    std::fclose(p_file);
    p_file = nullptr;
  }
  for (auto &entry : extra_files)
    if (entry.second) {
      repeats().erase(entry.second);
      std::fclose(entry.second);
    }
  extra_files.clear();
}

LogManager &LogManager::getInstance() {
  static LogManager log_manager;
  return log_manager;
}

int LogManager::startUp() {
  if (isStarted()) {
    writeLog("LogManager::startup(): Warning! LogManager already started.");
    return -1;
  }
  const char *env_name = std::getenv("ORVANE_LOG");
  std::string log_filename = env_name ? env_name : Config::getInstance().getLogfile();
  p_file = std::fopen(log_filename.c_str(), "w");
  if (!p_file) {
    writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", log_filename.c_str());
    return -1;
  }
  Manager::startUp();
  captureSfmlMessages();
  writeLog(5, "LogManager::startUp(): successfully started.");
  return 0;
}

void LogManager::shutDown() {
  releaseSfmlMessages();
  Manager::shutDown();
  writeLog(5, "LogManager::shutDown(): successfully stopped.");
  closeFiles();
}

void LogManager::setFlush(bool new_do_flush) { do_flush = new_do_flush; }
void LogManager::setLogLevel(int new_log_level) { log_level = new_log_level; }
int LogManager::getLogLevel() const { return log_level; }
void LogManager::setLogTimeString(bool new_value) { log_time_string = new_value; }
void LogManager::setLogStepCount(bool new_value) { log_step_count = new_value; }

namespace {

// The time and step-count prefixes, as the flags ask; false on a write error.
bool writePrefixes(std::FILE *p_stream, bool time_string, bool step_count) {
  bool ok = true;
  if (time_string && std::fprintf(p_stream, "%s ", getTimeString()) < 0)
    ok = false;
  if (step_count && std::fprintf(p_stream, "%4d ", loop_state::stepCount()) < 0)
    ok = false;
  return ok;
}

// The message a line carries, formatted; false when the format cannot be.
bool formatMessage(std::string &text, const char *fmt, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(small, sizeof small, fmt, args);
  if (length >= 0 && (size_t)length >= sizeof small) {
    text.assign((size_t)length + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, again);
    text.resize((size_t)length);
  } else if (length >= 0) {
    text.assign(small, (size_t)length);
  }
  va_end(again);
  return length >= 0;
}

// Counts a line the same as the last one in a file instead of writing it: the
// count line under the first is (re)written where it stands, at the file's end.
// A stream that cannot tell its position gets every line.
bool countRepeat(std::FILE *p_stream, const std::string &text, bool time_string, bool step_count,
                 bool flush) {
  auto found = repeats().find(p_stream);
  if (found == repeats().end() || found->second.last != text)
    return false;
  Repeats &line = found->second;
  long at = line.count_at >= 0 ? line.count_at : std::ftell(p_stream);
  if (at < 0 || (line.count_at >= 0 && std::fseek(p_stream, at, SEEK_SET) != 0))
    return false;
  line.count_at = at;
  line.count++;
  writePrefixes(p_stream, time_string, step_count);
  std::fprintf(p_stream, "(last line repeated %d more time%s)\n", line.count,
               line.count == 1 ? "" : "s");
  if (flush)
    std::fflush(p_stream);
  return true;
}

}  // namespace

// Writes the prefixes, the message and the newline to the stream.
int LogManager::writeLine(std::FILE *p_stream, const char *fmt, va_list args) {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  if (!p_stream)
    p_stream = stderr;
  bool unlevelled = unlevelled_line;
  unlevelled_line = false;
  std::string text;
  if (!formatMessage(text, fmt, args))
    return -1;
  if (noting && unlevelled && noted_lines.size() < 32)
    noted_lines.push_back(text);
  // Only in the files of our own: the terminal, or a file others write to
  // through it, must not be written over.
  if (p_stream != stderr && countRepeat(p_stream, text, log_time_string, log_step_count, do_flush))
    return (int)text.size();
  bool failed = !writePrefixes(p_stream, log_time_string, log_step_count);
  if (std::fputs(text.c_str(), p_stream) < 0)
    failed = true;
  if (std::fputs("\n", p_stream) < 0)
    failed = true;
  if (do_flush)
    std::fflush(p_stream);
  Repeats &line = repeats()[p_stream];
  line.last = text;
  line.count = 0;
  line.count_at = -1;
  return failed ? -1 : (int)text.size();
}

int LogManager::writeLog(int level, const char *fmt, ...) {
  if (level > log_level)
    return 0;
  va_list args;
  va_start(args, fmt);
  int result = writeLine(p_file, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLog(const char *fmt, ...) {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  unlevelled_line = true;
  va_list args;
  va_start(args, fmt);
  int result = writeLine(p_file, fmt, args);
  va_end(args);
  return result;
}

std::FILE *LogManager::streamFor(const std::string &file_name) {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  if (file_name == Config::getInstance().getLogfile())
    return p_file;
  auto found = extra_files.find(file_name);
  if (found != extra_files.end())
    return found->second;
  writeLog(5, "LogManager::writeMyLog(): File %s is new.", file_name.c_str());
  std::FILE *p_stream = std::fopen(file_name.c_str(), "w");
  if (!p_stream)
    writeLog("LogManager::startup(): Warning! Unable to open file '%s'.\n", file_name.c_str());
  extra_files[file_name] = p_stream;  // A failed name is kept, and not retried.
  return p_stream;
}

int LogManager::writeMyLog(std::string file_name, int level, const char *fmt, ...) {
  std::FILE *p_stream = streamFor(file_name);  // Opens a new file even for a line not written.
  if (level > log_level)
    return 0;
  va_list args;
  va_start(args, fmt);
  int result = writeLine(p_stream, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeMyLog(std::string file_name, const char *fmt, ...) {
  std::FILE *p_stream = streamFor(file_name);
  va_list args;
  va_start(args, fmt);
  int result = writeLine(p_stream, fmt, args);
  va_end(args);
  return result;
}

namespace log_internal {

void noteUnlevelledLines(bool on) {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  noting = on;
  noted_lines.clear();
}

std::vector<std::string> notedLines() {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  return noted_lines;
}

void forgetLastLine() {
  std::lock_guard<std::recursive_mutex> lock(logMutex());
  repeats().clear();
}

}  // namespace log_internal

const char *getTimeString() {
  static char time_text[32];
  std::time_t now = std::time(nullptr);
  std::tm local;
  if (now == (std::time_t)-1 || !localtime_r(&now, &local)) {
    std::snprintf(time_text, sizeof(time_text), "(time error)");
    return time_text;
  }
  std::snprintf(time_text, sizeof(time_text), "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                local.tm_sec);
  return time_text;
}

}  // namespace ov
