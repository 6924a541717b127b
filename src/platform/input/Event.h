#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Instance.h"

namespace orvo::platform::input {

class EventDispatcher;

// Something that happened, delivered to listeners by EventDispatcher::dispatchEvent. An
// event is a class instance so that handler values receive it as their second value. The
// target and current target are weak: they answer null once the object is gone (and for a
// dispatcher not owned by a shared pointer).
class Event : public value::Instance {
 public:
  // Per-frame tick, sent to every dispatcher that listens for it (not bubbling).
  static constexpr std::u16string_view ENTER_FRAME{u"enterFrame"};
  // The stage changed size (sent to the stage, not bubbling).
  static constexpr std::u16string_view RESIZE{u"resize"};

  explicit Event(std::u16string type, bool bubbles = false);
  ~Event() override;

  std::u16string classPath() const override;

  const std::u16string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  // The object the event was dispatched at.
  std::shared_ptr<EventDispatcher> target() const;
  // The object whose listeners are running.
  std::shared_ptr<EventDispatcher> currentTarget() const;

  // No object after the current one receives the event; the current object's remaining
  // listeners still run.
  void stopPropagation() { propagationStopped_ = true; }
  bool isPropagationStopped() const { return propagationStopped_; }
  // Cancels the platform's default reaction (for the back key: leaving the app).
  void preventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }

 private:
  friend class EventDispatcher;
  std::u16string type_;
  bool bubbles_;
  bool propagationStopped_ = false;
  bool defaultPrevented_ = false;
  std::weak_ptr<value::Instance> target_;
  std::weak_ptr<value::Instance> currentTarget_;
};

}  // namespace orvo::platform::input
