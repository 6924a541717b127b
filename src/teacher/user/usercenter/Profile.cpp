/*
 * Builds an editable form over a deep copy of the signed-in user's record and hands the edited
 * values to the user service. The first refresh creates the rows, puts them in the middle of the
 * page and then fills them from the copy; later refreshes only go through the base page, so the
 * form isn't filled again over the user's edits. Rows are tied to the record by their value field,
 * except the portrait row, whose picture is read straight from its icon on saving. Callbacks keep
 * weak pointers, so a late tap, pick or reply can't keep a closed page alive.
 */
#include "teacher/user/usercenter/Profile.h"

#include "framework/component/DateChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/icon/Icon.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/MoreLabel.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/Register.h"

namespace orvo::teacher::user::usercenter {

using framework::component::Form;
using framework::component::FormItem;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::OrvoSystem;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// Used both to format the stored birthday for its row and to parse the row's text for the date
// wheels, so the two directions must keep the same pattern.
constexpr char16_t kDay[] = u"yyyy-MM-dd";

// Null and undefined become an empty string here, so callers can measure, cut or compare the
// result without a check of their own.
std::u16string text(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }

// The first row's caption: the name, and under it the sex and the age in grey.
std::u16string userCaption(const Value& user) {
  // Only the number 1 reads as 女; every other value, a missing one included, falls through to 男.
  const std::u16string sex = user.get(u"sex").toNumber() == 1 ? u"女" : u"男";
  const std::u16string age =
      UserService::getAgeText(user.get(u"birthday"), Value(OrvoSystem::serverDate()), false);
  // The caption is shown as HTML, so the name is escaped before the markup goes around it; a name
  // holding "<" would otherwise be read as a tag.
  return framework::tools::StringUtil::escapeHtml(user.get(u"name")) + u"<br/><font size='" +
         Value(Theme::fontSize).toString() + u"' color='#999999'>" + sex + u"\u00a0\u00a0" + age +
         u"</font>";
}

// A date read by position ("yyyy-MM-dd" and "yyyy年MM月dd日" alike) as "yyyy-MM-dd"; the text
// itself when it is too short to hold one.
std::u16string dayOf(const std::u16string& shown) {
  // Keeps substr within the text: "1990-5-7" has 8 characters and comes back as it is, and so does
  // an empty row.
  if (shown.size() < 10) return shown;
  // The separators at positions 4 and 7 are skipped, whatever they are: "2001年02月03日" gives
  // "2001", "02" and "03", hence "2001-02-03".
  return shown.substr(0, 4) + u"-" + shown.substr(5, 2) + u"-" + shown.substr(8, 2);
}

// A value shown at the right end of a row, on the row's background.
std::shared_ptr<MoreLabel> moreLabel(const std::u16string& value, double width) {
  auto label = std::make_shared<MoreLabel>();
  label->fontColor = Profile::kValueColor;
  label->setBackgroundAlpha(0);
  label->setWidth(width);
  label->setHeight(60 * Theme::ratio);
  label->setValue(Value(value));
  return label;
}

}  // namespace

Profile::Profile() { setTitle(u"个人设置"); }

Profile::~Profile() = default;

std::u16string Profile::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<FormItem> Profile::row(std::u16string_view vf) const {
  // Without a form, before the first refresh or after destory, the loop never starts and the
  // answer is null. Children that aren't form items, such as spacers, fail the cast and are passed
  // over.
  for (int i = 0; form_ && i < form_->numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<FormItem>(form_->getChildAt(i));
    if (item && item->valueField() == vf) return item;
  }
  return nullptr;
}

