#pragma once
// Failures as values: an operation answers either its value or an error description.
#include <string>
#include <utility>
#include <variant>

namespace desktop {

struct Error {
  std::string description;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  const std::string& error() const { return std::get<1>(state_).description; }

 private:
  std::variant<T, Error> state_;
};

// The answer of an operation that has no value of its own.
using Status = Result<std::monostate>;
inline Status success() { return Status(std::monostate{}); }

}  // namespace desktop
