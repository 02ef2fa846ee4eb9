/*
 * Keeps all values in memory and mirrors them to one text file of length-prefixed records. The
 * constructor loads the file through ReadStoreText; setters and deletions change only the map and
 * raise unsaved_, and DoSave writes the whole map with WriteStoreText when that flag is up.
 * Parsing is all or nothing: a text that breaks the format anywhere yields no values, and Load
 * then tries to move the file aside. persist_ runs only after a successful write.
 */
#include "file_key_value_store.h"

#include <charconv>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/log.h"

namespace exitrow::web {

namespace {

constexpr std::string_view kHeader = "exitrow-store 1\n";

// Reads the decimal number at the front of `text` up to `stop`, and the stop; false on anything else.
template <typename Number>
bool TakeNumber(std::string_view& text, char stop, Number& out) {
  // Stops at the first non-digit, which must be the expected separator: "12 abc" with a space
  // gives 12 and leaves "abc". A number too large for the type fails, as does a minus sign for an
  // unsigned one.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != stop) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

// `length` bytes and the separator after them.
bool TakeBytes(std::string_view& text, size_t length, char stop, std::string& out) {
  // The separator must exist too, hence <= and not <. Comparing first also keeps a huge length
  // from the file from indexing past the end or overflowing length + 1.
  if (text.size() <= length || text[length] != stop) return false;
  out.assign(text.substr(0, length));
  text.remove_prefix(length + 1);
  return true;
}

}  // namespace

// An integer record reads "i 5 level 3\n": key length, key, value. A string record adds the
// value's length, "s 4 name 2 ab\n". Since lengths mark the ends, keys and strings may contain
// spaces and newlines.
std::optional<StoreValues> ReadStoreText(std::string_view text) {
  if (!text.starts_with(kHeader)) return std::nullopt;
  text.remove_prefix(kHeader.size());
  StoreValues values;
  size_t records = 0;
  for (;;) {
    if (text.starts_with("end ")) {
      text.remove_prefix(4);
      size_t count = 0;
      // The closing count and the empty remainder reject a text that was cut short, lost a record
      // or has bytes after its end.
      if (!TakeNumber(text, '\n', count) || count != records || !text.empty()) return std::nullopt;
      return values;
    }
    if (text.size() < 2 || (text[0] != 'i' && text[0] != 's') || text[1] != ' ') return std::nullopt;
    const char kind = text[0];
    text.remove_prefix(2);
    size_t keyLength = 0;
    std::string key;
    if (!TakeNumber(text, ' ', keyLength) || !TakeBytes(text, keyLength, ' ', key)) return std::nullopt;
    if (kind == 'i') {
      int value = 0;
      if (!TakeNumber(text, '\n', value)) return std::nullopt;
      values[key] = value;
    } else {
      size_t valueLength = 0;
      std::string value;
      if (!TakeNumber(text, ' ', valueLength) || !TakeBytes(text, valueLength, '\n', value)) return std::nullopt;
      values[key] = std::move(value);
    }
    ++records;
  }
}

std::string WriteStoreText(const StoreValues& values) {
  std::string text(kHeader);
  // A record's pieces go straight onto the text, with no string made for each sum of them.
  const auto append = [&text](std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) text += piece;
  };
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value)) {
      // The to_string temporaries live until the end of the full expression, so the views in the
      // list stay valid throughout append.
      append({"i ", std::to_string(key.size()), " ", key, " ", std::to_string(*number), "\n"});
    } else {
      const auto& string = std::get<std::string>(value);
      append({"s ", std::to_string(key.size()), " ", key, " ", std::to_string(string.size()), " ", string, "\n"});
    }
  }
  append({"end ", std::to_string(values.size()), "\n"});
  return text;
}

FileKeyValueStore::FileKeyValueStore(std::filesystem::path file, std::function<void()> persist)
    : file_(std::move(file)), persist_(std::move(persist)) {
  Load();
}

void FileKeyValueStore::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  std::ifstream in(file_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that exists but cannot be opened leaves the stream failed and is handled like one that
  // does not parse.
  if (auto read = ReadStoreText(text); in && read) {
    values_ = std::move(*read);
    return;
  }
  // Never written over: kept aside for whoever wants to look at it.
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    // Takes the first free number: if ".corrupt-1" exists, this file becomes ".corrupt-2", and
    // earlier copies survive.
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(file_, aside, error);
    if (error) {
      eng::Log::Error("Store: {0} is damaged and cannot be moved aside: {1}", file_.string(), error.message());
    } else {
      setAside_ = aside;
      eng::Log::Error("Store: {0} is damaged; kept as {1}, starting afresh.", file_.string(), aside.string());
    }
    return;
  }
}

int FileKeyValueStore::DoGetInt(std::string_view key, int defaultValue) const {
  return platform::IntIn(values_, key, defaultValue);
}

void FileKeyValueStore::DoSetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  unsaved_ = true;
}

std::string FileKeyValueStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
  return platform::StringIn(values_, key, defaultValue);
}

void FileKeyValueStore::DoSetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  unsaved_ = true;
}

bool FileKeyValueStore::DoHasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void FileKeyValueStore::DoDeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Deleting an absent key changes nothing, so it does not cause a write.
  if (it == values_.end()) return;
  values_.erase(it);
  unsaved_ = true;
}

// Writes a neighbouring file and renames it over the real one, so a failed write leaves the
// previous contents in place. The inner block closes the stream before the rename.
bool FileKeyValueStore::Write() const {
  std::filesystem::path temporary = file_;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = WriteStoreText(values_);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out now, so that a write error shows in the check below and not
    // unnoticed in the destructor.
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file_, error);
  return !error;
}

void FileKeyValueStore::DoSave() {
  if (!unsaved_) return;
  lastSaveWritten_ = Write();
  if (!lastSaveWritten_) {
    // Kept pending: the next Save tries again; one line, not one per frame.
    if (!reportedWriteError_) eng::Log::Error("Store: cannot write {0}; progress is kept in memory.", file_.string());
    reportedWriteError_ = true;
    return;
  }
  // Re-arms the log line, so a later run of failures is reported once again.
  reportedWriteError_ = false;
  unsaved_ = false;
  if (persist_) persist_();
}

}  // namespace exitrow::web
