/*
 * Builds the rating panel and reads it back as one entry. Five scales and the choice of standard
 * are each wrapped by makeGroup in a component that carries the entry's key, with the caption as
 * first child and the control as last; scale and getValue depend on that layout. Comment, pictures
 * and buttons are added directly. The build happens in the first refresh and reads classPerform
 * and the panel's width then, so both must be set before it. The buttons only forward taps to
 * buttonClick; the owner then calls getValue, and setValue to clear.
 */
#include "teacher/perform/PerformSelect.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/MediaTable.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/TextInput.h"
#include "framework/icon/Icon.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/perform/PerformSelectItem.h"
#include "teacher/perform/Placeholder.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::perform {

using framework::ArrayList;
using framework::component::Label;
using framework::component::MediaTable;
using framework::component::RadioButtonGroup;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// The five scales in the panel's order: the entry's key, the dictionary of its options, its
// caption, and whether its options show pictures ("images/work/" + key + "/" + n + ".png").
struct Scale {
  const char16_t* key;
  const char16_t* dictionary;
  const char16_t* caption;
  bool pictures;
};
// Dictionary and caption are separate because they can differ: the last scale takes its options
// from "时间" but is shown as "专注时间", and the alert for a missing choice uses the caption. The order
// is that of the groups on screen, and so the order in which getValue checks them.
constexpr Scale kScales[] = {
    {u"initiative_id", u"主动性", u"主动性", false},
    {u"independ_id", u"独立性", u"独立性", false},
    {u"heart_id", u"心理情绪", u"心理情绪", true},
    {u"cognitive_style_id", u"认知方式", u"认知方式", false},
    {u"date_id", u"时间", u"专注时间", false},
};
// The standards are kept out of the table because their options come from the lesson's record and
// not from a dictionary.
constexpr char16_t kStandardKey[] = u"perform";
constexpr char16_t kStandardCaption[] = u"孩子的表现";
constexpr char16_t kCommentKey[] = u"content";
constexpr char16_t kCaptionPicture[] = u"images/course/line.png";

// Design pixels.
constexpr double kInset = 20;
constexpr double kCaptionHeight = 40;
constexpr double kCaptionShift = 10;
constexpr double kCaptionGap = 10;

// What counts as "nothing chosen": null, undefined, the empty text and the number 0. An option
// whose value is the number 0 could therefore not be picked, while the text "0" would pass.
bool missing(const Value& v) {
  return v.isNullish() || (v.isString() && v.asString().empty()) ||
         (v.isNumber() && v.toNumber() == 0);
}

}  // namespace

PerformSelect::PerformSelect() {
  setComplex(true);
  setBackground(true);
  setBackgroundAlpha(1);
}

PerformSelect::~PerformSelect() = default;

std::u16string PerformSelect::classPath() const { return std::u16string(kClassPath); }

// `body` must have its final height on entry, since the group's height is worked out from it once.
// At ratio 1 the caption is 40 high and the gap 10, so a body 120 high stands at y 50 and the
// group becomes 170 high.
std::shared_ptr<UIComponent> PerformSelect::makeGroup(std::u16string_view key,
                                                      std::u16string_view caption,
                                                      const std::shared_ptr<UIComponent>& body) {
  const double r = Theme::ratio;
  auto group = std::make_shared<UIComponent>();
  group->setValueField(std::u16string(key));
  auto title = std::make_shared<framework::icon::Icon>();
  title->setDirection(u"right");
  title->setHorizontalAlign(u"left");
  title->setMultiline(false);
  title->setBackground(true);
  title->setBackgroundAlpha(0);
  title->setMouseOverrideEffect(false);
  title->setWidth(width());
  title->setHeight(kCaptionHeight * r);
  title->moveTo(-kCaptionShift * r, 0);
  title->setIcon(Value(kCaptionPicture));
  title->refresh();
  title->setValueWithOutChange(Value(caption));
  // Caption first, body last: getValue takes child 0 for the alert's text and the last child for
  // the value, and scale looks at the last child too. Anything added to a group has to go between
  // them.
  group->addChild(title);
  body->setY(title->height() + kCaptionGap * r);
  group->addChild(body);
  group->setWidth(displayAreaWidth());
  group->setHeight(body->y() + body->height());
  group->refresh();
  return group;
}

