#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"
#include "platform/value/Value.h"

namespace orvo::framework::system {

// The message box layer of the root system component, above the pop-ups and below the busy
// indicator: a faint white veil (alpha 0.1) over the whole root and, while an alert is shown,
// its one child, the panel: the tip picture, the message and a row of buttons, with a drop
// shadow (a display filter, whose blurred image the display keeps while the panel is shown). A tap
// on a button is the only way to close an alert; the back key is swallowed by the root while one is
// shown.
//
// One alert is shown at a time. An alert asked for while one is shown waits, and the waiting
// ones are shown in the order they were asked for, each with its own buttons and click
// callback, as soon as the one before is closed (after its callback has run). Before the
// first layer exists, messages go to the debug trace and nothing is shown.
//
// Sizes are window pixels: the panel is 400 design pixels wide, the buttons 1.5 times
// Theme::componentHeight high; the layer's space is the root's.
class Alert : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.Alert";
  static constexpr std::u16string_view kDefaultLabel = u"确定";
  static constexpr std::u16string_view kTipPicture = u"images/tip.png";
  // The class of the app's widget factory that makes the tip picture.
  static constexpr std::u16string_view kToolPath = u"orvo.teacher.Tool";
  static constexpr uint32_t kLineColor = 0xDBDBDB;
  static constexpr uint32_t kOtherButtonColor = 0xCCCCCC;
  // In design pixels.
  static constexpr double kPanelWidth = 400;
  static constexpr double kTipWidth = 244;
  static constexpr double kTipHeight = 96;

  // Hidden, with its veil as skin. The first layer made becomes `global`.
  Alert();
  ~Alert() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The first alert layer made, while it lives; null before.
  static Alert* global();

  // Shows `txt` (as its text) with one button per text of `buttonLabels` (an array or list;
  // one "确定" button when null or empty), or queues it while an alert is shown. `click`,
  // when a function, is called once with the label of the pressed button. Without a layer the
  // text goes to the debug trace.
  static void show(const platform::value::Value& txt,
                   const platform::value::Value& click = platform::value::Value(),
                   const platform::value::Value& buttonLabels = platform::value::Value());

  // sizeChange with the layer's own size.
  void refresh() override;
  // Centres the panel shown again when the size changed.
  bool sizeChange(double w, double h) override;
  // Forgets the shown alert and every waiting one.
  void destory() override;

  // The panel shown, or null.
  const std::shared_ptr<component::UIComponent>& panel() const { return panel_; }
  // How many alerts wait behind the one shown.
  size_t waitingCount() const { return waiting_.size(); }

 private:
  struct Request {
    platform::value::Value txt;
    platform::value::Value click;
    std::vector<std::u16string> labels;
  };

  void enqueue(Request request);
  // Shows the first waiting alert unless one is shown or a callback is running.
  void showNext();
  void open(const Request& request);
  void buildButtons(component::UIComponent& panel, const std::vector<std::u16string>& labels,
                    double panelHeight);
  void centre();
  // A tap on a button of `panel`.
  void pressed(const component::UIComponent* panel, const std::u16string& label);

  std::deque<Request> waiting_;
  std::shared_ptr<component::UIComponent> panel_;
  platform::value::Value callback_ = platform::value::Value::null();
  // While a click callback runs, new alerts wait for it to end.
  bool inCallback_ = false;
};

}  // namespace orvo::framework::system
