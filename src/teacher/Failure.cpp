/*
 * Builds a panel of a picture, a note and an optional button and keeps them placed as its size
 * changes. refresh creates the parts at (0, 0), lets the base refresh run and leaves the positions
 * to layout, which sizeChange runs again after a real change. Until refresh has made the picture
 * and the note, layout does nothing, so the size may be set first.
 */
#include "teacher/Failure.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher {

using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

std::u16string Failure::classPath() const { return std::u16string(kClassPath); }

void Failure::refresh() {
  // Every refresh makes new parts, so without this a second call would stack them on the old ones.
  clearChildren();
  const double r = Theme::ratio;
  auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  img_ = Tool::createImage(Value(imgPath), 126 * r, 100 * r, 0, 0, self);
  label_ = Tool::createLabel(Value(notes), width(), 100 * r, 0, 0,
                             Value(Record::make({{u"leading", Value(30 * r)},
                                                 {u"fontColor", Value(0x999999)},
                                                 {u"horizontalAlign", Value(u"center")},
                                                 {u"multiline", Value(true)}})),
                             self);
  // The 100 design pixels given above are only a starting height; the button is placed from the
  // note's bottom edge, so the note is fitted to its text first.
  label_->setHeight(label_->textHeight());
  label_->refresh();
  // Drops the button of an earlier refresh, which layout() would otherwise go on placing after
  // buttonLab was emptied.
  buttonLabel_.reset();
  if (!buttonLab.empty()) {
    buttonLabel_ =
        Tool::createLabel(Value(buttonLab), 100 * r, 50 * r, 0, 0,
                          Value(Record::make({{u"click", buttonClick},
                                              {u"cornerRadius", Value(Theme::cornerRadius)},
                                              {u"background", Value(true)},
                                              {u"backgroundColor", Value(Theme::systemColor)},
                                              {u"fontColor", Value(0xFFFFFF)},
                                              {u"horizontalAlign", Value(u"center")}})),
                          self);
  }
  UIComponent::refresh();
  layout();
}

void Failure::layout() {
  if (!img_ || !label_) return;
  const double r = Theme::ratio;
  // In an 800 by 1000 panel at a ratio of 2 the picture is 252 by 200: x = 274, y = 400 - 200 =
  // 200. It ends at 400, and the note starts at 440.
  img_->moveTo((width() - img_->width()) / 2, (height() - img_->height()) / 2 - img_->height());
  double y = img_->y() + img_->height();
  if (label_->width() != width()) label_->sizeChange(width(), label_->height());
  label_->moveTo(0, y + 20 * r);
  y = label_->y() + label_->height();
  if (buttonLabel_) {
    // The width is set before the move because centring uses it.
    buttonLabel_->sizeChange(buttonLabel_->textWidth(), buttonLabel_->height());
    buttonLabel_->moveTo((width() - buttonLabel_->width()) / 2, y);
  }
}

bool Failure::sizeChange(double w, double h) {
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void Failure::destory() {
  // Once the pointers are null, a later layout() returns at once.
  UIComponent::destory();
  img_.reset();
  label_.reset();
  buttonLabel_.reset();
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Failure::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Failure>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher
