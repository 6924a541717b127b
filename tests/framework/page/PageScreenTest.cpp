#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "PageScene.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/Record.h"

namespace orvo::framework::page::test {
namespace {

using component::Form;
using component::FormItem;
using component::Label;
using component::Page;
using component::TextInput;
using platform::value::Value;
using system::Theme;

std::shared_ptr<FormItem> textRow(std::u16string key, std::u16string label) {
  auto row = std::make_shared<FormItem>();
  row->setValueField(std::move(key));
  row->setLabel(std::move(label));
  row->setComponent(Value(std::make_shared<TextInput>()));
  row->refresh();
  return row;
}

// A data-entry screen drawn as a whole: title bar with a right text, a form of three rows
// filled from a record and a full-width bottom button. TAVELO_KEEP_SHOTS=<folder> keeps the
// picture for a look.
TEST(PageScreen, TitleBarFormAndBottomBarAreDrawnWhereTheyAreLaidOut) {
  PageScene scene(720, 1280);
  auto form = std::make_shared<Form>();
  form->setGap(10);
  for (auto [key, label] :
       {std::pair{u"name", u"姓名"}, {u"phone", u"联系电话"}, {u"school", u"学校"}})
    form->addChild(textRow(key, label));
  auto submit = std::make_shared<Label>();
  submit->sizeChange(720, 100);
  submit->setBackground(true);
  submit->setBackgroundColor(Theme::systemColor);
  submit->setFontColor(0xFFFFFF);
  submit->setHorizontalAlign(u"center");
  submit->setValue(Value(u"提交"));
  auto bar = std::make_shared<component::PageTop>();
  bar->setRightTextField(u"保存");
  auto page = std::make_shared<Page>();
  page->setTitle(u"学员信息");
  page->setPageTop(Value(bar));
  page->setPageMiddle(Value(form));
  page->setPageBottom(Value(submit));
  system::Application::open(page);
  form->setValue(Value(platform::value::Record::make(
      {{u"name", u"小红"}, {u"phone", u"13800000000"}, {u"school", u"实验小学"}})));

  auto rgb = [&](int x, int y) { return scene.stage.getPixel(x, y) & 0xFFFFFF; };
  // Bar: system colour over the top 80 pixels, clear of its texts.
  EXPECT_EQ(rgb(150, 10), Theme::systemColor);
  EXPECT_EQ(rgb(600, 70), Theme::systemColor);
  // The form starts 70 pixels below the bar; its rows are white and 115 high, 10 apart,
  // on the page's grey.
  EXPECT_EQ(rgb(360, 80 + 35), 0xF0F0F0u);
  EXPECT_EQ(rgb(700, 80 + 70 + 20), 0xFFFFFFu);
  EXPECT_EQ(rgb(700, 80 + 70 + 115 + 5), 0xF0F0F0u);
  EXPECT_EQ(rgb(700, 80 + 70 + 125 + 20), 0xFFFFFFu);
  // The bottom button on the bottom edge.
  EXPECT_EQ(rgb(20, 1280 - 50), Theme::systemColor);
  EXPECT_EQ(rgb(20, 1280 - 101), 0xF0F0F0u);

  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS")) {
    EXPECT_TRUE(scene.stage.writePng(std::string(keep) + "/page-with-form.png"));
  }
}

}  // namespace
}  // namespace orvo::framework::page::test
