/*
 * Shows a pupil's record as captioned rows and, under the sign-up title, lets the user fill them
 * in and send them. Data flows from the page's record into the rows in buildForm(); edits and
 * picks change only the rows, and submit() copies them back into the record once they pass the
 * checks. scan() goes the other way: it writes the child it found into the record, sets locked_
 * and rebuilds the rows. Rows are addressed by their key through row() and rowText(), so the keys
 * in the table, the pickers and submit() must agree.
 */
#include "teacher/manager/student/StudentDetail.h"

#include "backstage/course/MonthWeek.h"
#include "backstage/course/SignUp.h"
#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/Settings.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/MoreLabel.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/manager/RowTools.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::student {

using framework::ArrayList;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::Page;
using framework::component::PageTop;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::OrvoSystem;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::makeFunction;
using platform::value::Value;
using user::UserService;

namespace {

constexpr char16_t kRelations[] = u"关系";
constexpr char16_t kDay[] = u"yyyy-MM-dd";

// How a row behaves while the sign-up form is open for entry. Outside of that no row can be
// edited, yet Picked still decides which component shows the value.
enum class Input { ReadOnly, Typed, Picked };

struct RowSpec {
  const char16_t* caption;
  const char16_t* key;
  const char16_t* picture;
  Input signUp;
};

// The order here is the order on screen. `key` is both the field read from the record and the name
// by which row() finds the row, while `picture` is only a file name without its extension.
constexpr RowSpec kRows[] = {
    {u"校区", u"organization_name", u"organization", Input::ReadOnly},
    {u"班级", u"clazz_name", u"class", Input::ReadOnly},
    {u"宝贝小名", u"baby_name", u"bname", Input::Typed},
    {u"宝贝年龄", u"birthday", u"bage", Input::Picked},
    {u"家长称呼", u"relation_name", u"relation", Input::Picked},
    {u"联系方式", u"phonenum", u"phonenum", Input::Typed},
    {u"金额", u"money", u"money", Input::ReadOnly},
};

// A form row whose label side is a caption tile: the row's picture and its caption.
class CaptionRow : public FormItem {
 public:
  CaptionRow(std::u16string picture, std::u16string caption)
      : picture_(std::move(picture)), caption_(std::move(caption)) {}
  // The tile is centred in the height set before: a row of 100 and a tile of 48 design pixels
  // leave (100 - 48) / 2 = 26 above it.
  void refresh() override {
    FormItem::refresh();
    const double r = Theme::ratio;
    const double side = 48 * r;
    tile_ = Tool::createIcon(
        Value(platform::value::Record::make({{u"icon", Value(picture_)},
                                             {u"direction", Value(u"right")},
                                             {u"fontColor", Value(Theme::fontColor)}})),
        Value(caption_), kCaptionWidth * r, side, 20 * r, (height() - side) / 2);
    if (tile_) addChild(tile_);
  }
  static constexpr double kCaptionWidth = 220;

