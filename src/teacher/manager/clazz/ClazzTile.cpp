/*
 * Shows a picture with a caption, a number and a unit that sits directly behind the number. The
 * parts are made together at the first refresh and kept until destory; later refreshes only size
 * and fill them. The last number is kept apart from its label, so it can be set at any time and
 * survives a rebuild.
 */
#include "teacher/manager/clazz/ClazzTile.h"

#include <cmath>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/NumberText.h"
#include "teacher/manager/RowTools.h"

namespace orvo::teacher::manager::clazz {

using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

ClazzTile::ClazzTile(std::u16string picture, std::u16string caption, std::u16string unit)
    : picture_(std::move(picture)), caption_(std::move(caption)), unit_(std::move(unit)) {
  setHeight(100 * Theme::ratio);
  setBackgroundAlpha(0);
}

ClazzTile::~ClazzTile() = default;

std::u16string ClazzTile::classPath() const { return std::u16string(kClassPath); }

void ClazzTile::refresh() {
  const double r = Theme::ratio;
  // The picture stands for all four parts, which are made and dropped together.
  if (!image_) {
    image_ = std::make_shared<Image>();
    image_->setWidth(56 * r);
    image_->setHeight(56 * r);
    addChild(image_);
    captionLabel_ = std::make_shared<Label>();
    captionLabel_->setFontSize(Theme::fontSize_small);
    captionLabel_->setFontColor(RowTools::kGrey);
    captionLabel_->setLeftMargin(0);
    addChild(captionLabel_);
    number_ = std::make_shared<Label>();
    number_->setFontSize(Theme::fontSize_big);
    number_->setLeftMargin(0);
    number_->setRightMargin(0);
    addChild(number_);
    unitLabel_ = std::make_shared<Label>();
    unitLabel_->setFontSize(Theme::fontSize_small);
    unitLabel_->setLeftMargin(4 * r);
    addChild(unitLabel_);
  }
  UIComponent::refresh();
  image_->refresh();
  image_->setValue(Value(picture_));
  // The 66 is the picture's 56 plus a gap of 10; the lower bound stops a narrow tile from giving a
  // negative width.
  captionLabel_->sizeChange(std::max(0.0, width() - 66 * r), 40 * r);
  captionLabel_->refresh();
  captionLabel_->setValue(Value(caption_));
  unitLabel_->sizeChange(60 * r, 50 * r);
  unitLabel_->refresh();
  unitLabel_->setValue(Value(unit_));
  // layout has cut this label down to its previous text, so it gets the full room back first.
  number_->sizeChange(std::max(0.0, width() - 66 * r), 50 * r);
  number_->refresh();
  setNumber(shown_);
}

void ClazzTile::setNumber(const Value& n) {
  shown_ = n;
  // Before the first refresh the number just waits in shown_, and refresh passes it in here again.
  if (!number_) return;
  const double whole = n.toNumber();
  // NaN and infinity are shown as 0.
  number_->setValue(Value(platform::value::numberToString(std::isfinite(whole) ? whole : 0)));
  layout();
}

void ClazzTile::layout() {
  const double r = Theme::ratio;
  image_->moveTo(0, (height() - image_->height()) / 2);
  captionLabel_->moveTo(66 * r, 6 * r);
  // At ratio 1 and a width of 200, a number 30 wide puts the unit at 66 + 30 = 96; a number 150
  // wide is held to 134.
  number_->sizeChange(std::min(number_->textWidth(), std::max(0.0, width() - 66 * r)), 50 * r);
  number_->moveTo(66 * r, 44 * r);
  unitLabel_->moveTo(number_->x() + number_->width(), 44 * r);
}

void ClazzTile::destory() {
  UIComponent::destory();
  image_.reset();
  captionLabel_.reset();
  number_.reset();
  unitLabel_.reset();
}

}  // namespace orvo::teacher::manager::clazz
