/*
 * Edits a course brief made of a text and a set of pictures. The first refresh builds the form and
 * then applies whatever setValue kept in pending_ before the build. The placeholder is ordinary
 * text in the input, so the focus-in handler and getValue recognise it by comparing the text with
 * defaultText. The button at the top passes the result of getValue to `complete`.
 */
#include "teacher/manager/course/CourseProfile.h"

#include "framework/component/Form.h"
#include "framework/component/MediaTable.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher::manager::course {

using framework::component::Form;
using framework::component::MediaTable;
using framework::component::PageTop;
using framework::component::TextInput;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {
constexpr uint32_t kPlaceholderColor = 0xCCCCCC;
}  // namespace

CourseProfile::CourseProfile() { setTitle(u"课程简介"); }

CourseProfile::~CourseProfile() = default;

std::u16string CourseProfile::classPath() const { return std::u16string(kClassPath); }

void CourseProfile::refresh() {
  // form_ marks a built page; destory resets it, so a refresh after that builds everything again.
  if (form_) {
    Page::refresh();
    return;
  }
  const double r = Theme::ratio;
  const std::weak_ptr<CourseProfile> weak =
      std::dynamic_pointer_cast<CourseProfile>(shared_from_this());
  auto top = std::make_shared<PageTop>();
  top->setRightTextField(std::u16string(u"完成"));
  top->setClickRight(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->completeClick();
  })));
  setPageTop(Value(top));
  form_ = std::make_shared<Form>();
  form_->setVerticalScrollEnabled(true);
  form_->setTop(20 * r);
  form_->setBottom(20 * r);
  form_->setLeft(20 * r);
  form_->setRight(20 * r);
  form_->setGap(20 * r);
  form_->setHorizontalAlign(std::u16string(u"left"));
  form_->setBackground(true);
  form_->setBackgroundColor(0xFFFFFF);
  form_->setBackgroundAlpha(1);
  text_ = std::make_shared<TextInput>();
  text_->setValueField(std::u16string(u"content"));
  text_->setMultiline(true);
  text_->setWordWrap(true);
  text_->setBorder(false);
  text_->setVerticalAlign(u"top");
  // The form's margins of 20 on both sides are taken off: a width of 750 at ratio 1 leaves 710.
  // The width is read once, at build time.
  text_->setWidth(width() - 40 * r);
  text_->setHeight(300 * r);
  // Entering the field removes only the placeholder, so text typed earlier stays. defaultText must
  // not change after it was shown, or this comparison no longer matches.
  text_->setFocusIn(Value(makeFunction([weak] {
    auto self = weak.lock();
    if (self && self->text_->getText() == self->defaultText) {
      self->showPlaceholder(false);
      self->text_->setValue(Value(u""));
    }
  })));
  text_->setFocusOut(Value(makeFunction([weak] {
    auto self = weak.lock();
    if (self && self->text_->getText().empty()) {
      self->showPlaceholder(true);
      self->text_->setValue(Value(self->defaultText));
    }
  })));
  form_->addChild(text_);
  pictures_ = std::make_shared<MediaTable>();
  pictures_->toQiniu = false;
  pictures_->filePath = Value(kFolder);
  pictures_->setWidth(width() - 40 * r);
  form_->addChild(pictures_);
  setPageMiddle(Value(form_));
  Page::refresh();
  pictures_->refresh();
  // Comes last because setValue needs text_ and pictures_; without them it would only store the
  // brief again.
  setValue(pending_);
}

void CourseProfile::destory() {
  Page::destory();
  form_.reset();
  text_.reset();
  pictures_.reset();
}

void CourseProfile::showPlaceholder(bool on) {
  text_->setFontColor(on ? kPlaceholderColor : Theme::fontColor);
  text_->refresh();
}

void CourseProfile::setValue(const Value& brief, bool) {
  if (!text_) {
    pending_ = brief;
    return;
  }
  const Value content = brief.isNullish() ? Value() : brief.get(u"content");
  const std::u16string shown = content.isNullish() ? u"" : content.toString();
  // A null brief, null content and "" all lead to the placeholder. The colour is set together with
  // the text so that real content is not left grey.
  showPlaceholder(shown.empty());
  text_->setValue(Value(shown.empty() ? defaultText : shown));
  const Value files = brief.isNullish() ? Value() : brief.get(u"files");
  pictures_->setValue(files.isNullish() ? Value(u"") : Value(files.toString()));
}

Value CourseProfile::getValue(const Value&, bool) const {
  std::u16string content = text_ ? text_->getText() : u"";
  // The placeholder must not reach the record as content; a text typed exactly like it is also
  // returned as "".
  if (content == defaultText) content.clear();
  const Value files = pictures_ ? pictures_->files : Value(u"");
  return Value(Record::make({{u"content", Value(content)},
                             {u"files", Value(files.isNullish() ? u"" : files.toString())}}));
}

void CourseProfile::completeClick() {
  if (complete) complete(getValue());
}

namespace {

// Registered during static initialisation; the factory returns a shared_ptr, which
// shared_from_this in refresh depends on.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseProfile::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<CourseProfile>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
