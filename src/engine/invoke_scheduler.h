#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Time;

// Delayed calls by method name, in scaled game seconds.
class InvokeScheduler {
 public:
  // rate <= 0 makes a single call.
  void Schedule(Component* owner, std::string_view name, float delay, float rate);
  void Cancel(const Component* owner, std::string_view name);
  void CancelAll(const Component* owner);
  bool IsPending(const Component* owner, std::string_view name) const;
  bool IsPending(const Component* owner) const;
  void Clear();

  // The frame's delayed-call step: every due call runs, in scheduling order; calls
  // scheduled while it runs wait for the next frame.
  void Step(const Time& time);

 private:
  struct Entry {
    Component* owner = nullptr;
    std::string name;
    double due = 0.0;
    float rate = 0.0f;
    bool cancelled = false;
  };
  void Compact();

  std::vector<Entry> entries_;
  double now_ = 0.0;
  int stepping_ = 0;
};

}  // namespace engine
