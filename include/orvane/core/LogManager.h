#ifndef OV_LOG_MANAGER_H
#define OV_LOG_MANAGER_H

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include <orvane/core/Manager.h>

namespace ov {

// Writes the engine's and the game's diagnostic lines, each stamped with the
// time of day and the game loop's step count.
class LogManager : public Manager {
 public:
  static LogManager &getInstance();
  ~LogManager();

  int startUp() override;
  void shutDown() override;

  void setFlush(bool do_flush);
  void setLogLevel(int log_level);
  int getLogLevel() const;
  void setLogTimeString(bool log_time_string);
  void setLogStepCount(bool log_step_count);

  // Each returns the number of characters of the message, or -1 on a write error.
  // A levelled line is written only when level <= the log level.
  int writeLog(int level, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
  int writeLog(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  int writeMyLog(std::string file_name, int level, const char *fmt, ...)
      __attribute__((format(printf, 4, 5)));
  int writeMyLog(std::string file_name, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

 private:
  LogManager();
  LogManager(const LogManager &) = delete;
  void operator=(const LogManager &) = delete;

  void closeFiles();
  int writeLine(std::FILE *p_stream, const char *fmt, va_list args);
  std::FILE *streamFor(const std::string &file_name);

  bool do_flush;
  int log_level;
  bool log_time_string;
  bool log_step_count;
  std::FILE *p_file;
  std::map<std::string, std::FILE *> extra_files;
};

// The local time of day as "hh:mm:ss", or "(time error)". One static buffer.
const char *getTimeString();

}  // namespace ov

#endif
