#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Main.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Application.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher {
namespace {

namespace fs = std::filesystem;
using framework::component::UIComponent;
using framework::system::PopUp;
using framework::system::Theme;
using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::Value;

// A plain component standing in for a widget; the properties it is given land in its dynamic
// keys.
class Widget : public UIComponent {
 public:
  explicit Widget(std::u16string path) : path_(std::move(path)) {}
  std::u16string classPath() const override { return path_; }

 private:
  std::u16string path_;
};

class Registered {
 public:
  explicit Registered(std::u16string_view path)
      : path_(path), previous_(ClassRegistry::global().find(path)) {
    ClassInfo c;
    c.path = path_;
    c.basePath = std::u16string(UIComponent::kClassPath);
    // The factory captures this object, so it may only run while the object lives; the destructor
    // takes it out of the registry in time.
    c.factory = [this] {
      last = std::make_shared<Widget>(path_);
      return last;
    };
    ClassRegistry::global().add(std::move(c));
  }
  ~Registered() {
    if (previous_)
      ClassRegistry::global().add(*previous_);
    else
      ClassRegistry::global().remove(path_);
  }
  // The widget made most recently, or null until the factory has run, which shows whether a
  // builder asked for one.
  std::shared_ptr<Widget> last;

 private:
  std::u16string path_;
  std::shared_ptr<const ClassInfo> previous_;
};

// Takes a class out of the registry for the test's life.
class Absent {
 public:
  // The entry is looked up before it is removed, since afterwards there would be nothing to put
  // back. A path that was not registered leaves previous_ null, and the destructor then does
  // nothing.
  explicit Absent(std::u16string_view path)
      : path_(path), previous_(ClassRegistry::global().find(path)) {
    ClassRegistry::global().remove(path_);
  }
  ~Absent() {
    if (previous_) ClassRegistry::global().add(*previous_);
  }

 private:
  std::u16string path_;
  std::shared_ptr<const ClassInfo> previous_;
};

class ToolWidgetsByPath : public ::testing::Test {
 protected:
  // The data folder and the theme are set before Main is created, so its start-up already uses
  // them. addedToStage() is called by hand once Main is on the stage.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-tool-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    platform::storage::AppStorage::setDataFolder(root_);
    Theme::reset();
    main = std::make_shared<Main>();
    stage.stage().addChild(main);
    main->addedToStage();
  }
  // Pop-ups and pages are closed while Main still exists. Main is then released before the data
  // folder setting is restored and the files are deleted. The error code keeps a failed deletion
  // from throwing during teardown.
  void TearDown() override {
    PopUp::close();
    framework::system::Application::closeAll();
    stage.stage().removeChild(main.get());
    main.reset();
    Theme::reset();
    platform::storage::AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<Main> main;
  fs::path root_;
};

TEST_F(ToolWidgetsByPath, TheDatePickerOpensAcrossTheBottomWithAllThreeWheels) {
  Registered picker(Tool::kDateChoserPath);  // a stand-in that keeps what it is given
  const Value change(platform::value::makeFunction([] {}));
  const Value latest(platform::value::Record::make());
  Tool::createDateChoser(Value::null(), change, latest, 2);
  ASSERT_TRUE(picker.last);
  EXPECT_EQ(PopUp::currentPop(), picker.last);
  EXPECT_DOUBLE_EQ(picker.last->width(), 720);
  EXPECT_DOUBLE_EQ(picker.last->height(), 7 * Theme::componentHeight);
  // The picker's top is the stage height less its own height, so its lower edge meets the bottom
  // of the stage.
  EXPECT_DOUBLE_EQ(picker.last->y(), 1280 - 7 * Theme::componentHeight);
  EXPECT_DOUBLE_EQ(picker.last->x(), 0);
  EXPECT_EQ(picker.last->getProperty(u"level").toNumber(), 3) << "level 2 still shows the day";
  EXPECT_TRUE(picker.last->getProperty(u"maximumDate").strictEquals(latest));
  EXPECT_TRUE(picker.last->getProperty(u"defaultDate").isUndefined())
      << "a null default leaves the picker's own";
  EXPECT_TRUE(picker.last->change().strictEquals(change));
}

TEST_F(ToolWidgetsByPath, ATileWithoutASizeKeepsItsOwnAndSitsOnWholePixels) {
  Registered icon(Tool::kIconPath);
  // A size of 0 by 0 leaves the widget's default width alone. Fractions of the position are
  // dropped, so 10.7 becomes 10 and not 11.
  auto tile = Tool::createIcon(Value::null(), Value(u"课程"), 0, 0, 10.7, 20.2);
  ASSERT_TRUE(tile);
  EXPECT_DOUBLE_EQ(tile->x(), 10);
  EXPECT_DOUBLE_EQ(tile->y(), 20);
  EXPECT_DOUBLE_EQ(tile->width(), UIComponent::kDefaultWidth);
  EXPECT_DOUBLE_EQ(tile->backgroundAlpha(), 0);
  EXPECT_FALSE(tile->border());
  EXPECT_FALSE(tile->mouseOverrideEffect());
  EXPECT_EQ(tile->parent(), nullptr);
}

TEST_F(ToolWidgetsByPath, TheRealWidgetsTakeTheirSettings) {
  // The box is ticked although it is disabled and dimmed, so it displays a state and does not take
  // input.
  auto box = Tool::createCheckBox(Value(u"已签到"), 30, 0x333333, 20, 4);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->enabled());
  EXPECT_DOUBLE_EQ(box->alpha(), 0.7);
  EXPECT_TRUE(box->getValue().toBoolean());
  EXPECT_LT(box->width(), 210) << "shrunk to its caption";
  EXPECT_EQ(box->getProperty(u"label").toString(), u"已签到");

