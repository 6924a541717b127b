#include "teacher/Tool.h"

#include <algorithm>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/ImagesViewer.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::teacher {

using framework::component::Image;
using framework::component::UIComponent;
using platform::value::Value;

std::shared_ptr<Image> Tool::createImage(const Value& value, double ww, double hh, double xx,
                                         double yy, const std::shared_ptr<UIComponent>& parentUI,
                                         const Value& clickFun) {
  auto image = std::make_shared<Image>();
  image->setFillMode(u"scale");
  image->setWidth(ww);
  image->setHeight(hh);
  image->moveTo(xx, yy);
  if (!clickFun.isNullish()) image->setClick(clickFun);
  image->refresh();
  image->setValue(value);
  if (parentUI) parentUI->addChild(image);
  return image;
}

std::shared_ptr<UIComponent> Tool::createGapUI(uint32_t backgroundColor, double ww, double hh,
                                               double backgroundAlpha, double xx, double yy,
                                               double left, double right) {
  auto gap = std::make_shared<UIComponent>();
  gap->setWidth(ww);
  gap->setHeight(hh);
  gap->setBackground(true);
  gap->setBackgroundColor(backgroundColor);
  gap->setBackgroundAlpha(backgroundAlpha);
  gap->refresh();
  gap->moveTo(xx, yy);
  if (left > 0 || right > 0) {
    auto& g = gap->graphics();
    g.clear();
    g.beginFill(backgroundColor, backgroundAlpha);
    g.drawRect(left, 0, std::max(0.0, gap->width() - right - left), gap->height());
    g.endFill();
  }
  return gap;
}

Value Tool::getFiles(const Value& files) {
  if (files.isNullish() || (files.isString() && files.asString().empty())) return Value::null();
  const std::u16string text = files.toString();
  auto out = platform::value::Array::make({});
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(u',', start);
    const std::u16string part = text.substr(start, comma - start);
    out->items.push_back(framework::tools::Qiniu::createThumbUrl(Value(part)));
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  return Value(out);
}

void Tool::displayImages(const std::shared_ptr<UIComponent>& ui,
                         const std::shared_ptr<framework::ArrayList>& images, bool canDelete,
                         const Value& imageClick) {
  using framework::component::ImagesViewer;
  using framework::system::Application;
  auto stack = std::dynamic_pointer_cast<Application>(ui ? ui->application() : nullptr);
  if (!stack) {
    platform::debug::Trace::write("Tool.displayImages: the picture is on no page stack");
    return;
  }
  auto viewer = std::make_shared<ImagesViewer>();
  viewer->needCircle = false;
  viewer->canDelete = canDelete;
  viewer->setBackground(true);
  viewer->setBackgroundColor(0);
  viewer->setBackgroundAlpha(1);
  viewer->gap = 40 * framework::system::Theme::ratio;
  viewer->dataProvider = images;
  viewer->sizeChange(stack->width(), stack->height());
  Value start = ui->getValue();
  if (start.isBytes())
    start = framework::tools::Qiniu::createOriginalUrl(Value(ui->data().toString()));
  viewer->selectedIndex = framework::tools::Qiniu::indexOf(images, start);
  if (!imageClick.isNullish()) {
    viewer->imageClick = imageClick;
  } else {
    viewer->imageClick = Value(platform::value::makeFunction([](const Value& g, const Value&) {
      auto gallery = g.as<UIComponent>();
      if (auto pages =
              std::dynamic_pointer_cast<Application>(gallery ? gallery->application() : nullptr))
        pages->back();
    }));
  }
  viewer->refresh();
  stack->addPage(viewer);
}

namespace {

// A number argument of dynamic code: `fallback` when it was left out (undefined).
double number(const platform::value::Array& args, size_t i, double fallback = 0) {
  const Value v = args.at(i);
  return v.isUndefined() ? fallback : v.toNumber();
}

Value argument(const platform::value::Array& args, size_t i) {
  const Value v = args.at(i);
  return v.isUndefined() ? Value::null() : v;
}

// A static for dynamic code that takes its arguments as one array (a callable value declares
// at most three parameters); anything but an array counts as no arguments.
template <class F>
Value withArguments(F f) {
  return Value(platform::value::makeFunction([f](Value args) {
    const auto array = args.asArray();
    return f(array ? *array : platform::value::Array());
  }));
}

const platform::value::ClassRegistration registration{[] {
  using platform::value::Array;
  platform::value::ClassInfo c;
  c.path = std::u16string(Tool::kClassPath);
  c.statics.emplace(u"createImage", withArguments([](const Array& a) {
                      return Value(Tool::createImage(
                          argument(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                          argument(a, 5).as<UIComponent>(), argument(a, 6)));
                    }));
  c.statics.emplace(u"createGapUI", withArguments([](const Array& a) {
                      return Value(Tool::createGapUI(argument(a, 0).toUint32(), number(a, 1),
                                                     number(a, 2), number(a, 3, 1), number(a, 4),
                                                     number(a, 5), number(a, 6), number(a, 7)));
                    }));
  c.statics.emplace(u"getFiles",
                    withArguments([](const Array& a) { return Tool::getFiles(argument(a, 0)); }));
  c.statics.emplace(u"displayImages", withArguments([](const Array& a) {
                      Tool::displayImages(argument(a, 0).as<UIComponent>(),
                                          argument(a, 1).as<framework::ArrayList>(),
                                          argument(a, 2).toBoolean(), argument(a, 3));
                      return Value::null();
                    }));
  return c;
}};

}  // namespace

}  // namespace orvo::teacher
