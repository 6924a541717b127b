#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// tests, drop-target searches) stop. It keeps the default skin (a white, opaque background
// over its whole size) and holds the layers of the app, bottom to top: the page stacks, the
// pop-up window, the anchored pop-up, the alert, the busy indicator and the drag layer, each
// as large as the root.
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

  // The class path of the user service whose static `login` starts the sign-in.
  static constexpr std::u16string_view kUserServicePath = u"orvo.teacher.user.UserService";

  // Builds the system, once (later calls only draw the skin again): the list type's wire
  // alias, the theme's style from the root's width (so the root must have its size first),
  // the layers in their order, empty handlers for every pointer event kind (so that every
  // pointer event reaching the root passes the drag hooks of the component dispatch), the
  // push channel, and last `UserService.login()` through the class registry (a missing class
  // or method writes the debug trace and opens nothing). Only the root on the main object
  // builds: a root standing alone (a scene of layers a test puts together) only draws.
  void refresh() override;
  // The base's re-size; when the size changed, every layer from the top one down gets the
  // root's new size. The theme keeps the factors of the start.
  bool sizeChange(double w, double h) override;
  // Destroys the layers with the root's own drawing and handlers (the end of the app, and
  // tests).
  void destory() override;

  // The layers; null before refresh.
  const std::shared_ptr<component::UIComponent>& applications() const { return applications_; }
  const std::shared_ptr<component::UIComponent>& popUpWindow() const { return popUpWindow_; }
  const std::shared_ptr<component::UIComponent>& popUp() const { return popUp_; }
  const std::shared_ptr<component::UIComponent>& alert() const { return alert_; }
  const std::shared_ptr<component::UIComponent>& busy() const { return busy_; }
  const std::shared_ptr<component::UIComponent>& dragManager() const { return dragManager_; }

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

 private:
  // Keeps `layer` in `slot`, sizes it as the root, refreshes it and adds it on top.
  void place(std::shared_ptr<component::UIComponent>& slot,
             std::shared_ptr<component::UIComponent> layer);
  // Every layer, bottom first (those made so far).
  std::vector<std::shared_ptr<component::UIComponent>> layers() const;

  std::shared_ptr<component::UIComponent> applications_;
  std::shared_ptr<component::UIComponent> popUpWindow_;
  std::shared_ptr<component::UIComponent> popUp_;
  std::shared_ptr<component::UIComponent> alert_;
  std::shared_ptr<component::UIComponent> busy_;
  std::shared_ptr<component::UIComponent> dragManager_;
  bool built_ = false;
};

}  // namespace orvo::framework::system