std::shared_ptr<UIComponent> PerformSelect::makeButtons() {
  const double r = Theme::ratio;
  auto row = std::make_shared<UIComponent>();
  row->setWidth(displayAreaWidth());
  row->setHeight(90 * r);
  const std::pair<std::u16string_view, uint32_t> buttons[] = {{kEntry, 0xB171C5},
                                                              {kAbsent, 0xC1C1C1}};
  // Left edge of the next button. At ratio 1 the first stands at 0 and the second at 150 + 30 =
  // 180.
  double x = 0;
  const std::weak_ptr<PerformSelect> weak =
      std::dynamic_pointer_cast<PerformSelect>(shared_from_this());
  for (const auto& [text, colour] : buttons) {
    auto button = std::make_shared<Label>();
    button->setWidth(150 * r);
    button->setHeight(60 * r);
    button->moveTo(x, 20 * r);
    button->setHorizontalAlign(u"center");
    button->setFontColor(0xFFFFFF);
    button->setBackground(true);
    button->setBackgroundColor(colour);
    button->setBackgroundAlpha(1);
    button->setCornerRadius(Value(2 * r));
    button->setMouseOverrideEffect(true);
    button->setMouseOverAlpha(0.7);
    // buttonClick is looked up at the moment of the tap, so the owner may set or replace it after
    // the panel is built. The weak pointer avoids a cycle from panel to button to handler and
    // back.
    button->setClick(Value(platform::value::makeFunction([weak](Value ui) {
      auto self = weak.lock();
      // Run on the button, so that the handler gets the tapped button first.
      if (auto tapped = ui.as<UIComponent>(); self && tapped)
        tapped->executeEvent(self->buttonClick);
    })));
    button->refresh();
    button->setValueWithOutChange(Value(text));
    row->addChild(button);
    x += button->width() + 30 * r;
  }
  row->refresh();
  return row;
}

void PerformSelect::refresh() {
  // A flag of its own, which destory does not clear: the parts are made once in the panel's life.
  if (!built_) {
    built_ = true;
    const double r = Theme::ratio;
    setTop(kInset * r);
    setGap(kInset * r);
    // Read once and handed to the scales, the standards, the comment and the pictures; a later
    // change of width does not reach them from here.
    const double inner = displayAreaWidth();
    for (const Scale& s : kScales) {
      auto tiles = std::make_shared<PerformSelectItem>();
      tiles->setValueField(std::u16string(s.key));
      tiles->setWidth(inner);
      tiles->dataProvider = user::UserService::getDicList(Value(s.dictionary));
      if (s.pictures && tiles->dataProvider) {
        // Indexes start at 0 and picture names at 1, so the first option of heart_id gets
        // "images/work/heart_id/1.png" and the third ".../3.png". The position in the dictionary
        // decides the picture, not the option's own id.
        for (int32_t i = 0; i < tiles->dataProvider->length(); ++i) {
          const Value option = tiles->dataProvider->getItemAt(i);
          option.set(u"icon", Value(u"images/work/" + std::u16string(s.key) + u"/" +
                                    Value(i + 1).toString() + u".png"));
        }
      }
      tiles->setHeight(0);
      // Goes before makeGroup, which reads the height the tiles have after this refresh and not
      // the 0 set above.
      tiles->refresh();
      addChild(makeGroup(s.key, s.caption, tiles));
    }

    standards_ = std::make_shared<RadioButtonGroup>();
    standards_->setValueField(std::u16string(kStandardKey));
    standards_->setWidth(inner);
    standards_->setOrientation(u"horizontal");
    standards_->setGridWidth(inner);
    standards_->setGridHeight(50 * r);
    standards_->setGridVGap(5 * r);
    standards_->setFontColor(0x999999);
    standards_->setMultiline(true);
    standards_->setWordWrap(true);
    auto options = ArrayList::make();
    // A record always holds the three texts; one missing from it is not offered.
    for (const char16_t* key : {u"good", u"bad", u"other"}) {
      const Value text = classPerform.get(key);
      if (!text.isNullish() && !text.toString().empty()) options->addItem(Value(text.toString()));
    }
    standards_->setDataProvider(options);
    standards_->refresh();
    // Has to run before makeGroup, because the options may wrap over several lines and the group's
    // height is taken from this control.
    standards_->toRealHealHeight();
    addChild(makeGroup(kStandardKey, kStandardCaption, standards_));

    comment_ = std::make_shared<TextInput>();
    comment_->setValueField(std::u16string(kCommentKey));
    comment_->setWidth(inner - 40 * r);
    comment_->setHeight(100 * r);
    comment_->setMultiline(true);
    comment_->setWordWrap(true);
    comment_->setBorder(true);
    comment_->setBorderColor(Theme::systemColor);
    comment_->setBorderSize(Theme::borderSize);
    comment_->setCornerRadius(Value(2 * r));
    comment_->setHorizontalAlign(u"left");
    comment_->setVerticalAlign(u"top");
    comment_->setLeading(static_cast<int32_t>(10 * r));
    comment_->setFontColor(kPlaceholderColor);
    comment_->refresh();
    // The hint is stored as the control's value, so getValue has to ask Placeholder whether
    // anything was typed.
    comment_->setValueWithOutChange(Value(kCommentPlaceholder));
    Placeholder::attach(comment_, std::u16string(kCommentPlaceholder), kPlaceholderColor);
    // Added without a group: the control carries its key itself, and getValue recognises it by its
    // pointer.
    addChild(comment_);

    pictures_ = std::make_shared<MediaTable>();
    pictures_->setWidth(inner);
    pictures_->refresh();
    // Neither the picture grid nor the button row is given a value field here. getValue passes
    // over children without one and takes the pictures from pictures_ directly.
    addChild(pictures_);

    buttons_ = makeButtons();
    addChild(buttons_);
  }
  // Comes after the children are added, so that the first layout includes them.
  VGroup::refresh();
}

