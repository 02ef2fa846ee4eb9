/*
 * Keeps the game's stored values in a map and lets tests look inside it. Reads see the live map,
 * saved or not; writes and deletions change it and raise the unsaved flag, which stays up until a
 * save.
 */
#include "platform/headless/memory_key_value_store.h"

namespace platform::headless {

std::optional<MemoryKeyValueStore::Value> MemoryKeyValueStore::Peek(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

int MemoryKeyValueStore::DoGetInt(std::string_view key, int defaultValue) const {
  return IntIn(values_, key, defaultValue);
}

void MemoryKeyValueStore::DoSetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  unsaved_ = true;
}

std::string MemoryKeyValueStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
  return StringIn(values_, key, defaultValue);
}

void MemoryKeyValueStore::DoSetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  unsaved_ = true;
}

bool MemoryKeyValueStore::DoHasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryKeyValueStore::DoDeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  // Raised even when the key was missing, so a deletion counts as a write either way.
  unsaved_ = true;
}

}  // namespace platform::headless
