#ifndef OV_LOG_MANAGER_H
#define OV_LOG_MANAGER_H

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include <orvane/core/Manager.h>

namespace ov {

/// Writes the engine's and the game's diagnostic lines, each stamped with the
/// time of day and the game loop's step count.
///
/// The log file is "orvane.log" (the `logfile` setting; the environment variable
/// ORVANE_LOG overrides it), emptied at each start-up. A line without a level is always
/// written; a line with a level only when that level is at most the log level, which is
/// 0 unless a game raises it. Before start-up, and when the file cannot be opened, lines
/// go to the standard error stream.
class LogManager : public Manager {
 public:
  /// The one log manager, made on first use.
  static LogManager &getInstance();
  /// Closes every file the log manager opened.
  ~LogManager();

  /// Opens (and empties) the log file and starts catching SFML's messages into the log.
  /// 0 on success; -1 when already started or when the file cannot be opened.
  int startUp() override;
  /// Stops catching SFML's messages and closes the log file and every writeMyLog() file.
  void shutDown() override;

  /// True: flush the file after every line (slower, but nothing is lost in a crash).
  /// Off by default.
  void setFlush(bool do_flush);
  ///@{
  /// The log level: levelled lines above it are not written. 0 by default.
  void setLogLevel(int log_level);
  int getLogLevel() const;
  ///@}
  /// Whether each line starts with the time of day, "hh:mm:ss". On by default.
  void setLogTimeString(bool log_time_string);
  /// Whether each line starts with the game loop's step count. On by default.
  void setLogStepCount(bool log_step_count);

  /// Writes one line to the log, printf-style, when level <= the log level.
  /// Returns the number of characters of the message, 0 when the line was left out for
  /// its level, or -1 on a write error.
  int writeLog(int level, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
  /// Writes one line to the log, printf-style, whatever the log level. Returns the number
  /// of characters of the message, or -1 on a write error.
  int writeLog(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  /// As writeLog(level, ...), into the file named file_name instead: opened (and emptied)
  /// on its first use, even for a line left out for its level, and kept open until
  /// shutdown. The log file's own name writes to the log. A file that cannot be opened is
  /// not tried again; its lines go to the standard error stream.
  int writeMyLog(std::string file_name, int level, const char *fmt, ...)
      __attribute__((format(printf, 4, 5)));
  /// As writeLog(...), into the file named file_name; see the levelled form.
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

/// The local time of day as "hh:mm:ss", or "(time error)" when the clock cannot be read.
/// The text sits in one static buffer that the next call overwrites; do not free it.
const char *getTimeString();

}  // namespace ov

#endif
