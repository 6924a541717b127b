#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::system {

class Application;

// The page-stack layer: the bottom layer of the root system component, as large as the root,
// with the default white background. Its children are the page stacks in the order they were
// added, the last one on top; at most one of them is visible at a time. Only Application and
// the root use it: screens go through the statics of Application.
//
// One layer exists at a time. It is reached as current() from its construction until it is
// destroyed; the root makes it, sizes it, refreshes it and adds it as its first child.
class Applications : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.Applications";

  // Becomes current(). A second layer while one exists fails with the illegal-operation
  // error "不能重复初始化Applications" and leaves the first in place.
  Applications();
  ~Applications() override;
  Applications(const Applications&) = delete;
  Applications& operator=(const Applications&) = delete;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The one layer; null before it is made and after it is gone.
  static Applications* current();

  // The visible stack: the children searched from the top down, the first visible one; null
  // when none is visible.
  std::shared_ptr<Application> currentApp() const;
  // Adds the stack on top. A visible stack first hides every visible stack of the layer, so
  // that it is the only one shown.
  void add(const std::shared_ptr<Application>& app);
  // Hides every visible stack, then makes `app` visible; the order of the stacks stays.
  void show(Application& app);
  // Takes the stack out of the layer, nothing else (no other stack is shown). Nothing when
  // it is not a stack of this layer.
  void close(const Application& app);

  // Takes the size of the component that holds the layer (the root) when it has a size,
  // draws the background and gives every stack the layer's size.
  void refresh() override;
  // The base size change; when the size changed, every stack gets the layer's size.
  // Answers whether it changed.
  bool sizeChange(double w, double h) override;

 private:
  void sizeStacks();
};

}  // namespace orvo::framework::system
