/*
 * Dispatches events along a chain of three sprites and compares an ordered text log with the
 * expected one, so both who ran and in which order is checked. Most listeners append to that
 * shared log, which a case clears before it dispatches again. Several cases change listeners or
 * ownership from inside a listener; their logs fix which changes count at once and which wait for
 * the next event. The last case leaves the chain and checks broadcasting, which does not travel
 * through parents.
 */
#include "platform/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/input/Event.h"
#include "platform/value/IllegalOperationError.h"

using namespace orvo::platform::display;
using namespace orvo::platform::input;
using orvo::platform::debug::TraceCapture;

namespace {

std::shared_ptr<Sprite> named(const char16_t* name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  return s;
}

// A chain root > mid > leaf with a log of "listener@currentTarget".
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root->addChild(mid);
    mid->addChild(leaf);
  }
  // Logs currentTarget rather than target, so that an event bubbling from the leaf shows which
  // object is handling it. The text is captured by value because the listener outlives this call.
  // Names are narrowed unit by unit, which is right only for ASCII names.
  EventDispatcher::Listener logAs(std::string what) {
    return [this, what](Event& e) {
      auto* cur = dynamic_cast<DisplayObject*>(e.currentTarget().get());
      log.push_back(what + "@" + (cur ? std::string(cur->name().begin(), cur->name().end()) : "?"));
    };
  }
  // Makes a new Event for each call, so a stopped or prevented state never carries over. The
  // result is false when a listener has prevented the default.
  bool fire(bool bubbles = true) {
    return leaf->dispatchEvent(std::make_shared<Event>(u"ping", bubbles));
  }

  std::shared_ptr<Sprite> root = named(u"root"), mid = named(u"mid"), leaf = named(u"leaf");
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(DispatchTest, TargetFirstThenBubblesUp) {
  root->addEventListener(u"ping", logAs("r"));
  mid->addEventListener(u"ping", logAs("m"));
  leaf->addEventListener(u"ping", logAs("l1"));
  leaf->addEventListener(u"ping", logAs("l2"));
  // Listens for another type on the same object; its "x" must stay out of both logs.
  leaf->addEventListener(u"other", logAs("x"));
  EXPECT_TRUE(fire());
  EXPECT_EQ(log, (Log{"l1@leaf", "l2@leaf", "m@mid", "r@root"}));
  log.clear();
  fire(false);
  EXPECT_EQ(log, (Log{"l1@leaf", "l2@leaf"}));
}

TEST_F(DispatchTest, StopPropagationFinishesTheCurrentObjectOnly) {
  root->addEventListener(u"ping", logAs("r"));
  mid->addEventListener(u"ping", [&](Event& e) {
    log.push_back("m1");
    e.stopPropagation();
  });
  mid->addEventListener(u"ping", logAs("m2"));
  leaf->addEventListener(u"ping", logAs("l"));
  fire();
  EXPECT_EQ(log, (Log{"l@leaf", "m1", "m2@mid"}));
}

TEST_F(DispatchTest, PreventDefaultIsAnswered) {
  // The listener sits on the parent, so the answer has to cover the whole bubbling path and not
  // just the target.
  mid->addEventListener(u"ping", [](Event& e) { e.preventDefault(); });
  EXPECT_FALSE(fire());
}

TEST_F(DispatchTest, AThrowingListenerEndsOnlyItself) {
  TraceCapture trace;
  leaf->addEventListener(u"ping", [](Event&) { throw std::runtime_error("boom"); });
  leaf->addEventListener(u"ping", logAs("after"));
  // This one fails on an object in the middle of the chain. The root's entry then shows that
  // bubbling goes on past it, and the trace check that a non-ASCII message arrives intact.
  mid->addEventListener(
      u"ping", [](Event&) { throw orvo::platform::value::IllegalOperationError(u"不可重复"); });
  root->addEventListener(u"ping", logAs("r"));
  fire();
  EXPECT_EQ(log, (Log{"after@leaf", "r@root"}));
  EXPECT_TRUE(trace.contains(u"ping: boom"));
  EXPECT_TRUE(trace.contains(u"不可重复"));
}

