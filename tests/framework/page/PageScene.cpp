/*
 * Sets up and tears down the headless stage that page tests run on, and logs the calls a page
 * receives. The constructor clears the shared theme, drag and id state before it makes a
 * component, then puts the root on the stage and the layer in the root. The destructor destroys
 * the root while the theme is still applied and resets the shared state last.
 */
#include "PageScene.h"

#include "framework/component/DragManager.h"
#include "framework/system/Theme.h"
#include "framework/tools/UidFactory.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::page::test {

using system::Theme;

PageScene::PageScene(int width, int height) : stage(width, height) {
  Theme::reset();
  component::DragManager::reset();
  tools::UidFactory::globa = tools::UidFactory{};
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->refresh();
  Theme::applyStyle(u"metro", width, 96);
  Theme::dpi = 10;
  stage.stage().addChild(root);
  layer = std::make_shared<system::Applications>();
  layer->setWidth(width);
  layer->setHeight(height);
  layer->refresh();
  root->addChild(layer);
}

PageScene::~PageScene() {
  root->destory();
  layer.reset();
  stage.stage().removeChild(root.get());
  root.reset();
  component::DragManager::reset();
  Theme::reset();
}

LoggedPage::LoggedPage(std::u16string title, std::vector<std::string>* log) : log_(log) {
  setTitle(std::move(title));
  setPageTop(Value::null());
  // The handler captures a bare this, so it may run only while the page object exists.
  setBeforeBack(platform::value::makeFunction([this](Value page) {
    log_->push_back("beforeBack " + utf8(this->title()) + (parent() ? " in stack" : " out") +
                    (destroyed ? " destroyed" : "") +
                    (page.as<LoggedPage>().get() == this ? " self" : ""));
  }));
}

void LoggedPage::refresh() {
  log_->push_back("refresh " + utf8(title()));
  // Both are read before Page::refresh(), so they show what the page had on entry.
  stackAtRefresh = application();
  widthAtRefresh = width();
  Page::refresh();
}

void LoggedPage::destory() {
  destroyed = true;
  log_->push_back("destory " + utf8(title()));
  Page::destory();
}

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::framework::page::test
