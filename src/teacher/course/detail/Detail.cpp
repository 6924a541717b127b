/*
 * Builds the header of a lesson page as labels, from the lesson held in data(). The first
 * refresh() creates everything: the title with its state badge, then HTML rows filled from the
 * lesson's fields and from the dictionary of training modes. title_ doubles as the sign that the
 * header is built, so later refreshes create nothing, and destory() clears it so that a new build
 * can follow. Width and data() must therefore be set before the first refresh().
 */
#include "teacher/course/detail/Detail.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/HtmlText.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course::detail {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// A null field becomes empty text, so callers can pass any lesson field without checking it first.
std::u16string text(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

// A row of HTML text as wide as the header; grown to its text when `wrap`.
std::shared_ptr<Label> htmlRow(const std::u16string& html, double w, bool wrap) {
  const double r = Theme::ratio;
  auto row = Tool::createLabel(Value(html), w, 50 * r, 0, 0,
                               Value(Record::make({{u"isHtmlText", Value(true)},
                                                   {u"multiline", Value(wrap)},
                                                   {u"wordWrap", Value(wrap)},
                                                   {u"verticalAlign", Value(u"middle")}})),
                               nullptr);
  // Only a wrapping row is measured, and it never gets lower than one line: at ratio 1 a text 30
  // high keeps the row at 50, a text 90 high makes it 100.
  if (wrap) row->sizeChange(w, std::max(50 * r, row->textHeight() + 10 * r));
  return row;
}

}  // namespace

Detail::Detail() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

Detail::~Detail() = default;

std::u16string Detail::classPath() const { return std::u16string(kClassPath); }

// The whole text must match. Empty text also ends at the grey, but refresh() hides the badge in
// that case.
uint32_t Detail::stateColor(std::u16string_view state) {
  if (state == u"上课中") return 0x45C2F0;
  if (state == u"未上课") return 0xB0D754;
  return 0xC1C1C1;
}

// Compares whole items between commas, so id 2 is not found in "12,3", where a plain substring
// search would find it.
bool Detail::isMarked(const Value& trainIds, int32_t id) {
  const std::u16string ids = text(trainIds);
  const std::u16string wanted = Value(id).toString();
  size_t begin = 0;
  while (begin <= ids.size()) {
    // The last item has no comma after it and runs to the end of the text. For "4,12" the items
    // begin at 0 and 2; then begin becomes 5, past the size 4, and the loop ends.
    const size_t comma = std::min(ids.find(u',', begin), ids.size());
    if (ids.compare(begin, comma - begin, wanted) == 0 && comma - begin == wanted.size())
      return true;
    begin = comma + 1;
  }
  return false;
}

std::u16string Detail::trainingModes(const Value& trainIds) {
  std::u16string html = HtmlText::colored(kCaptionColor, u"培训模式") + HtmlText::spaces(4);
  auto modes = user::UserService::getDicList(Value(u"培训模式"));
  // Without a dictionary list the row holds just its caption. With trainIds "2,5" the mode of
  // value 5 gets the brackets, the mode of value 3 stays plain.
  for (int32_t i = 0; modes && i < modes->length(); ++i) {
    const Value mode = modes->getItemAt(i);
    const std::u16string label = text(mode.get(u"label"));
    const int32_t id = static_cast<int32_t>(mode.get(u"value").toNumber());
    html += isMarked(trainIds, id) ? HtmlText::colored(Theme::systemColor, u"[" + label + u"]")
                                   : HtmlText::colored(Theme::fontColor, label);
    html += HtmlText::spaces(2);
  }
  return html;
}

void Detail::refresh() {
  if (!title_) {
    const double r = Theme::ratio;
    setLeft(30 * r);
    setRight(30 * r);
    setTop(20 * r);
    setBottom(20 * r);
    setGap(6 * r);
    // The 60 is the left and right margin of 30 together.
    const double w = width() - 60 * r;
    const Value lesson = data();

    auto head = std::make_shared<UIComponent>();
    head->setWidth(w);
    head->setHeight(70 * r);
    title_ =
        Tool::createLabel(lesson.get(u"class_title"), w, 70 * r, 0, 0,
                          Value(Record::make({{u"fontSize", Value(Theme::fontSize_big)}})), head);
    // Keeps 150 * ratio free for the badge beside a long title. At ratio 1 and w 690, a title text
    // 700 wide is cut to 540 and the badge starts at 550.
    const double titleWidth = std::min(title_->textWidth() + 10 * r, w - 150 * r);
    title_->sizeChange(titleWidth, title_->height());
    const std::u16string state = text(lesson.get(u"state"));
    badge_ = Tool::createLabel(Value(state), 0, 40 * r, titleWidth + 10 * r, 15 * r,
                               Value(Record::make({{u"fontSize", Value(Theme::fontSize_small)},
                                                   {u"fontColor", Value(0xFFFFFF)},
                                                   {u"horizontalAlign", Value(u"center")},
                                                   {u"background", Value(true)},
                                                   {u"backgroundAlpha", Value(1)}})),
                               head);
    badge_->setBackgroundColor(stateColor(state));
    badge_->setCornerRadius(Value(8 * r));
    // The badge is created with width 0 because its width follows from its own text, which can be
    // measured only once the label exists.
    badge_->sizeChange(badge_->textWidth() + 24 * r, badge_->height());
    // With no state the padding alone would still show as a coloured box.
    badge_->setVisible(!state.empty());
    addChild(head);

    const std::pair<const char16_t*, const char16_t*> rows[] = {{u"上课老师", u"teacher_name"},
                                                                {u"上课时间", u"attend_time"},
                                                                {u"下课时间", u"finish_time"},
                                                                {u"上课地点", u"org_location"}};
    for (const auto& [caption, key] : rows) {
      const bool place = std::u16string_view(key) == u"org_location";
      // The row is read as HTML, so field text is escaped; otherwise a "<" in a name would count
      // as markup.
      rows_.push_back(htmlRow(HtmlText::colored(kCaptionColor, caption) + HtmlText::spaces(4) +
                                  HtmlText::escape(text(lesson.get(key))),
                              w, place));
      addChild(rows_.back());
    }
    rows_.push_back(htmlRow(trainingModes(lesson.get(u"train_id")), w, true));
    addChild(rows_.back());
  }
  // The rows are laid out first, then the height is fitted to them, since wrapped rows differ in
  // height.
  VGroup::refresh();
  toRealHealHeight();
}

void Detail::destory() {
  VGroup::destory();
  title_.reset();
  badge_.reset();
  rows_.clear();
}

platform::value::ClassInfo Detail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<Detail>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Detail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::detail