void Profile::refresh() {
  // An existing form means the page is built. Building again would replace the form and lose what
  // the user has typed.
  if (form_) {
    Page::refresh();
    return;
  }
  const double r = Theme::ratio;
  // The save button belongs to the page, so a strong pointer in its handler would form a cycle.
  // shared_from_this also requires that a shared_ptr already owns the page when refresh runs.
  const std::weak_ptr<Profile> weak = std::dynamic_pointer_cast<Profile>(shared_from_this());
  setPageBottom(
      Value(Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor, Theme::systemColor,
                                          Value(u"保存修改"), Value(makeFunction([weak] {
                                            if (auto self = weak.lock()) self->save();
                                          })))));
  // Has to exist before addUserRow and createFormItem, which both append to it.
  form_ = std::make_shared<Form>();
  form_->setWidth(width());
  form_->setVerticalScrollEnabled(true);
  form_->setTop(0);
  form_->setBottom(20 * r);
  form_->setGap(0);

  addUserRow();
  form_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, width(), 20 * r));
  createFormItem(u"性别", u"sex", true, true,
                 Value(register_::Register::createSexChoice(120 * r, 96 * r)));
  // Not editable by typing: the value changes only through the row's tap, which opens the wheels.
  birthdayRow_ = createFormItem(u"生日", u"birthday", false, true, Value::null(), Value::null(),
                                true, false, Value(makeFunction([weak] {
                                  if (auto self = weak.lock()) self->chooseBirthday();
                                })));
  form_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, width(), 40 * r));
  createFormItem(u"毕业院校", u"school");
  // The unit label takes the place of the arrow at the right end.
  createFormItem(u"从业年限", u"years", true, true, Value::null(), Value(moreLabel(u"年", 80 * r)));
  // Neither editable nor required and without an arrow; save also takes this key out of the
  // values.
  createFormItem(u"所在机构", u"org_name", false, false, Value::null(), Value::null(), false);
  createFormItem(u"擅长课程", u"course");
  auto intro = std::make_shared<framework::component::TextArea>();
  createFormItem(u"自我介绍", u"profile", true, true, Value(intro), Value::null(), true, false);
  setPageMiddle(Value(form_));
  Page::refresh();

  // A copy: nothing reaches the signed-in user before the update has been answered.
  const Value copy = framework::tools::ObjectUtil::deepCopy(UserService::currentUser);
  if (auto record = copy.asRecord()) {
    // Reformatted before the form is filled, so the row shows yyyy-MM-dd, the pattern
    // chooseBirthday parses. Filling comes after all rows have been added, since the values are
    // meant for them.
    record->set(u"birthday", Value(DateUtil::formatDate(record->get(u"birthday"), kDay)));
    form_->setValue(copy);
  }
}

void Profile::addUserRow() {
  const double r = Theme::ratio;
  const Value user = UserService::currentUser;
  // Picture and caption are one icon component. The HTML and multiline options are needed for the
  // font tag and line break that userCaption puts in.
  portrait_ = std::dynamic_pointer_cast<framework::icon::Icon>(Tool::createIcon(
      Value(Record::make({{u"direction", Value(u"right")},
                          {u"circularCuttingRadius", Value(0)},
                          {u"isHtmlText", Value(true)},
                          {u"multiline", Value(true)},
                          {u"fontSize", Value(static_cast<int>(1.2 * Theme::fontSize_big))},
                          {u"leftMargin", Value(30 * r)},
                          {u"icon", UserService::currentUserPortrait()}})),
      Value(userCaption(user)), 480 * r, 120 * r, 0, 0));
  userFormItem_ = std::make_shared<FormItem>();
  userFormItem_->setWidth(width());
  userFormItem_->setHeight(160 * r);
  // The row has no caption of its own, so the icon gets the label's space too. No value field is
  // set either, which is why save asks portrait_ for the picture.
  userFormItem_->setLabelWidth(0);
  userFormItem_->setLeft(30 * r);
  userFormItem_->setRight(30 * r);
  userFormItem_->setTop(15 * r);
  userFormItem_->setBottom(15 * r);
  userFormItem_->setBorder(false);
  userFormItem_->setComponent(Value(portrait_));
  userFormItem_->setRightComponent(Value(moreLabel(u"换头像", 160 * r)));
  // The row owns its click handler; a strong pointer to the row inside it would keep the row alive
  // for good.
  const std::weak_ptr<FormItem> weakRow = userFormItem_;
  const std::weak_ptr<framework::icon::Icon> weakIcon = portrait_;
  userFormItem_->setClick(Value(makeFunction([weakRow, weakIcon](Value, Value event) {
    // The address that comes back goes into the icon only. The user record is untouched until save
    // reads the icon.
    Tool::uploadImageForFormItemTransparent(weakRow.lock(), event,
                                            Value(makeFunction([weakIcon](Value address) {
                                              if (auto icon = weakIcon.lock())
                                                icon->setIcon(address);
                                            })));
  })));
  userFormItem_->refresh();
  form_->addChild(userFormItem_);
}

