/*
 * Lays out one list row from the record in its data: a wrapping name on top and three equally wide
 * tiles below it. The height depends on how the name wraps, so the text is set first, then the
 * tiles are placed, then the row sizes itself. Data and width must be set before each refresh,
 * since nothing here watches the record for changes.
 */
#include "teacher/manager/clazz/ClazzItem.h"

#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/manager/RowTools.h"
#include "teacher/manager/clazz/ClazzTile.h"

namespace orvo::teacher::manager::clazz {

using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

ClazzItem::ClazzItem() {
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

ClazzItem::~ClazzItem() = default;

std::u16string ClazzItem::classPath() const { return std::u16string(kClassPath); }

void ClazzItem::refresh() {
  clearChildren();
  const double r = Theme::ratio;
  const Value d = data();
  name_ = std::make_shared<Label>();
  name_->setFontSize(Theme::fontSize_big);
  name_->setMultiline(true);
  name_->setWordWrap(true);
  name_->setLeftMargin(0);
  name_->sizeChange(width() - 40 * r, 60 * r);
  name_->moveTo(20 * r, 20 * r);
  addChild(name_);
  name_->refresh();
  name_->setValue(Value(d.get(u"name").isNullish() ? u"" : d.get(u"name").toString()));
  // The text height is known only once the text is set, hence this second sizing; the minimum of
  // 48 keeps room for an empty name. At ratio 1 a text 96 high puts the tiles at 20 + 96 + 10 =
  // 126.
  name_->sizeChange(name_->width(), std::max(name_->textHeight(), 48 * r));
  const double tileWidth = (width() - 40 * r) / 3;
  const double y = name_->y() + name_->height() + 10 * r;
  courses_ = std::make_shared<ClazzTile>(std::u16string(kCoursePicture), u"目前课程", u"个");
  capacity_ = std::make_shared<ClazzTile>(std::u16string(kCapacityPicture), u"最大容量", u"人");
  pupils_ = std::make_shared<ClazzTile>(std::u16string(kPupilsPicture), u"学生人数", u"人");
  const std::pair<std::shared_ptr<ClazzTile>, const char16_t*> tiles[] = {
      {courses_, u"courseNum"}, {capacity_, u"num"}, {pupils_, u"stuNum"}};
  double x = 20 * r;
  for (const auto& [tile, key] : tiles) {
    tile->setWidth(tileWidth);
    tile->moveTo(x, y);
    addChild(tile);
    // The refresh has to follow the width, which it uses to size the tile's labels.
    tile->refresh();
    tile->setNumber(d.get(key));
    x += tileWidth;
  }
  // A row that grew or shrank makes its list lay out again.
  const double h = y + courses_->height() + 20 * r;
  if (h != height()) sizeChange(width(), h);
  UIComponent::refresh();
}

void ClazzItem::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  UIComponent::_drawSkin(fc, fa, lc, la);
  // Comes after the base skin so that the line lies on top of it.
  RowTools::drawBottomLine(*this);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(ClazzItem::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<ClazzItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::clazz
