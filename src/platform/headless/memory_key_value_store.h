#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/key_value_store.h"
#include "platform/stored_values.h"

namespace platform::headless {

// The key-value store in memory. A test keeps it across scene loads to stand for the device's store.
class MemoryKeyValueStore : public KeyValueStore {
 public:
  using Value = StoredValue;

  // What a key holds, for assertions; nothing when it is missing.
  std::optional<Value> Peek(std::string_view key) const;
  const StoredValues& Contents() const { return values_; }
  int SaveCount() const { return saves_; }
  // What the last Save made durable: what a device killed now would find at its next start.
  const StoredValues& Saved() const { return saved_; }

 private:
  int DoGetInt(std::string_view key, int defaultValue) const override;
  void DoSetInt(std::string_view key, int value) override;
  std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
  void DoSetString(std::string_view key, std::string_view value) override;
  bool DoHasKey(std::string_view key) const override;
  void DoDeleteKey(std::string_view key) override;
  void DoSave() override {
    ++saves_;
    unsaved_ = false;
    saved_ = values_;
  }
  bool DoHasUnsavedWrites() const override { return unsaved_; }

  StoredValues values_;
  StoredValues saved_;
  int saves_ = 0;
  bool unsaved_ = false;
};

}  // namespace platform::headless
