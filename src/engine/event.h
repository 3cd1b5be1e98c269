#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

using EventToken = std::uint64_t;

// A multicast event. Handlers may subscribe or unsubscribe (themselves or others) while the
// event is being raised: removed handlers are skipped at once, handlers added during a raise
// are first called on the next raise. Handlers are called in subscription order.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // `owner` lets a subscriber drop all its handlers at once (UnsubscribeOwner).
  EventToken Subscribe(Handler handler, const void* owner = nullptr) {
    const EventToken token = ++lastToken_;
    entries_.push_back(Entry{token, owner, std::move(handler), true});
    ++liveCount_;
    return token;
  }
  bool Unsubscribe(EventToken token) {
    for (auto& entry : entries_) {
      if (entry.token == token && entry.live) {
        Drop(entry);
        return true;
      }
    }
    return false;
  }
  void UnsubscribeOwner(const void* owner) {
    if (!owner) return;
    for (auto& entry : entries_) {
      if (entry.live && entry.owner == owner) Drop(entry);
    }
  }
  void Clear() {
    for (auto& entry : entries_) {
      if (entry.live) Drop(entry);
    }
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // deque keeps references stable while handlers subscribe during the raise
      Entry& entry = entries_[i];
      if (entry.live) entry.handler(args...);
    }
    --raising_;
    if (raising_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  std::size_t Count() const { return liveCount_; }
  bool Empty() const { return liveCount_ == 0; }

 private:
  struct Entry {
    EventToken token;
    const void* owner;
    Handler handler;
    bool live;
  };

  void Drop(Entry& entry) {
    entry.live = false;
    --liveCount_;
    ++dead_;
    // The handler may be the one running right now; it is released once the raise ends.
    if (raising_ == 0) Compact();
  }
  void Compact() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.live; });
    dead_ = 0;
  }

  std::deque<Entry> entries_;
  EventToken lastToken_ = 0;
  std::size_t liveCount_ = 0;
  std::size_t dead_ = 0;
  int raising_ = 0;
};

}  // namespace engine
