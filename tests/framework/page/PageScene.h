#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/component/Page.h"
#include "framework/system/Applications.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"

namespace orvo::framework::page::test {

// A headless stage with a root system component of the stage's size and the page-stack layer
// in it, as the root builds them. The theme is applied for the root's width with 10 pixels per
// millimetre, so a title bar is 80 pixels high; it, the id source and the layer start fresh
// and are put back afterwards.
class PageScene {
 public:
  explicit PageScene(int width = 720, int height = 1280);
  ~PageScene();
  PageScene(const PageScene&) = delete;
  PageScene& operator=(const PageScene&) = delete;

  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
  std::shared_ptr<system::Applications> layer;
};

// A page that records its life: "refresh <title>", "beforeBack <title>" (with whether it was
// still in a stack and already torn down), "destory <title>".
class LoggedPage : public component::Page {
 public:
  LoggedPage(std::u16string title, std::vector<std::string>* log);
  void refresh() override;
  void destory() override;
  bool destroyed = false;
  // The stack and the width the page had when it was last refreshed.
  std::shared_ptr<component::UIComponent> stackAtRefresh;
  double widthAtRefresh = 0;

 private:
  std::vector<std::string>* log_;
};

std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::page::test
