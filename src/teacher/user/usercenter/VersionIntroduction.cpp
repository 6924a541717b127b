/*
 * Fills a scrolling group with a slogan, a tile for the app and one label for each pair in
 * kFeatures. All of it is built on the first refresh, after the base refresh and from the display
 * width read then; later refreshes only run the base. Name and version come from the published
 * main object at that moment and are not read again.
 */
#include "teacher/user/usercenter/VersionIntroduction.h"

#include "framework/component/Label.h"
#include "framework/system/IMain.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher::user::usercenter {

using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// Subject and sentence of each feature, in order.
constexpr std::pair<const char16_t*, const char16_t*> kFeatures[] = {
    {u"课程表", u"一周课程一目了然，上课时间不再错过。"},
    {u"学员管理", u"学员资料随时查阅，家长联系方式一点即得。"},
    {u"快速上课", u"打开当天的课程，一点就能开始上课。"},
    {u"表现录入", u"五项评分加上评语，课堂表现当场记下。"},
    {u"课后作业", u"布置、提交与批阅连成一线，练习有据可查。"},
    {u"学情分析", u"成长数据持续积累，每个孩子的变化清晰可见。"},
};

}  // namespace

VersionIntroduction::VersionIntroduction() {
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
  setTop(20 * Theme::ratio);
  setVerticalScrollEnabled(true);
}

VersionIntroduction::~VersionIntroduction() = default;

std::u16string VersionIntroduction::classPath() const { return std::u16string(kClassPath); }

void VersionIntroduction::refresh() {
  VGroup::refresh();
  // The app label marks the content as built; without this test every refresh would append the
  // slogan, tile and features again.
  if (app_) return;
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  const auto bold = Value(Record::make({{u"bold", Value(true)},
                                        {u"fontSize", Value(Theme::fontSize_big)},
                                        {u"horizontalAlign", Value(u"center")}}));
  addChild(Tool::createLabel(Value(kSlogan), w, 80 * r, 0, 0, bold, nullptr));

  auto tile = std::make_shared<UIComponent>();
  tile->setWidth(w);
  tile->setHeight(180 * r);
  tile->setBackgroundAlpha(0);
  // The picture is centred in the tile's height: (180 - 128) / 2 = 26. It ends at 120 + 128 = 248,
  // so the label beginning at 270 keeps a gap of 22, and its width of w - 290 leaves 20 free on
  // the right.
  Tool::createImage2(Value(kAppPicture), 128 * r, 128 * r, 120 * r, 26 * r,
                     Value(Record::make({{u"cornerRadius", Value(24 * r)}})), tile);
  // No main object may be published; name and version are then empty and the label shows only
  // "版本：" on its second line.
  const auto* main = framework::system::IMain::published();
  const std::u16string name = main ? main->appName() : u"";
  const std::u16string version = main ? main->appVersion() : u"";
  app_ =
      Tool::createLabel(Value(name + u"\n版本：" + version), w - 290 * r, 128 * r, 270 * r, 26 * r,
                        Value(Record::make({{u"bold", Value(true)},
                                            {u"multiline", Value(true)},
                                            {u"fontSize", Value(Theme::fontSize_big)}})),
                        tile);
  tile->refresh();
  addChild(tile);
  addChild(Tool::createGapUI(0xFFFFFF, w, 20 * r));

  // Heading and sentence share one HTML label, so they wrap and scroll as a unit. The texts are
  // constants from kFeatures and go in unescaped; text from elsewhere would need escaping first.
  for (const auto& [subject, sentence] : kFeatures) {
    auto feature = Tool::createLabel(
        Value(u"<font size='" + Value(Theme::fontSize).toString() + u"'><b>【" +
              std::u16string(subject) + u"】</b></font><br/>" + sentence + u"<br/><br/>"),
        w, 100 * r, 0, 0,
        Value(Record::make({{u"isHtmlText", Value(true)},
                            {u"multiline", Value(true)},
                            {u"wordWrap", Value(true)},
                            {u"leftMargin", Value(30 * r)},
                            {u"rightMargin", Value(30 * r)},
                            {u"verticalAlign", Value(u"top")}})),
        nullptr);
    // The height of 100 is only a start value. How many lines a sentence takes depends on the
    // width, so the label is measured at width w and then given the height its text needs, whether
    // that is 80 or 160.
    feature->sizeChange(w, feature->textHeight());
    addChild(feature);
  }
}

namespace {

// Makes the panel creatable by its class path, with VGroup named as its base.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(VersionIntroduction::kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  c.factory = [] { return std::make_shared<VersionIntroduction>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