 private:
  std::u16string picture_;
  std::u16string caption_;
  std::shared_ptr<UIComponent> tile_;
};

// Characters, a pair of surrogates counting as one.
size_t characters(const std::u16string& text) {
  // Skips the second half of a surrogate pair, so a name of one Chinese character and one emoji
  // has three UTF-16 units but counts as 2.
  size_t n = 0;
  for (char16_t c : text)
    if (c < 0xDC00 || c > 0xDFFF) ++n;
  return n;
}

// Eleven characters: "1", one of 3, 4, 5, 7 and 8, then nine digits.
bool isMobile(const std::u16string& text) {
  // The length is tested first, which makes reading text[0] and text[1] valid for an empty or
  // short entry.
  if (text.size() != 11 || text[0] != u'1') return false;
  if (std::u16string_view(u"34578").find(text[1]) == std::u16string_view::npos) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Gives one text form for whatever the record holds: a date becomes "yyyy-MM-dd" and a missing
// value becomes empty text, which submit() can test with empty().
std::u16string shown(const Value& v) {
  if (v.isDate()) return DateUtil::formatDate(v, kDay);
  return v.isNullish() ? u"" : v.toString();
}

}  // namespace

// This default title selects the read-only page. A caller who wants the sign-up form must set
// kSignUpTitle before the first refresh().
StudentDetail::StudentDetail() { setTitle(u"学生详情"); }

StudentDetail::~StudentDetail() = default;

std::u16string StudentDetail::classPath() const { return std::u16string(kClassPath); }

void StudentDetail::refresh() {
  // The frame is built once and kept until destory(). Whether it gets the scan and "完成" buttons is
  // settled here by the title, so changing the title later alters the rows but not these buttons.
  if (!form_) {
    const std::weak_ptr<StudentDetail> weak =
        std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
    auto top = std::make_shared<PageTop>();
    if (signUpForm()) {
      top->setMoreImage(std::u16string(kScanPicture));
      top->setClickRight(Value(makeFunction([weak] {
        if (auto self = weak.lock()) self->scan();
      })));
      setPageBottom(Value(Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor,
                                                        Theme::systemColor, Value(u"完成"),
                                                        Value(makeFunction([weak] {
                                                          if (auto self = weak.lock())
                                                            self->submit();
                                                        })))));
    }
    setPageTop(Value(top));
    form_ = std::make_shared<Form>();
    form_->setTop(0);
    form_->setBottom(0);
    form_->setVerticalScrollEnabled(true);
    setPageMiddle(Value(form_));
  }
  Page::refresh();
  // Runs on every refresh and fills the rows from the record again, so entries not yet submitted
  // are replaced by the record's values.
  buildForm();
}

// With form_ empty, buildForm() returns at once, so a lookup that answers after this call does not
// build rows for a closed page.
void StudentDetail::destory() {
  Page::destory();
  form_.reset();
  rows_.clear();
}

// Gives null for an unknown key and also before buildForm() has run; callers have to test the
// result.
std::shared_ptr<FormItem> StudentDetail::row(std::u16string_view key) const {
  for (const auto& r : rows_)
    if (r->valueField() == key) return r;
  return nullptr;
}

std::u16string StudentDetail::rowText(std::u16string_view key) const {
  auto r = row(key);
  return r ? shown(r->getValue()) : u"";
}

void StudentDetail::buildForm() {
  if (!form_) return;
  form_->clearChildren();
  rows_.clear();
  const double r = Theme::ratio;
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // A form filled by scan() counts as read only although its title is still that of the sign-up
  // form.
  const bool entering = signUpForm() && !locked_;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const RowSpec& spec = kRows[i];
    auto row = std::make_shared<CaptionRow>(
        u"images/manager/clazz/" + std::u16string(spec.picture) + u".png", spec.caption);
    row->setValueField(std::u16string(spec.key));
    row->setHeight(100 * r);
    // The value starts where the caption tile ends: 20 + 220 = 240 design pixels.
    row->setLeft((20 + CaptionRow::kCaptionWidth) * r);
    row->setRight(20 * r);
    row->setBackgroundColor(0xFFFFFF);
    // False only for the last of the rows, which is drawn without a line below it.
    row->setBottomLine(i + 1 < std::size(kRows));
    const Value value = Value(shown(data().get(spec.key)));
    if (spec.signUp == Input::Picked) {
      auto more = std::make_shared<MoreLabel>();
      more->fontColor = RowTools::kGrey;
      more->setBackgroundAlpha(0);
      more->setValue(value);
      row->setComponent(Value(more));
      if (entering) {
        // Only two keys are Picked, so one flag is enough to choose the handler. A further Picked
        // row would open the relation page unless this is extended.
        const bool birthday = std::u16string_view(spec.key) == u"birthday";
        // The page owns its rows and a row owns this function; a strong pointer would tie them
        // into a cycle.
        row->setClick(Value(makeFunction([weak, birthday] {
          auto self = weak.lock();
          if (!self) return;
          if (birthday)
            self->birthdayClick();
          else
            self->relationClick();
        })));
      }
    } else {
      auto input = std::make_shared<TextInput>();
      input->setBorder(false);
      input->setMultiline(true);
      input->setWordWrap(true);
      input->setFontColor(RowTools::kGrey);
      // Both conditions are needed: "校区" stays fixed even during entry, and a Typed row is fixed
      // once the form is locked.
      input->setEditable(entering && spec.signUp == Input::Typed);
      if (std::u16string_view(spec.key) == u"phonenum" && entering)
        input->setReg(std::u16string(u"number"));
      row->setComponent(Value(input));
      input->setValue(value);
    }
    rows_.push_back(row);
    form_->addChild(row);
    row->refresh();
  }
  form_->refresh();
}