void PerformSelect::destory() {
  VGroup::destory();
  standards_.reset();
  comment_.reset();
  pictures_.reset();
  buttons_.reset();
}

// Finds a scale's tiles by key. Children with fewer than two children of their own are passed
// over, and the result is null before the build, for an unknown key, and for "perform", whose last
// child is a radio group and not tiles.
std::shared_ptr<PerformSelectItem> PerformSelect::scale(std::u16string_view key) const {
  for (int i = 0; i < numChildren(); ++i) {
    auto group = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    if (!group || group->valueField() != key || group->numChildren() < 2) continue;
    return std::dynamic_pointer_cast<PerformSelectItem>(
        group->getChildAt(group->numChildren() - 1));
  }
  return nullptr;
}

// Matches the text shown on the button; null before the buttons exist and after destory.
std::shared_ptr<Label> PerformSelect::button(std::u16string_view text) const {
  if (!buttons_) return nullptr;
  for (int i = 0; i < buttons_->numChildren(); ++i) {
    auto label = std::dynamic_pointer_cast<Label>(buttons_->getChildAt(i));
    if (label && label->getText() == text) return label;
  }
  return nullptr;
}

// Has a visible effect: it alerts and returns null at the first missing part, so it belongs to an
// attempt to send and not to a silent check. Children are visited in the order they were added, so
// the topmost gap is reported first. A full entry has eight keys: files, the five scales, perform
// and content.
Value PerformSelect::getValue(const Value&, bool) const {
  // The pictures are put in without a check, so an entry without any is accepted.
  auto entry = Record::make({{u"files", pictures_ ? pictures_->files : Value(u"")}});
  for (int i = 0; i < numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    if (!child || !child->valueField() || child->valueField()->empty()) continue;
    const std::u16string key = *child->valueField();
    if (child == comment_) {
      const std::u16string text =
          Placeholder::typed(*comment_, std::u16string(kCommentPlaceholder));
      // The untouched hint reads as empty here, so it cannot be sent as a comment.
      if (text.empty()) {
        Alert::show(Value(u"请填写评语！"));
        return Value::null();
      }
      entry->set(key, Value(text));
      continue;
    }
    const int n = child->numChildren();
    auto body = n > 0 ? std::dynamic_pointer_cast<UIComponent>(child->getChildAt(n - 1)) : nullptr;
    auto caption = n > 0
                       ? std::dynamic_pointer_cast<framework::component::Text>(child->getChildAt(0))
                       : nullptr;
    const Value v = body ? body->getValue() : Value::null();
    if (missing(v)) {
      // Built from the group's caption, for example "请选择独立性！"; the key stands in when the first
      // child is no text component.
      Alert::show(Value(u"请选择" + (caption ? caption->getText() : key) + u"！"));
      return Value::null();
    }
    entry->set(key, v);
  }
  return Value(entry);
}

// Both arguments are ignored: a call clears the panel whatever is passed, and cannot be used to
// load an existing entry.
void PerformSelect::setValue(const Value&, bool) {
  for (const Scale& s : kScales)
    if (auto tiles = scale(s.key)) tiles->setValue(Value::null());
  if (standards_) standards_->setValue(Value::null());
  // Puts the hint back in its grey, so the next getValue again asks for a comment.
  if (comment_)
    Placeholder::show(*comment_, std::u16string(kCommentPlaceholder), kPlaceholderColor);
}

platform::value::ClassInfo PerformSelect::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  c.factory = [] { return std::make_shared<PerformSelect>(); };
  return c;
}

namespace {
// Makes the panel known to the registry under its class path, with VGroup as its base.
const platform::value::ClassRegistration registration{[] { return PerformSelect::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
