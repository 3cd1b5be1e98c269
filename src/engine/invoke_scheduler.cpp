/*
 * Keeps a list of delayed calls and runs the due ones once per Step, finding the method by name on
 * its owner. Called methods may schedule or cancel in turn, so during a step entries are only
 * marked or appended, and removal waits until the step is over. Owners are held as raw pointers
 * and must outlive their entries.
 */
#include "engine/invoke_scheduler.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "engine/time.h"

namespace engine {

void InvokeScheduler::Schedule(Component* owner, std::string_view name, float delay, float rate) {
  Entry entry;
  entry.owner = owner;
  entry.name = std::string(name);
  // A negative delay counts as zero.
  entry.due = Time::Current().timeAsDouble() + std::max(0.0f, delay);
  entry.rate = rate;
  entries_.push_back(std::move(entry));
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view name) {
  for (auto& entry : entries_) {
    if (entry.owner == owner && entry.name == name) entry.cancelled = true;
  }
  // Erasing during a step would shift the indices Step is using.
  if (stepping_ == 0) Compact();
}

void InvokeScheduler::CancelAll(const Component* owner) {
  for (auto& entry : entries_) {
    if (entry.owner == owner) entry.cancelled = true;
  }
  if (stepping_ == 0) Compact();
}

bool InvokeScheduler::IsPending(const Component* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

bool InvokeScheduler::IsPending(const Component* owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

void InvokeScheduler::Clear() {
  for (auto& entry : entries_) entry.cancelled = true;
  if (stepping_ == 0) Compact();
}

void InvokeScheduler::Step(const Time& time) {
  ++stepping_;
  const double now = time.timeAsDouble();
  // Fixed up front, so entries appended by the calls below are not reached this time.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A repeating call catches up when its rate is shorter than the frame, within reason.
    for (int catchUp = 0; catchUp < 64; ++catchUp) {
      // Looked up afresh on each pass, since a call may have grown the vector and moved its
      // entries.
      Entry& entry = entries_[i];
      if (entry.cancelled || entry.due > now + 1e-6) break;
      const bool repeating = entry.rate > 0.0f;
      if (repeating) {
        // Advances from the due time, not from now, so the rhythm doesn't drift. Due 1.0, rate
        // 0.25, now 1.6: runs for 1.0, 1.25 and 1.5, next due 1.75.
        entry.due += entry.rate;
      } else {
        // Marked before the call, so the method sees itself as no longer pending and can schedule
        // itself again.
        entry.cancelled = true;
      }
      Component* owner = entry.owner;
      // Copied because the entry may move while the method runs.
      const std::string name = entry.name;
      if (owner && !owner->IsDestroyed() && !owner->CallMethod(name)) {
        LogSink::Write(LogLevel::Warning, Format("Trying to Invoke method: {0} couldn't be called.", name));
        entries_[i].cancelled = true;
      }
      if (!repeating) break;
    }
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

void InvokeScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
