/*
 * Stores listeners by event type and runs them. dispatchEvent collects the chain of objects, and
 * deliver runs each one's listeners from a snapshot, asking stillListening before each call. A
 * process-wide list also records which dispatchers listen for a broadcast type: adding the first
 * such listener joins it, removing the last or destroying the dispatcher leaves it, and broadcast
 * walks a copy. The counters and that list are unlocked statics, so all of this must run on one
 * thread.
 */
#include "platform/input/EventDispatcher.h"

#include <algorithm>

#include "platform/debug/Trace.h"
#include "platform/input/Event.h"
#include "platform/loop/CallbackGuard.h"

namespace orvo::platform::input {

namespace {

// Ids count up from 1 across all dispatchers, so a removed listener's id does not come back for a
// newer one.
EventDispatcher::ListenerId nextListenerId() {
  static EventDispatcher::ListenerId next = 0;
  return ++next;
}

bool isBroadcastType(std::u16string_view type) { return type == Event::ENTER_FRAME; }

// Dispatchers with a listener for a broadcast type. Entries carry a serial so that an object
// created at the address of a destroyed one during a broadcast is not taken for it.
struct BroadcastMember {
  // Not owned; the dispatcher's destructor takes the entry out before the pointer dangles.
  EventDispatcher* dispatcher;
  uint64_t serial;
};
std::vector<BroadcastMember>& broadcastMembers() {
  static std::vector<BroadcastMember> members;
  return members;
}
uint64_t nextSerial() {
  static uint64_t next = 0;
  return ++next;
}

// A dispatcher that is already a member keeps its place and serial when it adds another listener.
void joinBroadcast(EventDispatcher* d) {
  auto& m = broadcastMembers();
  if (std::none_of(m.begin(), m.end(), [d](const BroadcastMember& b) { return b.dispatcher == d; }))
    m.push_back({d, nextSerial()});
}

void leaveBroadcast(EventDispatcher* d) {
  auto& m = broadcastMembers();
  std::erase_if(m, [d](const BroadcastMember& b) { return b.dispatcher == d; });
}

bool isBroadcastMember(const BroadcastMember& member) {
  const auto& m = broadcastMembers();
  return std::any_of(m.begin(), m.end(), [&](const BroadcastMember& b) {
    return b.dispatcher == member.dispatcher && b.serial == member.serial;
  });
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { leaveBroadcast(this); }

std::u16string EventDispatcher::classPath() const { return u"orvo.platform.input.EventDispatcher"; }

// The pointer leads into listeners_ and is good only until a type is added or removed.
const EventDispatcher::TypeEntry* EventDispatcher::find(std::u16string_view type) const {
  for (const TypeEntry& t : listeners_)
    if (t.type == type) return &t;
  return nullptr;
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(std::u16string_view type,
                                                              Listener listener) {
  // An empty function would throw when called, so it is refused with 0, which no listener has.
  if (!listener) return 0;
  ListenerId id = nextListenerId();
  auto shared = std::make_shared<Listener>(std::move(listener));
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const TypeEntry& t) { return t.type == type; });
  if (it == listeners_.end()) {
    listeners_.push_back({std::u16string(type), {}});
    it = listeners_.end() - 1;
  }
  it->entries.push_back({id, std::move(shared)});
  if (isBroadcastType(type)) joinBroadcast(this);
  return id;
}

bool EventDispatcher::removeEventListener(std::u16string_view type, ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const TypeEntry& t) { return t.type == type; });
  if (it == listeners_.end()) return false;
  auto& entries = it->entries;
  auto e =
      std::find_if(entries.begin(), entries.end(), [id](const Entry& x) { return x.id == id; });
  if (e == entries.end()) return false;
  entries.erase(e);
  // Types without listeners must not stay behind, because hasEventListener answers by the mere
  // presence of the type. Leaving the broadcast list here is right only while there is a single
  // broadcast type.
  if (entries.empty()) {
    listeners_.erase(it);
    if (isBroadcastType(type)) leaveBroadcast(this);
  }
  return true;
}

bool EventDispatcher::hasEventListener(std::u16string_view type) const {
  return find(type) != nullptr;
}

bool EventDispatcher::stillListening(std::u16string_view type, ListenerId id) const {
  const TypeEntry* t = find(type);
  return t && std::any_of(t->entries.begin(), t->entries.end(),
                          [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::deliver(Event& event) {
  const TypeEntry* t = find(event.type_);
  if (!t) return;
  // The snapshot keeps the listeners alive even when they remove themselves.
  std::vector<Entry> snapshot = t->entries;
  std::u16string context = u"error in a listener of " + event.type_;
  for (const Entry& e : snapshot) {
    // If listener A removes B and adds C, B is still in the snapshot but fails this test, while C
    // is in the live list but not in the snapshot.
    if (!stillListening(event.type_, e.id)) continue;
    loop::CallbackGuard::run(context, [&] { (*e.listener)(event); });
  }
}

bool EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event) {
  if (!event) return true;
  // Lets an event that was stopped in an earlier dispatch travel the chain again.
  event->propagationStopped_ = false;
  event->target_ = weak_from_this();

  // The chain is fixed now; every member that is shared-owned stays alive until the end.
  std::vector<EventDispatcher*> chain{this};
  if (event->bubbles_)
    for (EventDispatcher* p = bubbleParent(); p; p = p->bubbleParent()) chain.push_back(p);
  std::vector<std::shared_ptr<value::Instance>> keepAlive;
  keepAlive.reserve(chain.size());
  // A dispatcher without a shared owner yields null here and is still delivered to, but nothing
  // keeps it alive.
  for (EventDispatcher* d : chain) keepAlive.push_back(d->weak_from_this().lock());

  for (size_t i = 0; i < chain.size(); ++i) {
    event->currentTarget_ = chain[i]->weak_from_this();
    chain[i]->deliver(*event);
    // Tested only after deliver returns, so the current object's listeners have all had their
    // turn.
    if (event->propagationStopped_) break;
  }
  event->currentTarget_.reset();
  return !event->defaultPrevented_;
}

void EventDispatcher::broadcast(std::u16string_view type) {
  std::vector<BroadcastMember> snapshot = broadcastMembers();
  for (const BroadcastMember& m : snapshot) {
    // A listener earlier in this broadcast may have destroyed the dispatcher. The test compares
    // only the stored pointer and serial, so it must come before the first use of the pointer.
    if (!isBroadcastMember(m)) continue;
    auto keep = m.dispatcher->weak_from_this().lock();
    // Membership only proves a listener for the broadcast type; a call with another type is
    // filtered here.
    if (!m.dispatcher->hasEventListener(type)) continue;
    // A new event for each dispatcher keeps one listener's preventDefault from showing up at the
    // next.
    m.dispatcher->dispatchEvent(std::make_shared<Event>(std::u16string(type), false));
  }
}

}  // namespace orvo::platform::input
