#pragma once

#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/value/Value.h"

namespace orvo::framework::system {

class IMain;

// The root system component: the one component at the top of the component tree, made once
// at start-up. Its statics are the app-wide facts that every part of the app reads: the
// server's addresses, the signed-in user's id for the server and the clock that stands for
// the server's.
//
// It is a component: the top of the component tree, where walks up the tree (containment
// tests, drop-target searches) stop.
class OrvoSystem : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.OrvoSystem";

  // Becomes `current`. A second root fails with an illegal-operation error and leaves the
  // first in place.
  OrvoSystem();
  ~OrvoSystem() override;
  OrvoSystem(const OrvoSystem&) = delete;
  OrvoSystem& operator=(const OrvoSystem&) = delete;

  std::u16string classPath() const override;

  // The root's width in pixels; NaN while the root has no size of its own (while its width is
  // unset), so that nothing scales by a width the root was never given.
  double width() const override;

  // The one root; null before it is made.
  static OrvoSystem* current();
  // The main object; null before it is made.
  static IMain* Main();
  // The main object's server address, host and port joined by a colon (the server-address
  // setting while no main object exists).
  static std::u16string inetAddress();
  // "http://" + inetAddress + "/" ("https://" when the server is reached over https): the
  // base of every server address.
  static std::u16string rootUrl();
  // The signed-in user's id for the server. Nothing sets it: it is null before and after
  // sign-in, and remote calls and file requests send it as null.
  static platform::value::Value loginuid();
  // The current time in milliseconds since 1970 UTC. No offset to the server's clock is
  // kept, so this is the device's wall clock.
  static double serverTime();
  // A new date holding serverTime.
  static platform::value::Date serverDate();
  // serverDate written by DateUtil::formatDate with `format`.
  static std::u16string getServerDateTime(std::u16string_view format = u"yyyy-MM-dd HH:mm:ss");
  // Asks the runtime to reclaim unreachable memory at once; a failure is ignored.
  static void gc();
};

}  // namespace orvo::framework::system
