#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Instance.h"

namespace orvo::platform::input {

class Event;

// Keeps listeners per event type and delivers events: capture-free, first to the target's
// listeners, then (for a bubbling event) to those of each object up the bubble chain, until
// a listener stops the propagation.
//
// Dispatch is safe against changes made by listeners: the chain is fixed and kept alive when
// the dispatch starts, a listener added during a dispatch first runs for the next event, a
// listener removed during a dispatch no longer runs, and an object removed from the tree (or
// dropped by its owner) stays alive until the dispatch has finished. An error raised by a
// listener ends that listener only: it is written to the debug trace and the dispatch goes on.
class EventDispatcher : public value::Instance {
 public:
  using Listener = std::function<void(Event&)>;
  // Identifies one added listener; 0 is never used.
  using ListenerId = uint64_t;

  EventDispatcher();
  ~EventDispatcher() override;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  std::u16string classPath() const override;

  // Listeners of one type run in the order they were added.
  ListenerId addEventListener(std::u16string_view type, Listener listener);
  // False when no such listener of that type exists.
  bool removeEventListener(std::u16string_view type, ListenerId id);
  bool hasEventListener(std::u16string_view type) const;

  // Delivers `event` with this object as its target. Answers false when a listener called
  // preventDefault. A dispatcher should be owned by a shared pointer, so that the event's
  // target can be answered and the object kept alive during the dispatch.
  bool dispatchEvent(const std::shared_ptr<Event>& event);

  // Delivers a fresh non-bubbling event of `type` to every dispatcher in the process that
  // has a listener for it, in the order the dispatchers added their first such listener.
  // Only the per-frame tick (Event::ENTER_FRAME) is a broadcast type.
  static void broadcast(std::u16string_view type);

 protected:
  // The next object of the bubble chain (a display object's parent); null ends it.
  virtual EventDispatcher* bubbleParent() const { return nullptr; }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> listener;
  };
  struct TypeEntry {
    std::u16string type;
    std::vector<Entry> entries;
  };

  const TypeEntry* find(std::u16string_view type) const;
  bool stillListening(std::u16string_view type, ListenerId id) const;
  void deliver(Event& event);

  std::vector<TypeEntry> listeners_;
};

}  // namespace orvo::platform::input
