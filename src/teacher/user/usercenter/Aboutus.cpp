/*
 * Shows a fixed paragraph and three contact rows, read from the platform settings, as one vertical
 * group. Everything is built on the first refresh, and contact() later finds a row's value by
 * searching the children for its label.
 */
#include "teacher/user/usercenter/Aboutus.h"

#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/system/Settings.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher::user::usercenter {

using framework::component::FormItem;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// The pieces join into one paragraph without line breaks: the leading spaces indent its first
// line, and wrapping is left to the label.
const std::u16string Aboutus::kAbout =
    u"    Ravuno专注于少儿素质教育的信息化服务，致力于帮助培训机构的老师和店长上好每一节课、"
    u"看见每一个孩子。我们为机构提供排课、课堂记录、表现评价、作业布置与批阅、学员管理等一站式"
    u"工具，让老师把更多时间留给孩子，让家长及时了解孩子的成长。我们相信每个孩子都有自己的节奏，"
    u"好的教育离不开耐心的记录和用心的陪伴。Tavelo就是我们为老师打造的移动助手。";

Aboutus::Aboutus() {
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
  setTop(20 * Theme::ratio);
  setHorizontalAlign(u"center");
}

Aboutus::~Aboutus() = default;

std::u16string Aboutus::classPath() const { return std::u16string(kClassPath); }

// The paragraph is a child too, but it is a Label, so the cast skips it. Before the first refresh,
// or for an unknown label, the answer is "".
std::u16string Aboutus::contact(std::u16string_view label) const {
  for (int i = 0; i < numChildren(); ++i) {
    auto row = std::dynamic_pointer_cast<FormItem>(getChildAt(i));
    if (row && row->label() == label) return row->getValue().toString();
  }
  return u"";
}

void Aboutus::refresh() {
  VGroup::refresh();
  // Without this guard each refresh would append the paragraph and the rows again.
  if (paragraph_) return;
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  paragraph_ = Tool::createLabel(Value(kAbout), w, 100 * r, 0, 0,
                                 Value(Record::make({{u"multiline", Value(true)},
                                                     {u"wordWrap", Value(true)},
                                                     {u"background", Value(true)},
                                                     {u"backgroundColor", Value(0xFFFFFF)},
                                                     {u"leftMargin", Value(20 * r)},
                                                     {u"rightMargin", Value(20 * r)}})),
                                 nullptr);
  // The height of 100 * r given above is provisional, because the real one is known only once the
  // text has wrapped at width w. With r = 1 and a text height of 300, the label becomes 340 high.
  paragraph_->sizeChange(w, paragraph_->textHeight() + 40 * r);
  addChild(paragraph_);

  const auto& settings = platform::system::Settings::current();
  // The settings are read once, as the rows are built, so a later change does not reach rows
  // already shown.
  const std::pair<const char16_t*, std::u16string> rows[] = {
      {u"电子邮箱", settings.contactEmail()},
      {u"网址", settings.contactWebsite()},
      {u"电话", settings.contactPhone()},
  };
  for (const auto& [label, shown] : rows) {
    auto row = std::make_shared<FormItem>();
    row->setWidth(w);
    row->setHeight(90 * r);
    row->setLabel(std::u16string(label));
    row->setLabelWidth(0);
    row->setHorizontalAlign(u"left");
    row->setFontSize(Theme::fontSize);
    row->setLeft(20 * r);
    row->setBorder(false);
    row->setBottomLine(false);
    // Each row shows its value in a plain grey Label, so the contact details are displayed rather
    // than edited.
    auto value = std::make_shared<Label>();
    value->setFontColor(0x999999);
    row->setComponent(Value(value));
    row->refresh();
    row->setValue(Value(shown));
    addChild(row);
  }
}

namespace {

// Registered with VGroup as its base, not Page, so the class path yields a content group rather
// than a page of its own.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Aboutus::kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  c.factory = [] { return std::make_shared<Aboutus>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
