/*
 * Sends each log line to one process-wide sink, or to standard error while none is set. LogCapture
 * installs itself as the sink and puts the earlier one back when destroyed. One mutex guards both
 * the sink and the captured lines. It is not recursive, so a sink must not log, and no method may
 * call another that locks while holding it.
 */
#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// Workers may log (a failed request, say), so the sink itself is guarded.
std::mutex& SinkMutex() {
  // Built on first use, so logging works even during another file's static initialisation.
  static std::mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(level, text);
    return;
  }
  // A string_view need not end in a NUL, so the lengths are passed along.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
               static_cast<int>(text.size()), text.data());
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

LogCapture::LogCapture() {
  std::lock_guard lock(SinkMutex());
  previous_ = std::move(CurrentSink());
  // Takes no lock, because Write already holds it when calling the sink. The sink points at this
  // object, so overlapping captures must end in reverse order of creation.
  CurrentSink() = [this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); };
}

LogCapture::~LogCapture() {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(previous_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(SinkMutex());
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(SinkMutex());
  lines_.clear();
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(SinkMutex());
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(SinkMutex());
  std::vector<std::string> texts;
  for (const auto& line : lines_)
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

// Leaves the locking to Count; locking here too would deadlock.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(SinkMutex());
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

size_t LogCapture::CountContaining(std::string_view part) const {
  std::lock_guard lock(SinkMutex());
  return static_cast<size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text.find(part) != std::string::npos; }));
}

std::string Redact(std::string_view secret) {
  if (secret.empty()) return "<empty>";
  // Up to eight characters, only the length is shown: "abcdefgh" gives "…(8 chars)", "abcdefghi"
  // gives "abcd…(9 chars)".
  const size_t shown = secret.size() > 8 ? 4 : 0;
  return fmt::format("{}…({} chars)", secret.substr(0, shown), secret.size());
}

}  // namespace eng
