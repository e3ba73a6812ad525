#pragma once
// Values the application keeps for its commands, one per type.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace desktop {

class ManagedState {
 public:
  // Keeps `value` under its type; answers false (and keeps the old one) when the type is taken.
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    return values_.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
  }

  // The value kept under T, or null.
  template <class T>
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(std::type_index(typeid(T)));
    return found == values_.end() ? nullptr : std::static_pointer_cast<T>(found->second);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace desktop