void StudentDetail::birthdayClick() {
  const std::u16string text = rowText(u"birthday");
  // The wheels open on the date already in the row. Empty text, or text that parses to nothing,
  // falls back to the server's date rather than the device's.
  Value start = text.empty() ? Value::null() : DateUtil::unformatDate(text, kDay);
  const Value today(OrvoSystem::serverDate());
  if (start.isNullish()) start = today;
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  Tool::createDateChoser(
      start, Value(makeFunction([weak](Value picker) {
        auto self = weak.lock();
        auto wheels = picker.as<framework::component::DateChoser>();
        if (!self || !wheels) return;
        // "yyyy年MM月dd日": the year and the month by position; the day is the 1st.
        const std::u16string picked = wheels->selectedDate();
        // Seven characters are needed to reach the month's second digit. "2019年05月01日" gives
        // "2019" and "05", so the row receives "2019-05-01", the form that unformatDate() reads at
        // the next tap.
        if (picked.size() < 7) return;
        if (auto r = self->row(u"birthday"))
          r->setValue(Value(picked.substr(0, 4) + u"-" + picked.substr(5, 2) + u"-01"));
      })),
      Value::null(), 2, plim::backstage::course::MonthWeek::sameDayYearsOn(today, -60));
}

// Opens a page with the labels of the dictionary and puts the chosen label into the row. Only the
// label is kept there; submit() turns it back into an id.
void StudentDetail::relationClick() {
  const auto entries = UserService::getDicList(Value(kRelations));
  if (entries->length() == 0) {
    Alert::show(Value(u"关系字典数据不存在！"));
    return;
  }
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto labels = ArrayList::make();
  for (int32_t i = 0; i < entries->length(); ++i)
    labels->addItem(entries->getItemAt(i).get(u"label"));
  auto list = std::make_shared<framework::component::List>();
  list->setVerticalScrollEnabled(true);
  list->setNeedToRealHeight(false);
  list->setItemHeight(80 * Theme::ratio);
  // The row's present label is preselected, so going back without a new choice writes the same
  // label again.
  list->setValue(Value(rowText(u"relation_name")));
  list->setDataProvider(labels);
  auto page = std::make_shared<Page>();
  page->setTitle(kRelations);
  page->setPageMiddle(Value(list));
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // The list owns the function given to setClickComplete(), so a strong pointer to the list inside
  // it would keep the list alive for good.
  const std::weak_ptr<framework::component::List> weakList = list;
  const auto take = [weak, weakList] {
    auto self = weak.lock();
    auto l = weakList.lock();
    if (!self || !l || l->getValue().isNullish()) return;
    if (auto r = self->row(u"relation_name")) r->setValue(Value(l->getValue().toString()));
  };
  // Leaving the page by the back key also takes the list's current choice.
  page->setBeforeBack(Value(makeFunction(take)));
  const std::weak_ptr<Application> weakStack = stack;
  // The choice is taken before the page is left, while the list still exists for the weak pointer
  // to reach.
  list->setClickComplete(Value(makeFunction([take, weakStack] {
    take();
    if (auto s = weakStack.lock()) s->back();
  })));
  stack->addPage(page);
}