  auto stars = Tool::createStars2(200, 30, 5, 6, 10, 60, 0xF8CA3E, 1, 0xF8CA3E);
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->getProperty(u"percent").toNumber(), 60);
  EXPECT_EQ(stars->backgroundColor(), 0xF8CA3Eu);
  EXPECT_DOUBLE_EQ(stars->x(), 5);

  auto view = Tool::createRTEditor(720, 300, Value::null(), false, true, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_DOUBLE_EQ(view->height(), 300);
  EXPECT_EQ(view->backgroundColor(), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(view->backgroundAlpha(), 1);

  Tool::createDateChoser(Value::null(), Value::null(), Value::null(), 2);
  // The builder returns nothing, so the picker is fetched as the current pop-up.
  auto picker = PopUp::currentPop();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->classPath(), Tool::kDateChoserPath);
  const std::u16string picked = picker->getProperty(u"selectedDate").toString();
  // back() is undefined on an empty string, so the test must stop here if no date was picked.
  ASSERT_FALSE(picked.empty());
  EXPECT_EQ(picked.back(), u'日') << "level 2 still picks the day";
}

TEST_F(ToolWidgetsByPath, WithoutTheWidgetClassesTheBuildersTraceAndMakeNothing) {
  // The five classes stay out of the registry until the test ends. The trace capture is created
  // before the builders run so that it receives their messages.
  Absent icon(Tool::kIconPath), box(Tool::kCheckBoxPath), stars(Tool::kStarsPath),
      view(Tool::kRTEditorViewerPath), picker(Tool::kDateChoserPath);
  platform::debug::TraceCapture trace;
  EXPECT_FALSE(Tool::createIcon(Value::null(), Value(u""), 0, 0, 0, 0));
  EXPECT_FALSE(Tool::createCheckBox(Value(u"x"), 30, 0, 20, 0));
  EXPECT_FALSE(Tool::createStars2(150, 30, 0, 0, 15, 60, 0xF8CA3E, 1, 0xF8CA3E));
  EXPECT_FALSE(Tool::createRTEditor(720, 300));
  Tool::createDateChoser(Value::null(), Value::null());
  // The date picker's builder has no result to check, so the absence of a pop-up shows that it
  // made nothing.
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  // Each of the five builders has to name its own missing path, so one general message would not
  // be enough.
  for (std::u16string_view path : {Tool::kIconPath, Tool::kCheckBoxPath, Tool::kStarsPath,
                                   Tool::kRTEditorViewerPath, Tool::kDateChoserPath})
    EXPECT_TRUE(trace.contains(std::u16string(u"Tool: no widget ") + std::u16string(path)));
}

}  // namespace
}  // namespace orvo::teacher
