/*
 * Builds the first record page's form on demand and reads it back as one record. The first refresh
 * creates the text area, the heading picture and the picture grid; later ones only run the base
 * class's refresh. The hint text links the two directions: refresh writes it into the text area as
 * a value, and getValue passes the same constant to Placeholder to tell it from typed text.
 */
#include "teacher/perform/ClassPerformForm.h"

#include "framework/component/Image.h"
#include "framework/component/MediaTable.h"
#include "framework/component/TextArea.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/perform/Placeholder.h"

namespace orvo::teacher::perform {

using framework::component::MediaTable;
using framework::component::TextArea;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

ClassPerformForm::ClassPerformForm() {
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

ClassPerformForm::~ClassPerformForm() = default;

std::u16string ClassPerformForm::classPath() const { return std::u16string(kClassPath); }

// Needs the form's width beforehand: the text area copies it once, and a later change of width is
// not passed on from here.
void ClassPerformForm::refresh() {
  // The text area's pointer doubles as the "already built" mark, so repeated calls add no second
  // set of children.
  if (!content_) {
    const double r = Theme::ratio;
    setTop(20 * r);
    setGap(20 * r);
    content_ = std::make_shared<TextArea>();
    content_->setValueField(u"content");
    content_->setBorder(false);
    content_->setWidth(width());
    content_->setHeight(320 * r);
    content_->setLeft(20 * r);
    content_->setRight(20 * r);
    content_->setLeading(static_cast<int32_t>(10 * r));
    content_->setFontColor(kPlaceholderColor);
    content_->refresh();
    // The hint is an actual value of the control, in the grey set above. Code that reads the
    // control directly would get the hint as if it were the lesson's text; getValue goes through
    // Placeholder::typed for that reason.
    content_->setValueWithOutChange(Value(kPlaceholder));
    Placeholder::attach(content_, std::u16string(kPlaceholder), kPlaceholderColor, 0x000000);
    addChild(content_);
    addChild(Tool::createImage(Value(kHeading), 680 * r, 60 * r, 0, 0, nullptr));
    pictures_ = std::make_shared<MediaTable>();
    pictures_->setWidth(680 * r);
    pictures_->refresh();
    addChild(pictures_);
  }
  Form::refresh();
}

void ClassPerformForm::destory() {
  // The base class tears down first, while these pointers still hold the children.
  Form::destory();
  content_.reset();
  pictures_.reset();
}

Value ClassPerformForm::getValue(const Value&, bool) const {
  const std::u16string text =
      content_ ? Placeholder::typed(*content_, std::u16string(kPlaceholder)) : u"";
  Value files = pictures_ ? pictures_->files : Value(u"");
  // Null or undefined files become "", so the record has both keys even with nothing entered:
  // {content: "", files: ""}.
  if (files.isNullish()) files = Value(u"");
  return Value(Record::make({{u"content", Value(text)}, {u"files", files}}));
}

platform::value::ClassInfo ClassPerformForm::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(framework::component::Form::kClassPath);
  c.factory = [] { return std::make_shared<ClassPerformForm>(); };
  return c;
}

namespace {
// Puts the class path and its factory in the registry, so that the form can be created by path.
const platform::value::ClassRegistration registration{[] { return ClassPerformForm::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
