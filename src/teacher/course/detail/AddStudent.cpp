/*
 * Finds children by a phone number, lets the user tick some of them and signs those up for one
 * lesson. search() empties the list and the choice, then fills the list with row() from the reply;
 * rowClick() keeps the ticks and selectedItems_ in step, and signUp() sends them. searched_ ties
 * the choice to the number that found it, and changes only when a reply brings children.
 * recolour() follows each change of the choice, so the button's colour tells whether anything is
 * chosen. After a successful sign-up the page leaves first, and then addComplete gets the reply.
 */
#include "teacher/course/detail/AddStudent.h"

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/HtmlText.h"
#include "teacher/ImageRaidoButton.h"
#include "teacher/MobileNumber.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course::detail {

using framework::ArrayList;
using framework::component::Image;
using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr double kRowHeight = 130;  // design pixels
// row() names the tick image with this and rowClick() and chosen() look it up again, so the three
// must use the same constant.
constexpr char16_t kTickName[] = u"tick";

std::u16string text(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

// The list is created once and afterwards only filled and emptied, so the other methods use
// selectedItems_ without a null test.
AddStudent::AddStudent() : selectedItems_(ArrayList::make()) { setTitle(u"添加"); }

AddStudent::~AddStudent() = default;

std::u16string AddStudent::classPath() const { return std::u16string(kClassPath); }

Value AddStudent::getProperty(std::u16string_view name) const {
  if (name == u"students") return students;
  if (name == u"course_plan_id") return course_plan_id;
  if (name == u"addComplete") return addComplete;
  if (name == u"selectedItems") return Value(selectedItems_);
  return Page::getProperty(name);
}

// Returns true for the three names handled here and the base's answer for others. selectedItems
// can be read by name but is not among them, so the choice changes only through taps and searches.
bool AddStudent::setProperty(std::u16string_view name, Value v) {
  if (name == u"students") {
    students = std::move(v);
  } else if (name == u"course_plan_id") {
    course_plan_id = std::move(v);
  } else if (name == u"addComplete") {
    addComplete = std::move(v);
  } else {
    return Page::setProperty(name, std::move(v));
  }
  return true;
}

void AddStudent::refresh() {
  // Read before list_ is created, because the step after Page::refresh() needs the answer too. A
  // later refresh() runs only the base part and keeps the rows and ticks.
  const bool first = !list_;
  const std::weak_ptr<AddStudent> weak = std::dynamic_pointer_cast<AddStudent>(shared_from_this());
  if (first) {
    list_ = std::make_shared<VGroup>();
    list_->setVerticalScrollEnabled(true);
    list_->setBackground(true);
    list_->setBackgroundColor(0xFFFFFF);
    list_->setBackgroundAlpha(1);
    list_->setTop(80 * Theme::ratio);
    setPageMiddle(Value(list_));
    button_ = Tool::createPageButtom_Button(0xFFFFFF, true, kIdleColor, kIdleColor, Value(u"报名"),
                                            Value(platform::value::makeFunction([weak] {
                                              if (auto self = weak.lock()) self->signUp();
                                            })));
    setPageBottom(Value(button_));
  }
  Page::refresh();
  // The search field is put into the list only after the page's own refresh, unlike the list and
  // the button, which must be in place before it.
  if (first)
    input_ = Tool::createSearchUI(std::u16string(kPlaceholder), list_,
                                  Value(platform::value::makeFunction([weak] {
                                    if (auto self = weak.lock()) self->search();
                                  })));
}

// The null pointers are what the other methods test: a search reply that comes after this finds no
// list_ and builds no rows, and recolour() finds no button.
void AddStudent::destory() {
  Page::destory();
  list_.reset();
  input_.reset();
  button_.reset();
}

void AddStudent::search() {
  if (!list_ || !input_) return;
  // The old result goes before the number is checked, so an empty or malformed number also leaves
  // an empty list, no choice and an idle button. signUp() then refuses until new children have
  // been ticked.
  list_->clearChildren();
  selectedItems_->removeAll();
  recolour();
  const std::u16string phone = input_->getText();
  if (phone.empty()) {
    Alert::show(Value(u"请输入手机号！"));
    return;
  }
  if (!MobileNumber::valid(phone)) {
    Alert::show(Value(u"请输入正确的手机号！"));
    return;
  }
  const std::weak_ptr<AddStudent> weak = std::dynamic_pointer_cast<AddStudent>(shared_from_this());
  // The number is captured by value: the user may edit the input while the request runs, and
  // searched_ has to be the number these children were found under.
  CourseService::queryBabysByPhone(
      Value(phone), Value(platform::value::makeFunction([weak, phone](Value children) {
        auto self = weak.lock();
        if (!self || !self->list_) return;
        auto list = children.as<ArrayList>();
        // A reply that is no list and an empty one are treated alike; searched_ keeps its former
        // value, which cannot be sent because the choice is empty.
        if (!list || list->length() == 0) {
          Alert::show(Value(u"未搜索到宝贝！"));
          return;
        }
        self->searched_ = phone;
        for (int32_t i = 0; i < list->length(); ++i)
          self->list_->addChild(self->row(list->getItemAt(i)));
      })));
}

std::shared_ptr<UIComponent> AddStudent::row(const Value& child) {
  const double r = Theme::ratio;
  const double w = list_->width();
  auto line = std::make_shared<UIComponent>();
  line->setWidth(w);
  line->setHeight(kRowHeight * r);
  line->setBackground(true);
  line->setBackgroundColor(0xFFFFFF);
  line->setBackgroundAlpha(1);
  // The child travels with its row as data; rowClick() reads it back from there.
  line->setData(child);
  line->refresh();
  auto portrait = Tool::createImage(ImageRaidoButton::portrait(child.get(u"portrait")), 90 * r,
                                    90 * r, 30 * r, 20 * r, line);
  portrait->setCircularCuttingRadius(0);
  // Only the value 1 gives the girl's sign; other values give the boy's.
  const bool girl = child.get(u"sex").toNumber() == 1;
  const std::u16string sign =
      girl ? HtmlText::colored(0xFF6EA8, u"♀") : HtmlText::colored(0x3D8FE0, u"♂");
  // The label is HTML because of the coloured sign, so the name is escaped to keep characters such
  // as < from being read as markup.
  Tool::createLabel(Value(HtmlText::escape(text(child.get(u"bname"))) + HtmlText::kSpace + u"<b>" +
                          sign + u"</b>"),
                    w - 260 * r, 50 * r, 140 * r, 20 * r,
                    Value(Record::make({{u"isHtmlText", Value(true)}})), line);
  // The age is reckoned against serverDate().
  const Value now(framework::system::OrvoSystem::serverDate());
  Tool::createLabel(Value(user::UserService::getAgeText(child.get(u"birthday"), now, false)),
                    w - 260 * r, 40 * r, 140 * r, 72 * r,
                    Value(Record::make({{u"fontColor", Value(0x999999)},
                                        {u"fontSize", Value(Theme::fontSize_small)}})),
                    line);
  // Centred in height: (130 - 44) / 2 is 43 design pixels from the top. It starts hidden, and its
  // visibility is the row's record of being chosen.
  auto tick = Tool::createImage(Value(u"images/radioButtonCheck.png"), 44 * r, 44 * r, w - 80 * r,
                                (kRowHeight - 44) / 2 * r, line);
  tick->setName(kTickName);
  tick->setVisible(false);
  line->addChild(Tool::createGapUI(0xEEEEEE, w, 1, 1, 0, kRowHeight * r - 1, 30 * r, 0));
  const std::weak_ptr<AddStudent> weak = std::dynamic_pointer_cast<AddStudent>(shared_from_this());
  // The row owns this handler, so a strong pointer to the row inside it would form a cycle and
  // keep the row alive after the list is cleared.
  const std::weak_ptr<UIComponent> weakRow = line;
  line->setClick(Value(platform::value::makeFunction([weak, weakRow] {
    auto self = weak.lock();
    auto tapped = weakRow.lock();
    if (self && tapped) self->rowClick(tapped);
  })));
  return line;
}

bool AddStudent::chosen(const UIComponent& row) {
  auto tick = row.getChildByName(kTickName);
  return tick && tick->visible();
}

void AddStudent::rowClick(const std::shared_ptr<UIComponent>& row) {
  if (!list_ || list_->numChildren() == 0 || !row) return;
  const Value child = row->data();
  // The keys differ: the child's id is compared with baby_id of the lesson's pupils. The test
  // comes before the tick changes, so a child already enrolled never enters the choice. If
  // students is null or no list, the test is skipped.
  if (auto pupils = students.as<ArrayList>();
      pupils && !pupils->getItemByField(u"baby_id", child.get(u"id")).isNullish()) {
    Alert::show(Value(u"该学生已报名！"));
    return;
  }
  auto tick = row->getChildByName(kTickName);
  if (!tick) return;
  // The tick is flipped first and then decides: now visible means add, now hidden means remove.
  // Ticking A, then B, then A again leaves only B in the list.
  tick->setVisible(!tick->visible());
  if (tick->visible())
    selectedItems_->addItem(child);
  else
    selectedItems_->removeItem(child);
  recolour();
}

void AddStudent::recolour() {
  if (!button_) return;
  button_->setBackgroundColor(selectedItems_->length() > 0 ? Theme::systemColor : kIdleColor);
  // The new colour is followed by drawSkin() so that it is drawn at once.
  button_->drawSkin();
}

void AddStudent::signUp() {
  // The button stays tappable in its idle colour, so an empty choice has to be turned away here.
  if (selectedItems_->length() == 0) {
    Alert::show(Value(u"请选择学生！"));
    return;
  }
  const std::weak_ptr<AddStudent> weak = std::dynamic_pointer_cast<AddStudent>(shared_from_this());
  CourseService::signUp(Value(searched_), Value(selectedItems_), course_plan_id, Value(true),
                        Value(platform::value::makeFunction([weak](Value reply) {
                          auto self = weak.lock();
                          if (!self) return;
                          // The reply has three forms: null is a failure, a string is a message
                          // shown as it stands, and anything else counts as the new pupils. After
                          // the first two the page stays open with its choice, so the user can try
                          // again.
                          if (reply.isNullish()) {
                            Alert::show(Value(u"报名失败！"));
                            return;
                          }
                          if (reply.isString()) {
                            Alert::show(reply);
                            return;
                          }
                          Alert::show(Value(u"报名成功！"));
                          // The callback and the application are both fetched before back() takes
                          // the page off the stack. The local self keeps the page alive until this
                          // handler ends.
                          const Value complete = self->addComplete;
                          auto stack = std::dynamic_pointer_cast<Application>(self->application());
                          if (stack) stack->back();
                          // Runs after the page has left, so the receiver updates a page that is
                          // on top again. A null addComplete is skipped.
                          if (complete.isFunction()) {
                            const Value args[] = {reply};
                            complete.asFunction()->apply(args);
                          }
                        })));
}

platform::value::ClassInfo AddStudent::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<AddStudent>(); };
  return c;
}

namespace {
// Static initialisation registers the class.
const platform::value::ClassRegistration registration{[] { return AddStudent::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::detail
