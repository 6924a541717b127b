/*
 * First step of a two-page entry: it collects content and files in a form, then passes them to a
 * ClassPerformStandard page. Nothing is saved here; the form's value, the page's data and the
 * addComplete callback all travel on to the next page. The form is built at the first refresh and
 * kept, so later refreshes don't discard what was typed.
 */
#include "teacher/perform/ClassPerform.h"

#include "framework/component/PageTop.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/perform/ClassPerformForm.h"
#include "teacher/perform/ClassPerformStandard.h"
#include "teacher/perform/RightTextBar.h"

namespace orvo::teacher::perform {

using framework::system::Alert;
using framework::system::Application;
using platform::value::Value;

namespace {

// Spaces alone count as content, since the text is not trimmed.
bool empty(const Value& v) { return v.isNullish() || v.toString().empty(); }

}  // namespace

ClassPerform::ClassPerform() { setTitle(u"上课记"); }

ClassPerform::~ClassPerform() = default;

std::u16string ClassPerform::classPath() const { return std::u16string(kClassPath); }

// Makes addComplete reachable by name as well as through the member; other names go to the base
// class.
Value ClassPerform::getProperty(std::u16string_view name) const {
  if (name == u"addComplete") return addComplete;
  return Page::getProperty(name);
}

bool ClassPerform::setProperty(std::u16string_view name, Value v) {
  if (name == u"addComplete") {
    addComplete = std::move(v);
    return true;
  }
  return Page::setProperty(name, std::move(v));
}

void ClassPerform::refresh() {
  // The tap callback holds the page weakly, as the bar it sits in belongs to the page.
  if (!form_) {
    const std::weak_ptr<ClassPerform> weak =
        std::dynamic_pointer_cast<ClassPerform>(shared_from_this());
    setPageTop(Value(RightTextBar::make(u"下一步", [weak] {
      if (auto self = weak.lock()) self->next();
    })));
    form_ = std::make_shared<ClassPerformForm>();
    setPageMiddle(Value(form_));
  }
  Page::refresh();
}

void ClassPerform::destory() {
  Page::destory();
  form_.reset();
}

void ClassPerform::next() {
  if (!form_ || !form_->validate()) return;
  const Value record = form_->getValue();
  // One of the two is enough: files without text pass, and so does text without files.
  if (empty(record.get(u"content")) && empty(record.get(u"files"))) {
    Alert::show(Value(u"留下点什么吧！"));
    return;
  }
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto standards = std::make_shared<ClassPerformStandard>();
  // The next page gets its callback, data and form value before it is pushed, so they are in place
  // when it is first shown.
  standards->addComplete = addComplete;
  standards->setData(data());
  standards->saveData = form_->getValue();
  stack->addPage(standards);
}

// The registration below calls this during static initialisation, so it relies on constants and
// the base path alone.
platform::value::ClassInfo ClassPerform::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<ClassPerform>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ClassPerform::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