void StudentDetail::scan() {
  const auto& settings = platform::system::Settings::current();
  // Both settings are copied into the callback, so the record later receives exactly the number
  // and child that were looked up, even if the settings change meanwhile.
  const std::u16string mobile = settings.scanMobile();
  const std::u16string child = settings.scanChild();
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  teacher::course::CourseService::queryBabyByPhone(
      Value(mobile), Value(child), Value(makeFunction([weak, mobile, child](Value baby) {
        // A failed lookup ends here: record, rows and locked_ stay as they were, and the user can
        // go on typing.
        if (!baby.isRecord()) {
          Alert::show(Value(u"找不到编号为:" + child + u"的宝贝！"));
          return;
        }
        auto self = weak.lock();
        if (!self) return;
        // The writes go through this handle into the page's own record, from which buildForm()
        // reads.
        const Value d = self->data();
        d.set(u"baby_id", Value(Value(child).toNumber()));
        d.set(u"phonenum", Value(mobile));
        // The number is stored twice: the row shows "phonenum", while submit() writes the row's
        // text to "user_phone".
        d.set(u"user_phone", Value(mobile));
        d.set(u"baby_name", baby.get(u"bname"));
        d.set(u"user_name", baby.get(u"name"));
        d.set(u"birthday", Value(shown(baby.get(u"birthday"))));
        d.set(u"user_id", baby.get(u"uid"));
        d.set(u"baby_portrait", baby.get(u"portrait"));
        d.set(u"relation_id", baby.get(u"relation_id"));
        // The lookup brings only the relation's id. The label is fetched from the dictionary
        // because the row shows "relation_name" and submit() maps that label back to an id.
        d.set(u"relation_name",
              Value(UserService::getDicValue(Value(kRelations), baby.get(u"relation_id"))));
        // Must come before buildForm(), which reads the flag to decide whether the new rows accept
        // input.
        self->locked_ = true;
        self->buildForm();
      })));
}

// Reads the rows, not the record, so it works alike for typed entries and for a form filled by
// scan().
void StudentDetail::submit() {
  const std::u16string name = rowText(u"baby_name");
  const std::u16string birthday = rowText(u"birthday");
  const std::u16string relation = rowText(u"relation_name");
  const std::u16string phone = rowText(u"phonenum");
  // Checked from top to bottom, and only the first failure is reported. All conditions are
  // evaluated while the array is built, so each must cope with empty text. A name of 10 characters
  // passes and one of 11 fails.
  const struct {
    bool failed;
    const char16_t* alert;
  } checks[] = {
      {name.empty(), u"请填写宝贝小名！"},
      {characters(name) > 10, u"请填写10位字数以内的宝贝小名！"},
      {birthday.empty(), u"请填写宝贝生日！"},
      {relation.empty(), u"请选择家长称呼！"},
      {phone.empty(), u"请填写联系方式！"},
      {!isMobile(phone), u"请输入正确的手机号码"},
  };
  for (const auto& c : checks)
    if (c.failed) {
      Alert::show(Value(c.alert));
      return;
    }
  // Reached only when every check has passed, so a rejected form leaves the record untouched.
  const Value record = data();
  record.set(u"user_phone", Value(phone));
  record.set(u"baby_name", Value(name));
  record.set(u"birthday", Value(birthday));
  record.set(u"relation_id", Value(UserService::getDicId(Value(kRelations), Value(relation))));
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  plim::backstage::course::SignUp::myAdd(record, Value(makeFunction([weak](Value answer) {
                                           // The answer has three outcomes: text that is not empty
                                           // is a message to show as it is, a record means the
                                           // sign-up succeeded, and anything else, empty text
                                           // included, is reported as a failure.
                                           if (answer.isString() && !answer.asString().empty()) {
                                             Alert::show(answer);
                                             return;
                                           }
                                           if (!answer.isRecord()) {
                                             Alert::show(Value(u"报名失败！"));
                                             return;
                                           }
                                           Alert::show(Value(u"报名成功"));
                                           auto self = weak.lock();
                                           // The success alert appears even if the page is gone,
                                           // but `complete` runs only while the page exists and a
                                           // handler has been set.
                                           if (self && self->complete) self->complete(answer);
                                         })));
}

namespace {

// Lets the page be made by its class path; such a page starts with the constructor's title and so
// is read only until that is changed.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(StudentDetail::kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<StudentDetail>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::student
