#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::user::usercenter {

// The version page's panel: the slogan, the app's picture with its name and version (the
// main object's appName and appVersion), and six short feature descriptions.
class VersionIntroduction : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.user.usercenter.VersionIntroduction";
  static constexpr std::u16string_view kSlogan = u"记录每一节课，看见每一个孩子";
  static constexpr std::u16string_view kAppPicture = u"images/128.png";

  VersionIntroduction();
  ~VersionIntroduction() override;
  std::u16string classPath() const override;

  void refresh() override;

  // The name and version beside the app's picture.
  const std::shared_ptr<framework::component::Label>& appLabel() const { return app_; }

 private:
  std::shared_ptr<framework::component::Label> app_;
};

}  // namespace orvo::teacher::user::usercenter
