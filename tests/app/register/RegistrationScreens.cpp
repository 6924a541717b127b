#include "RegistrationScreens.h"

#include <fstream>
#include <stdexcept>

#include "framework/component/CheckBox.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Text.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/user/register/RegisterTelephone.h"

using orvo::framework::component::FormItem;
using orvo::framework::component::UIComponent;

namespace registration {

void press(SignInRoad& road, const UIComponent& ui) {
  const_cast<UIComponent&>(ui).executeEvent(ui.click());
  road.settle();
}

void type(SignInRoad& road, const FormItem& row, const std::u16string& text) {
  if (!row.componentUI()) throw std::runtime_error("a row without a field");
  road.typeInto(*row.componentUI(), text);
}

std::u16string shown(const FormItem& row) { return row.getValue().toString(); }

std::shared_ptr<FormItem> row(const UIComponent& form, const std::u16string& valueField) {
  for (int i = 0; i < form.numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<FormItem>(form.getChildAt(i));
    if (item && item->valueField() == valueField) return item;
  }
  return nullptr;
}

namespace {

// The first picture below `ui`, depth first.
std::shared_ptr<orvo::framework::component::Image> firstImage(const UIComponent& ui) {
  for (int i = 0; i < ui.numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(ui.getChildAt(i));
    if (!child) continue;
    if (auto image = std::dynamic_pointer_cast<orvo::framework::component::Image>(child))
      return image;
    if (auto found = firstImage(*child)) return found;
  }
  return nullptr;
}

}  // namespace

void pickFromAlbum(SignInRoad& road, const UIComponent& tile) {
  const auto png = orvo::platform::image::ImageCodec::encodePng(
                       orvo::platform::image::Bitmap(120, 90, 0xFF2BA8E0))
                       .bytes;
  std::ofstream(road.albumFolder() / "logo.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  press(road, tile);
  auto* sheets = orvo::framework::system::PopUpWindow::global();
  auto sheet = sheets ? sheets->currentPop() : nullptr;
  if (!sheet) throw std::runtime_error("no picture sheet");
  for (int i = 0; i < sheet->numChildren(); ++i) {
    auto choice =
        std::dynamic_pointer_cast<orvo::framework::component::Label>(sheet->getChildAt(i));
    if (choice && choice->getText() == u"从手机相册选择") press(road, *choice);
  }
  auto picker = orvo::framework::system::PopUp::currentPop();
  auto picture = picker ? firstImage(*picker) : nullptr;
  if (!picture) throw std::runtime_error("no album picture");
  press(road, *picture);
}

void typeLastCode(SignInRoad& road, const std::string& mobile) {
  auto page =
      std::dynamic_pointer_cast<orvo::teacher::user::register_::RegisterTelephone>(road.topPage());
  if (!page) throw std::runtime_error("the number step is not on top");
  type(road, *page->codeRow(), orvo::platform::value::fromUtf8(road.lastCode(mobile)));
}

void tickAgreement(SignInRoad& road) {
  auto page =
      std::dynamic_pointer_cast<orvo::teacher::user::register_::RegisterTelephone>(road.topPage());
  if (!page || !page->agreement()) throw std::runtime_error("no agreement box on top");
  const auto& box = *page->agreement();
  const auto at = box.localToGlobal({box.boxSize() / 2.0 + 2, box.height() / 2});
  road.stage().tap(at.x, at.y);
  road.settle();
}

void forgetRecentSends(SignInRoad& road) {
  road.server().database().transaction([](orvo::server::db::Connection& c) {
    c.execute("UPDATE verification_codes SET sent_at = sent_at - 61");
  });
}

}  // namespace registration
