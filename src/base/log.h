#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// The one logging facility of the game. Lines go to the installed sink (the host's platform log,
// standard error by default); tests install a capture to read them back.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink; an empty function restores the default (standard error).
  static void SetSink(Sink sink);
};

// Collects every line written while it lives, then restores the previous sink. Workers (the title
// server's, a request's) may log while a test reads, so every read takes the log's lock.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  // Lines that contain `part` anywhere.
  size_t CountContaining(std::string_view part) const;
  void Clear();

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

// A secret shortened for a log line: its first four characters and its length, never the rest.
std::string Redact(std::string_view secret);

}  // namespace eng
