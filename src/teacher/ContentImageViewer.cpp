/*
 * Turns a record of text and picture addresses into a label above a grid of thumbnails, built anew
 * by each refresh. refresh moves a y position down from the top margin, past the text if there is
 * one, and places the thumbnails from there through createImage. The bottom edge of the last part
 * plus the bottom margin becomes the height. Only the label is kept in a field; thumbnails() finds
 * the pictures again among the children.
 */
#include "teacher/ContentImageViewer.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"
#include "teacher/Tool.h"

namespace orvo::teacher {

using framework::ArrayList;
using framework::component::Image;
using framework::component::Label;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

namespace {
// Design pixels: the text's line spacing and the room between the text and the grid.
constexpr double kLeading = 15;
constexpr double kTextGap = 5;
}  // namespace

ContentImageViewer::ContentImageViewer() : imgGap(4 * Theme::ratio) {}

ContentImageViewer::~ContentImageViewer() = default;

std::u16string ContentImageViewer::classPath() const { return std::u16string(kClassPath); }

void ContentImageViewer::refresh() {
  clearChildren();
  label_.reset();
  const double r = Theme::ratio;
  // The thumbnails are added through a shared pointer to the viewer, so the viewer itself must be
  // owned by a shared_ptr when refresh runs.
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  double y = top;
  // The side is a third of the room left by margins and two gaps, even when four pictures use two
  // columns. A width of 640 with margins of 12 and a gap of 8 gives (640 - 16 - 24) / 3 = 200.
  const double side = (width() - 2 * imgGap - left - right) / 3;
  std::shared_ptr<ArrayList> pictures;
  if (data().isRecord() || data().isInstance())
    FieldAccessor::fromValue(data().get(u"files"), pictures);
  // A files entry that is absent or neither a list nor an array leaves pictures null and counts as
  // no pictures.
  const int32_t count = pictures ? pictures->length() : 0;
  // Below zero means that nothing has been placed; the test after the loop relies on placed parts
  // ending at 0 or lower down the viewer.
  double end = -1;

  const Value content = data().isNullish() ? Value::null() : data().get(u"content");
  if (!content.isNullish() && !content.toString().empty() && (needContent || count == 0)) {
    label_ = std::make_shared<Label>();
    label_->setBorder(border());
    label_->setLeading(static_cast<int32_t>(kLeading * r));
    label_->setBackground(false);
    label_->setMultiline(true);
    label_->setWordWrap(true);
    label_->setLeftMargin(0);
    label_->setRightMargin(0);
    label_->setEditable(false);
    // The width must be set before textHeight() is read, because wrapping at that width decides
    // the number of lines.
    label_->setWidth(width() - left - right);
    label_->moveTo(left, y);
    label_->refresh();
    label_->setValueWithOutChange(Value(content.toString()));
    double h = label_->textHeight();
    if (contentHeight && h > *contentHeight) h = *contentHeight;
    label_->sizeChange(label_->width(), h);
    addChild(label_);
    end = label_->y() + label_->height();
    // The gap moves only y, not end, so a text without pictures gets no gap in the height. A text
    // ending at 100 at a ratio of 2 starts the grid at 110.
    y = end + kTextGap * r;
  }

  const int32_t shown = std::min(count, kMaxPictures);
  // Four pictures fill two rows of two. With a side of 200, a gap of 8 and a left margin of 12,
  // picture 3 then lands in column 1, row 1: x = 12 + 208 = 220, and 208 below the grid's top.
  const int columns = shown == 4 ? 2 : 3;
  for (int32_t i = 0; i < shown; ++i) {
    const double x = left + (i % columns) * (side + imgGap);
    const double ty = y + (i / columns) * (side + imgGap);
    auto thumb = createImage(pictures->getItemAt(i), side, side, x, ty, self);
    // Pictures are placed row by row, so the last one made is in the lowest row and its bottom
    // edge ends the grid.
    end = thumb->y() + thumb->height();
  }

  // The base refresh is skipped here, so the drawing of an earlier refresh has to be cleared by
  // hand.
  if (end < 0) {
    setHeight(0);
    graphics().clear();
    return;
  }
  // The height comes first so that the base refresh draws the background at the final size.
  setHeight(end + bottom);
  UIComponent::refresh();
}

std::shared_ptr<Image> ContentImageViewer::createImage(
    const Value& value, double ww, double hh, double xx, double yy,
    const std::shared_ptr<UIComponent>& parentUI) {
  auto image = std::make_shared<Image>();
  // The tap handler hands over only the thumbnail, so the entry's record travels with it as its
  // data.
  image->setData(data());
  image->setFillMode(u"clip");
  image->setWidth(ww);
  image->setHeight(hh);
  image->moveTo(xx, yy);
  if (needImageClick)
    image->setClick(Value(platform::value::makeFunction(
        [](const Value& ui) { Tool::viewImage(ui.as<UIComponent>()); })));
  image->setValue(value);
  image->refresh();
  // With a null parent the picture is returned without being added, and placing it is left to the
  // caller.
  if (parentUI) parentUI->addChild(image);
  return image;
}

// Every Image child counts, including one added by an outside call of createImage with the viewer
// as parent.
std::vector<std::shared_ptr<Image>> ContentImageViewer::thumbnails() const {
  std::vector<std::shared_ptr<Image>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto image = std::dynamic_pointer_cast<Image>(getChildAt(i))) out.push_back(image);
  return out;
}

const PropertyAccessors& ContentImageViewer::accessors() const {
  static const PropertyAccessors t = [] {
    using V = ContentImageViewer;
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"top", FieldAccessor::of(&V::top));
    table.add(u"bottom", FieldAccessor::of(&V::bottom));
    table.add(u"left", FieldAccessor::of(&V::left));
    table.add(u"right", FieldAccessor::of(&V::right));
    table.add(u"needImageClick", FieldAccessor::of(&V::needImageClick));
    table.add(u"needContent", FieldAccessor::of(&V::needContent));
    table.add(u"imgGap", FieldAccessor::of(&V::imgGap));
    // An optional number: setting null or something that converts to NaN lifts the limit.
    table.add(u"contentHeight", FieldAccessor::of(&V::contentHeight));
    return table;
  }();
  return t;
}

platform::value::ClassInfo ContentImageViewer::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<ContentImageViewer>(); };
  c.methods[u"createImage"] = Registration::method<ContentImageViewer>(
      6, [](ContentImageViewer& viewer, Registration::Args a) {
        using R = Registration;
        return Value(viewer.createImage(R::given(a, 0), R::arg(a, 1).toNumber(),
                                        R::arg(a, 2).toNumber(), R::arg(a, 3).toNumber(),
                                        R::arg(a, 4).toNumber(), R::arg(a, 5).as<UIComponent>()));
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return ContentImageViewer::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
