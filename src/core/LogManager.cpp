#include <orvane/core/LogManager.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <streambuf>

#include <SFML/System/Err.hpp>

#include <orvane/core/Config.h>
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
  if (p_file) {
    std::fclose(p_file);
    p_file = nullptr;
  }
  for (auto &entry : extra_files)
    if (entry.second)
      std::fclose(entry.second);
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

// Writes the prefixes, the message and the newline straight to the stream.
int LogManager::writeLine(std::FILE *p_stream, const char *fmt, va_list args) {
  if (!p_stream)
    p_stream = stderr;
  bool failed = false;
  if (log_time_string && std::fprintf(p_stream, "%s ", getTimeString()) < 0)
    failed = true;
  if (log_step_count && std::fprintf(p_stream, "%4d ", loop_state::stepCount()) < 0)
    failed = true;
  int count = std::vfprintf(p_stream, fmt, args);
  if (count < 0)
    failed = true;
  if (std::fputs("\n", p_stream) < 0)
    failed = true;
  if (do_flush)
    std::fflush(p_stream);
  return failed ? -1 : count;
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
  va_list args;
  va_start(args, fmt);
  int result = writeLine(p_file, fmt, args);
  va_end(args);
  return result;
}

std::FILE *LogManager::streamFor(const std::string &file_name) {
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