std::shared_ptr<FormItem> Profile::createFormItem(const std::u16string& lab,
                                                  const std::u16string& vf, bool edit,
                                                  bool required, const Value& component,
                                                  const Value& rightComponent, bool more,
                                                  bool bottomLine, const Value& clickFun) {
  const double r = Theme::ratio;
  auto item = std::make_shared<FormItem>();
  item->setWidth(width());
  // The taller row needs both the "profile" key and a component: 220 design pixels against 100 for
  // the rest.
  item->setHeight((vf == u"profile" && !component.isNullish() ? 220 : 100) * r);
  item->setLabel(lab);
  item->setValueField(vf);
  item->setNeedColon(false);
  item->setHorizontalAlign(u"left");
  item->setLabelWidth(180 * r);
  item->setLeft(30 * r);
  item->setRight(30 * r);
  item->setBorder(false);
  item->setBottomLine(bottomLine);

  // A null value, or one that isn't a UI component, leads to the default text field.
  std::shared_ptr<UIComponent> value = component.as<UIComponent>();
  if (!value) {
    auto input = std::make_shared<framework::component::TextInput>();
    input->setBorder(false);
    input->setEditable(edit);
    input->setHorizontalAlign(u"right");
    value = input;
  }
  // Set by property name because the component is held as a plain UIComponent, whatever its class.
  value->setProperty(u"fontSize", Value(Theme::fontSize_big));
  value->setProperty(u"fontColor", Value(kValueColor));
  value->setRequired(required);
  // For the school row the tip reads "毕业院校未填".
  if (required) value->setValidateTip(lab + u"未填");
  item->setComponent(Value(value));

  // An explicit right component wins over the arrow; with neither, the right end stays empty.
  if (!rightComponent.isNullish()) {
    item->setRightComponent(rightComponent);
  } else if (more) {
    item->setRightComponent(Value(Tool::createImage2(Value(MoreLabel::kArrowPath), 36 * r, 24 * r,
                                                     0, 0, Value::null(), nullptr)));
  }
  if (!clickFun.isNullish()) item->setClick(clickFun);
  item->refresh();
  form_->addChild(item);
  return item;
}

void Profile::chooseBirthday() {
  // No birthday row exists before the first refresh or after destory.
  if (!birthdayRow_) return;
  const std::weak_ptr<FormItem> row = birthdayRow_;
  Tool::createDateChoser(DateUtil::unformatDate(text(birthdayRow_->getValue()), kDay),
                         Value(makeFunction([row](const Value& picker) {
                           auto wheels = picker.as<framework::component::DateChoser>();
                           if (auto r = row.lock(); r && wheels)
                             r->setValue(Value(wheels->selectedDate()));
                         })),
                         Value::null(), 3,
                         register_::Register::sixtyYearsBefore(OrvoSystem::serverTime()));
}

void Profile::save() {
  if (!form_ || !form_->validate()) return;
  const Value values = form_->getValue();
  auto record = values.asRecord();
  if (!record) return;
  // The institution is only displayed here, so it must not travel with the update.
  record->remove(u"org_name");
  // The row may hold the loaded form or one set from the wheels; both are brought to yyyy-MM-dd
  // before sending.
  record->set(u"birthday", Value(dayOf(text(record->get(u"birthday")))));
  // The cloud key of the picture shown; the app's own picture stands as itself.
  record->set(
      u"portrait",
      Value(framework::tools::Qiniu::getKey(text(portrait_ ? portrait_->icon() : Value()))));
  // The reply can arrive after the page has closed. The message is shown all the same; only the
  // step back needs the page and its application.
  const std::weak_ptr<Profile> weak = std::dynamic_pointer_cast<Profile>(shared_from_this());
  UserService::updateUserInfo(
      values, Value(makeFunction([weak](Value reply) {
        if (reply.isNullish()) {
          Alert::show(Value(u"更新信息失败"));
          return;
        }
        Alert::show(Value(u"更新信息成功"));
        auto self = weak.lock();
        if (auto stack =
                self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr)
          stack->back();
      })));
}

void Profile::destory() {
  // The base page is torn down first, while the rows are still held here. With form_ empty
  // afterwards, row finds nothing, save returns at once and a new refresh would build the page
  // again.
  Page::destory();
  form_.reset();
  userFormItem_.reset();
  portrait_.reset();
  birthdayRow_.reset();
}

namespace {

// Constructed during static initialisation, it registers the class path with its base path and a
// factory that makes the page.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Profile::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Profile>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
