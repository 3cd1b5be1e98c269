#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A multicast event that survives handlers subscribing or unsubscribing while it is raised:
// a handler added during a raise waits for the next one, a removed handler is not called again.
template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Id Connect(Handler handler) {
    const Id id = ++lastId_;
    slots_.push_back({id, std::move(handler)});
    return id;
  }

  void Disconnect(Id id) {
    for (auto& slot : slots_) {
      if (slot.id == id) {
        slot.handler = nullptr;
        slot.id = 0;
      }
    }
    if (raising_ == 0) Compact();
  }

  void DisconnectAll() {
    for (auto& slot : slots_) {
      slot.handler = nullptr;
      slot.id = 0;
    }
    if (raising_ == 0) slots_.clear();
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (slots_[i].handler) {
        // Copied so a handler that disconnects itself keeps its own closure alive.
        Handler handler = slots_[i].handler;
        handler(args...);
      }
    }
    if (--raising_ == 0) Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& slot : slots_) n += slot.handler ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    Id id = 0;
    Handler handler;
  };

  void Compact() {
    std::erase_if(slots_, [](const Slot& slot) { return !slot.handler; });
  }

  std::vector<Slot> slots_;
  Id lastId_ = 0;
  int raising_ = 0;
};

}  // namespace engine::ui
