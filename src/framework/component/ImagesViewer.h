#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/SlipViewer.h"
#include "platform/loop/MainLoop.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class Image;
class Label;

// The picture gallery: a swipe carousel whose slots are pictures (Image) on black, each
// showing a thumbnail first and then the full-size picture. It shows page dots or a counter
// ("2/5"), can let the user mark pictures for removal, and runs `imageClick` on a tap on the
// shown picture (or on an empty slot) and `outOfImageClick` on a tap on the black beside it.
//
// Items are picture values (texts, file ids, bytes, display objects) or records whose
// `imageField` holds one. Removal marks collect the cloud keys (Qiniu::getKey of the
// centre's value) in `unSelectedImages`, in the order they were marked.
class ImagesViewer : public SlipViewer {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.ImagesViewer";
  static constexpr std::u16string_view kKept = u"images/radioButtonCheck.png";
  static constexpr std::u16string_view kMarked = u"images/unselected.png";
  static constexpr double kAdvanceMs = 5000;

  // With `needTimer` the gallery advances by itself every 5 seconds.
  explicit ImagesViewer(bool needTimer = false);
  ~ImagesViewer() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // Run on a tap on the shown picture or on an empty slot: with (gallery, slot) when it
  // declares two parameters, with (gallery, slot, unSelectedImages) when it declares three;
  // otherwise not at all.
  Value imageClick = Value::null();
  // A handler value run with (gallery, slot) on a tap beside the picture.
  Value outOfImageClick = Value::null();
  std::u16string imageField = u"ico";
  bool canDelete = false;
  // Page dots when on, the counter when off.
  bool needCircle = true;

  // The cloud keys marked for removal, in marking order.
  const std::shared_ptr<ArrayList>& unSelectedImages() const { return unSelectedImages_; }

  void refresh() override;
  void destory() override;
  void setItemValue(UIComponent& ui, int32_t index) override;
  void displayCurrent() override;
  // Redraws the page dots.
  void drawCircles();
  // Toggles the removal mark of the centre picture (a tap on the mark band).
  void toggleMark();

  const std::shared_ptr<Label>& counter() const { return counter_; }
  const std::shared_ptr<UIComponent>& dots() const { return dots_; }
  const std::shared_ptr<UIComponent>& markBand() const { return band_; }
  const std::shared_ptr<Image>& checkImage() const { return check_; }
  // The picture the check shows (kKept or kMarked); kept apart from the picture's value,
  // which a picture that fails to load drops.
  const std::u16string& checkPicture() const { return checkPicture_; }
  bool timerRunning() const { return timer_ != 0; }

 private:
  Value slotArgs();
  void slotTapped(const Value& slot, const Value& event);
  void slotLoaded(const Value& slot);
  void advance();
  void stopTimer();
  std::u16string centreKey() const;
  void showCheck(std::u16string_view picture);

  std::shared_ptr<ArrayList> unSelectedImages_;
  std::shared_ptr<Label> counter_;
  std::shared_ptr<UIComponent> dots_;
  std::shared_ptr<UIComponent> band_;
  std::shared_ptr<Image> check_;
  std::u16string checkPicture_;
  platform::loop::MainLoop::TaskId timer_ = 0;
  platform::loop::MainLoop* timerLoop_ = nullptr;
};

}  // namespace orvo::framework::component