TEST_F(DispatchTest, ListenersMayChangeListenersDuringDispatch) {
  // The ids are captured by reference because the listeners need values that are known only after
  // addEventListener has returned.
  EventDispatcher::ListenerId later = 0, self = 0;
  leaf->addEventListener(u"ping", [&](Event&) {
    log.push_back("first");
    leaf->removeEventListener(u"ping", later);        // removed before its turn: does not run
    leaf->addEventListener(u"ping", logAs("added"));  // runs from the next event on
  });
  self = leaf->addEventListener(u"ping", [&](Event&) {
    log.push_back("once");
    leaf->removeEventListener(u"ping", self);
  });
  later = leaf->addEventListener(u"ping", logAs("later"));
  fire();
  EXPECT_EQ(log, (Log{"first", "once"}));
  log.clear();
  fire();
  // The second event finds one "added" listener from the first round. The one that "first" adds in
  // this round waits again, so the entry appears once.
  EXPECT_EQ(log, (Log{"first", "added@leaf"}));
  EXPECT_FALSE(leaf->removeEventListener(u"ping", later));
  EXPECT_FALSE(leaf->removeEventListener(u"nothing", 1));
}

TEST_F(DispatchTest, TheSenderMayBeRemovedAndDroppedDuringItsDispatch) {
  std::weak_ptr<Sprite> weakLeaf = leaf;
  // With the fixture's pointer reset, fire() can no longer be used. This raw pointer stays valid
  // only as long as mid, or the running dispatch, holds the sprite.
  Sprite* raw = leaf.get();
  leaf.reset();  // the tree is the only owner now
  raw->addEventListener(u"ping", [&](Event& e) {
    mid->removeChild(raw);  // the owner lets go inside the dispatch
    log.push_back(e.target().get() == raw ? "removed, still the target" : "?");
  });
  raw->addEventListener(u"ping", logAs("second"));
  mid->addEventListener(u"ping", logAs("m"));  // the chain was fixed when dispatch began
  raw->dispatchEvent(std::make_shared<Event>(u"ping", true));
  EXPECT_EQ(log, (Log{"removed, still the target", "second@leaf", "m@mid"}));
  EXPECT_TRUE(weakLeaf.expired());  // gone once the dispatch is over
}

TEST_F(DispatchTest, HasEventListenerFollowsAddAndRemove) {
  EXPECT_FALSE(leaf->hasEventListener(u"ping"));
  auto a = leaf->addEventListener(u"ping", logAs("a"));
  auto b = leaf->addEventListener(u"ping", logAs("b"));
  EXPECT_TRUE(leaf->hasEventListener(u"ping"));
  EXPECT_FALSE(mid->hasEventListener(u"ping"));
  leaf->removeEventListener(u"ping", a);
  EXPECT_TRUE(leaf->hasEventListener(u"ping"));
  leaf->removeEventListener(u"ping", b);
  EXPECT_FALSE(leaf->hasEventListener(u"ping"));
  // A null listener is not registered and is answered with id 0.
  EXPECT_EQ(leaf->addEventListener(u"ping", nullptr), 0u);
  EXPECT_FALSE(leaf->hasEventListener(u"ping"));
}

TEST(Broadcast, EnterFrameReachesEveryListenerOnOrOffTheTree) {
  std::vector<std::string> log;
  auto a = named(u"a"), b = named(u"b"), c = named(u"c");
  // Parent and child both listen, so a bubbling frame event would log "a" twice.
  a->addChild(b);
  a->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("a"); });
  auto bid = b->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
    log.push_back("b");
    EXPECT_FALSE(e.bubbles());
    c.reset();  // destroys c before its turn
  });
  c->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("c"); });
  EventDispatcher::broadcast(Event::ENTER_FRAME);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // b's frame does not reach a
  log.clear();
  b->removeEventListener(Event::ENTER_FRAME, bid);
  EventDispatcher::broadcast(Event::ENTER_FRAME);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

}  // namespace
