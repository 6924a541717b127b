/*
 * Runs one store form for both new stores and edits. The first refresh builds the form and lays
 * the values of the data record over it; the logo and address callbacks later write into their own
 * components. accept validates, merges the form's values into a store record and checks name and
 * logo. It then calls done at once for a new store, or sends an update and calls done from the
 * success callback. Since done leaves the page and then runs complete, complete has to be set
 * before the button is pressed.
 */
#include "teacher/organization/AddOrganization.h"

#include "framework/component/AddressChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/MediaTable.h"
#include "framework/component/TextArea.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/Register.h"

namespace orvo::teacher::organization {

using framework::component::AddressChoser;
using framework::component::FormItem;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using user::register_::Register;

namespace {

// The keys the form edits, as a record gives them to it.
constexpr std::u16string_view kKeys[] = {u"logo",    u"name",         u"telephone",
                                         u"address", u"briefAddress", u"profile"};

// Tells an uploaded logo from a picture path: kDefaultLogo is text and fails, as do null and 0,
// while an id such as 15 passes.
bool isFileId(const Value& v) { return v.isNumber() && v.toNumber() > 0; }

}  // namespace

AddOrganization::AddOrganization(std::u16string mytitle, Value d) {
  setTitle(std::move(mytitle));
  setData(std::move(d));
}

AddOrganization::~AddOrganization() = default;

std::u16string AddOrganization::classPath() const { return std::u16string(kClassPath); }

void AddOrganization::refresh() {
  if (!form_) {
    const double r = Theme::ratio;
    const std::weak_ptr<AddOrganization> weak =
        std::dynamic_pointer_cast<AddOrganization>(shared_from_this());
    // Turns a member function into a click value that holds the page weakly. A strong pointer
    // would close a ring from page to form to button and back to the page, and none of them would
    // be freed.
    const auto on = [weak](void (AddOrganization::*action)()) {
      return Value(makeFunction([weak, action] {
        if (auto self = weak.lock()) (self.get()->*action)();
      }));
    };
    form_ = Register::createForm(width(), 20, 20);
    const double inner = width() - 40 * r;

    // The field names given to the components match kKeys and the keys accept reads back, so
    // renaming one means changing the others as well.
    logo_ = Tool::createImage2(Value(kDefaultLogo), 164 * r, 164 * r, 0, 0,
                               Value(Record::make({{u"valueField", Value(u"logo")}})), nullptr,
                               on(&AddOrganization::uploadLogo));
    form_->addChild(logo_);
    form_->addChild(
        Register::createFormItem(Value(u"name"), Value(u"店名"), true, Value(u"请填写店名")));
    form_->addChild(
        Register::createFormItem(Value(u"telephone"), Value(u"电话"), true, Value(u"请填写电话")));
    addressRow_ = Register::createFormItem(Value(u"address"), Value(u"地址"), true,
                                           Value(u"请填写地址"), Value(), Value(), false, false,
                                           on(&AddOrganization::chooseAddress));
    form_->addChild(addressRow_);
    auto brief = Register::createHintArea(u"briefAddress", u"详细地址", inner, 156 * r);
    brief->setRequired(true);
    form_->addChild(brief);
    auto intro = Register::createHintArea(u"profile", u"店铺介绍", inner, 186 * r,
                                          u"images/register/profilebg.png");
    intro->setRequired(true);
    form_->addChild(intro);
    // The title alone decides whether there is a button and what it says, while accept looks for
    // "auid" in the data. The opener must pass a pair that fits: "修改店铺" with a record lacking
    // "auid" would show "完成" but take the new-store branch.
    if (title() == u"填写店铺" || title() == u"修改店铺")
      form_->addChild(Register::createCompleteButton(
          Value(title() == u"填写店铺" ? u"下一步" : u"完成"), on(&AddOrganization::accept)));
    // A record's fields replace the initial content; the fields it lacks keep theirs. A text
    // in an area is the store's own, not a hint: it shows in black.
    if (auto record = data().asRecord()) {
      for (std::u16string_view key : kKeys)
        if (record->has(key)) form_->setComponentValue(key, record->get(key));
      for (const auto& [area, hint] :
           {std::pair{brief, u"详细地址"}, std::pair{intro, u"店铺介绍"}})
        if (area->getValue().toString() != hint) area->setFontColor(0x000000);
    }
    setPageMiddle(Value(form_));
  }
  Page::refresh();
}

void AddOrganization::destory() {
  Page::destory();
  form_.reset();
  logo_.reset();
  addressRow_.reset();
}

void AddOrganization::uploadLogo() {
  // The upload can finish after the page has gone; the tile is then released and the id is
  // dropped. An answer that is not a positive number leaves the picture as it was.
  const std::weak_ptr<framework::component::Image> tile = logo_;
  framework::component::MediaTable::uploadImage(Value(makeFunction([tile](const Value& id) {
                                                  auto image = tile.lock();
                                                  if (image && isFileId(id)) image->setValue(id);
                                                })),
                                                true, false, Value(kLogoFolder));
}

void AddOrganization::chooseAddress() {
  const auto* root = framework::system::OrvoSystem::current();
  // Without a current root the height is taken as 1280 scaled units.
  const double screen = root ? root->height() : 1280 * Theme::ratio;
  auto wheels = std::make_shared<AddressChoser>();
  wheels->level = 3;
  wheels->setWidth(720 * Theme::ratio);
  wheels->setHeight(7 * Theme::componentHeight);
  // Puts the lower edge of the wheels on the bottom of the screen, so the height must be set
  // first. With a screen of 1280 and wheels 560 high, the top lies at 720.
  wheels->moveTo(0, screen - wheels->height());
  const std::weak_ptr<FormItem> row = addressRow_;
  // The change function is kept by the wheels themselves, so it refers to them weakly.
  const std::weak_ptr<AddressChoser> self = wheels;
  wheels->setChange(Value(makeFunction([row, self] {
    auto r = row.lock();
    auto w = self.lock();
    if (r && w) r->setValue(Value(w->selectedAddress2()));
  })));
  framework::system::PopUp::show(wheels);
}

void AddOrganization::accept() {
  if (!form_ || !form_->validate()) return;
  const auto record = data().asRecord();
  const bool editing = record && record->has(u"auid");
  // An edit works on a copy: the record keeps what is stored until the server has the change.
  auto store = record ? record : Record::make();
  // Without "auid" a given record is itself the store, so the form's values reach it even when a
  // later check returns early.
  if (editing) {
    store = Record::make();
    for (const auto& [key, value] : record->entries()) store->set(key, value);
  }
  if (auto values = form_->getValue().asRecord())
    for (const auto& [key, value] : values->entries()) store->set(key, value);
  if (!editing) {
    // The institution search below knows the listed names; a form opened elsewhere leaves
    // the check to the server.
    auto stack = std::dynamic_pointer_cast<Application>(application());
    // This form is taken to be the top child, so with three children it has index 2 and the page
    // below has index 1. No stack, or a single child, gives a negative index and no check.
    const int below = stack ? stack->numChildren() - 2 : -1;
    auto page =
        below >= 0 ? std::dynamic_pointer_cast<UIComponent>(stack->getChildAt(below)) : nullptr;
    // The method is looked up by class path and name, so any page registered with checkOrgName can
    // answer. A page without it gives null, and the name goes unchecked here.
    const auto* check = page ? platform::value::ClassRegistry::global().findMethod(
                                   page->classPath(), u"checkOrgName")
                             : nullptr;
    if (check) {
      const Value args[] = {store->get(u"name")};
      if (!check->body(*page, args).toBoolean()) return;
    }
  }
  // Tested apart from validate and after the merge, because the tile starts out with a picture
  // path, which is a value but not an uploaded file.
  if (!isFileId(store->get(u"logo"))) {
    Alert::show(Value(u"请上传店铺logo!"));
    return;
  }
  if (!editing) {
    store->set(u"id", store->get(u"name"));
    done(Value(store));
    return;
  }
  const std::weak_ptr<AddOrganization> weak =
      std::dynamic_pointer_cast<AddOrganization>(shared_from_this());
  // The callback holds record and store strongly, so a late success still updates the opener's
  // record when the page has gone; only done needs the page. Entries the form doesn't edit, "auid"
  // among them, travel in store from the copy.
  user::UserService::updateOrganizationDetail(
      Value(store), Value(makeFunction([weak, record, store](const Value& stored) {
        // Only the boolean true counts as stored. Null, a number or a text shows the alert and
        // leaves both the record and the open form unchanged.
        if (!(stored.isBool() && stored.asBool())) {
          Alert::show(Value(u"店铺更新失败！"));
          return;
        }
        for (std::u16string_view key : kKeys) record->set(key, store->get(key));
        if (auto self = weak.lock()) self->done(Value(record));
      })),
      Value::null());
}

void AddOrganization::done(const Value& store) {
  // self keeps the page alive while back() takes it off the stack, and handOn is a copy, so the
  // function can run whatever leaving does to the page's fields.
  const auto self = shared_from_this();
  const auto handOn = complete;
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->back();
  if (handOn) handOn(store);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(AddOrganization::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  // A page made by path gets the constructor's defaults, the title "填写店铺" and null data, until its
  // maker sets others.
  c.factory = [] { return std::make_shared<AddOrganization>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::organization
