#include "framework/component/UIProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::component::UIProperties;
using orvo::framework::system::Theme;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::toUtf8;
using orvo::platform::value::Value;
using List = UIProperties::List;
using RecordPtr = std::shared_ptr<Record>;

namespace {

std::vector<RecordPtr> rowsOf(const List& list) {
  std::vector<RecordPtr> rows;
  for (int32_t i = 0; i < list->length(); ++i) rows.push_back(list->getItemAt(i).asRecord());
  return rows;
}

RecordPtr argsOf(const RecordPtr& row) { return row->get(u"args").asRecord(); }

std::string text(const Value& v) { return toUtf8(v.toString()); }

std::string field(const RecordPtr& row) { return text(argsOf(row)->get(u"valueField")); }

// The items of a drop-down's options: a list of the shared font list ("fonts") or the
// options' "caption=value" pairs.
std::string optionsOf(const Value& dataProvider) {
  if (dataProvider.identity() == Value(Theme::fontList()).identity()) return "fonts";
  std::shared_ptr<Array> items = dataProvider.asArray();
  if (auto list = dataProvider.as<ArrayList>()) items = list->source();
  if (!items) return "?";
  std::string s;
  for (const Value& o : items->items) {
    if (!s.empty()) s += ",";
    s += text(o.get(u"label")) + "=" + text(o.get(u"value"));
  }
  return s;
}

// One line per descriptor: caption, edited property and editor with the settings that set it
// apart from its kind's standard ones.
std::string summary(const RecordPtr& row) {
  const RecordPtr a = argsOf(row);
  const std::string kind = text(row->get(u"classPath"));
  std::string editor;
  if (!row->has(u"classPath")) {
    editor = "bare";
  } else if (kind == "NumericStepper") {
    editor = "stepper";
    if (a->has(u"minimum")) editor += " min" + text(a->get(u"minimum"));
    editor += " max" + text(a->get(u"maximum"));
    if (a->has(u"stepSize")) editor += " step" + text(a->get(u"stepSize"));
    if (a->has(u"dropListEnabled")) editor += " droplist=" + text(a->get(u"dropListEnabled"));
  } else if (kind == "TextInput" || kind == "JSONTextInput") {
    editor = kind == "TextInput" ? "text" : "json";
    if (a->get(u"border").toBoolean()) editor += " border";
    if (a->has(u"oftenValidateAbled")) editor += " live=" + text(a->get(u"oftenValidateAbled"));
  } else if (kind == "ComboBox") {
    editor = "combo";
    if (a->has(u"allowNull")) editor += " null=" + text(a->get(u"allowNull"));
    editor += " " + optionsOf(a->get(u"dataProvider"));
  } else if (kind == "Switch") {
    editor = "switch";
  } else if (kind == "ColorPicker") {
    editor = "colour";
  } else {
    editor = kind;
  }
  return (row->has(u"label") ? text(row->get(u"label")) : "-") + "|" + field(row) + "|" + editor;
}

std::vector<std::string> summaries(const List& list) {
  std::vector<std::string> s;
  for (const RecordPtr& row : rowsOf(list)) s.push_back(summary(row));
  return s;
}

// The standard settings of each editor kind, and the keys a row of that kind may add.
void expectStandardSettings(const RecordPtr& row) {
  SCOPED_TRACE(summary(row));
  for (const auto& [key, v] : row->entries()) {
    static const std::set<std::u16string> known = {u"label", u"classPath", u"args",
                                                   u"propertiesGroup"};
    EXPECT_TRUE(known.count(key)) << toUtf8(key);
  }
  const RecordPtr a = argsOf(row);
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->get(u"valueField").isString());
  std::map<std::u16string, Value> standard;
  std::set<std::u16string> extra;
  const std::string kind = text(row->get(u"classPath"));
  const Value box = 0x626262, fnt = 0xE1E1E1, size = 13;
  if (!row->has(u"classPath")) {
    EXPECT_FALSE(row->has(u"label"));
  } else if (kind == "NumericStepper") {
    standard = {
        {u"width", 300}, {u"backgroundColor", box}, {u"fontColor", fnt}, {u"fontSize", size}};
    extra = {u"minimum", u"maximum", u"stepSize", u"dropListEnabled"};
    EXPECT_TRUE(a->has(u"maximum"));
  } else if (kind == "Switch") {
    standard = {{u"width", 150}, {u"fontSize", size}, {u"fontColor", fnt}};
  } else if (kind == "TextInput" || kind == "JSONTextInput") {
    standard = {
        {u"width", 300}, {u"backgroundColor", box}, {u"fontColor", fnt}, {u"fontSize", size}};
    extra = {u"border", u"oftenValidateAbled"};
    EXPECT_TRUE(a->has(u"border"));
  } else if (kind == "ComboBox") {
    standard = {{u"width", 300},
                {u"backgroundColor", box},
                {u"fontColor", fnt},
                {u"itemFontColor", 0},
                {u"fontSize", size}};
    extra = {u"dataProvider", u"allowNull"};
    EXPECT_TRUE(a->has(u"dataProvider"));
  } else if (kind == "ColorPicker") {
    standard = {{u"width", 60}};
  } else if (kind == "orvo.framework.design.ValueFieldsComboBox") {
    standard = {{u"width", 300},
                {u"backgroundColor", box},
                {u"fontColor", fnt},
                {u"itemFontColor", 0},
                {u"fontSize", size},
                {u"allowNull", true},
                {u"nullItemLabel", u""},
                {u"itemLabelField", u"chineseName"},
                {u"itemValueField", u"name"}};
  } else if (kind == "Scan") {
    // The picture path of icon tiles: browsed only, drawn dark on the dark box.
    standard = {{u"buttonLabels", u"浏览"}, {u"width", 220},   {u"backgroundColor", box},
                {u"border", false},         {u"fontColor", 0}, {u"fontSize", size}};
  } else {
    ADD_FAILURE() << "unknown editor " << kind;
  }
  for (const auto& [key, v] : standard)
    EXPECT_TRUE(a->get(key).strictEquals(v)) << toUtf8(key) << " = " << text(a->get(key));
  for (const auto& [key, v] : a->entries()) {
    if (key == u"valueField") continue;
    EXPECT_TRUE(standard.count(key) || extra.count(key)) << "unexpected " << toUtf8(key);
  }
}

// A builder with its parameters, their defaults and its rows with every flag on.
struct Builder {
  const char* name;
  std::vector<std::u16string> params;
  std::vector<bool> defaults;
  std::function<List(const std::vector<bool>&)> build;
  std::function<List()> buildWithDefaults;
  // The group of every row; "" when the rows carry their own.
  std::u16string group;
  std::vector<std::string> allRows;
  // Parameters that switch rows other than the one named like them.
  std::map<std::u16string, std::vector<std::string>> switches = {};
  // Parameters whose rows depend on other flags too (tested apart).
  std::set<std::u16string> interlocked = {};
};

template <size_t... I, class F>
List callWith(F f, const std::vector<bool>& flags, std::index_sequence<I...>) {
  return f(flags.at(I)...);
}

template <size_t N, class F>
std::function<List(const std::vector<bool>&)> positional(F f) {
  return [f](const std::vector<bool>& flags) {
    return callWith(f, flags, std::make_index_sequence<N>{});
  };
}

const std::vector<Builder>& builders() {
  static const std::vector<Builder> all = {
      {"basic",
       {u"x",
        u"y",
        u"width",
        u"height",
        u"complex",
        u"value",
        u"valueField",
        u"enabled",
        u"visible",
        u"reg",
        u"printVisible",
        u"required",
        u"validateTip",
        u"click",
        u"change",
        u"title",
        u"titleColor",
        u"printPageWidth",
        u"printPageHeight",
        u"valueType"},
       {true, true, true, true, true, true, true, true,  true,  true,
        true, true, true, true, true, true, true, false, false, false},
       positional<20>([](auto... f) { return UIProperties::basic(f...); }),
       [] { return UIProperties::basic(); },
       u"基本属性",
       {"X|x|stepper max10000 droplist=false",
        "Y|y|stepper max10000 droplist=false",
        "宽|width|stepper max10000 droplist=false",
        "高|height|stepper max10000 droplist=false",
        "值|value|text border live=false",
        "值类型|valueType|combo 字符串=String,数组=Array,列表=ArrayList,对象=Object",
        "绑定|valueField|orvo.framework.design.ValueFieldsComboBox",
        "标题|title|text",
        "正则|reg|combo null=true 电话=phone,固定电话=tel,手机=mob,邮箱=email,身份证=idCard,"
        "日期=date,整型=integer,数值型=number,QQ=qq",
        "验证提示|validateTip|text",
        "单击|click|text",
        "值改变|change|text",
        "复合组件|complex|switch",
        "可用|enabled|switch",
        "可见|visible|switch",
        "打印可见|printVisible|switch",
        "打印页宽|printPageWidth|stepper max10000 droplist=false",
        "打印页高|printPageHeight|stepper max10000 droplist=false",
        "打印开始|beginPrintEvent|text",
        "打印结束|endPrintEvent|text",
        "必填|required|switch",
        "标题颜色|titleColor|colour"},
       {{u"click", {"click", "beginPrintEvent", "endPrintEvent"}}}},
      {"skin",
       {u"background", u"backgroundColor", u"backgroundAlpha", u"border", u"borderColor",
        u"borderAlpha", u"borderSize", u"cornerRadius", u"mouseOverColor", u"mouseOverAlpha"},
       std::vector<bool>(10, true),
       positional<10>([](auto... f) { return UIProperties::skin(f...); }),
       [] { return UIProperties::skin(); },
       u"外观",
       {"背景|background|switch", "边框|border|switch",
        "边框透明度|borderAlpha|stepper min0 max1 step0.1", "边框厚度|borderSize|stepper max50",
        "边框圆角|cornerRadius|stepper max50",
        "背景透明度|backgroundAlpha|stepper min0 max1 step0.1", "背景色|backgroundColor|colour",
        "边框色|borderColor|colour", "经过颜色|mouseOverColor|colour",
        "经过透明度|mouseOverAlpha|stepper min0 max1 step0.1"}},
      {"text",
       {u"fontFamily",
        u"fontSize",
        u"fontColor",
        u"fontAlpha",
        u"editable",
        u"horizontalAlign",
        u"multiline",
        u"wordWrap",
        u"bold",
        u"italic",
        u"underline",
        u"leading",
        u"restrict",
        u"leftMargin",
        u"rightMargin",
        u"maxChars",
        u"selectable",
        u"oftenValidateAbled",
        u"isHtmlText",
        u"verticalAlign",
        u"displayAsPassword",
        u"mouseOverFontColor",
        u"mouseOverFontAlpha",
        u"decimalDigits"},
       std::vector<bool>(24, true),
       positional<24>([](auto... f) { return UIProperties::text(f...); }),
       [] { return UIProperties::text(); },
       u"文本",
       {"字体|fontFamily|combo fonts",
        "字号|fontSize|stepper min8 max130",
        "字体透明度|fontAlpha|stepper min0 max1 step0.1",
        "水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right",
        "垂直对齐|verticalAlign|combo 居上=top,居中=center,居下=bottom",
        "字体颜色|fontColor|colour",
        "多行|multiline|switch",
        "自动换行|wordWrap|switch",
        "粗体|bold|switch",
        "斜体|italic|switch",
        "编辑|editable|switch",
        "下划线|underline|switch",
        "行间距|leading|stepper max100",
        "左边距|leftMargin|stepper max50",
        "右边距|rightMargin|stepper max50",
        "限制字符集|restrict|text",
        "最大字符数|maxChars|stepper max10000 droplist=false",
        "实时验证|oftenValidateAbled|switch",
        "是否可选|selectable|switch",
        "html文本|isHtmlText|switch",
        "密码形式|displayAsPassword|switch",
        "经过字体色|mouseOverFontColor|colour",
        "经过透明度|mouseOverFontAlpha|stepper min0 max1 step0.1",
        "小数位数|decimalDigits|stepper min0 max10 step1"}},
      {"layOut",
       {u"top", u"bottom", u"left", u"right", u"verticalAlign", u"horizontalAlign", u"gap",
        u"orientation", u"gridVGap", u"gridHGap", u"gridWidth", u"gridHeight", u"gridVerticalAlign",
        u"gridHorizontalAlign", u"fillMode"},
       {true, true, true, true, false, false, false, false, false, false, false, false, false,
        false, false},
       positional<15>([](auto... f) { return UIProperties::layOut(f...); }),
       [] { return UIProperties::layOut(); },
       u"布局",
       {"上边距|top|stepper max300", "下边距|bottom|stepper max300", "左边距|left|stepper max300",
        "右边距|right|stepper max300",
        "垂直对齐|verticalAlign|combo 居上=top,居中=center,居下=bottom",
        "水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right",
        "间距|gap|stepper max200", "布局|orientation|combo 水平=horizontal,垂直=vertical",
        "垂直间距|gridVGap|stepper max200", "水平间距|gridHGap|stepper max200",
        "单元格宽|gridWidth|stepper max400", "单元格高|gridHeight|stepper max400",
        "单元格垂直对齐|gridVerticalAlign|combo 靠上=top,居中=center,靠下=bottom",
        "单元格水平对齐|gridHorizontalAlign|combo 靠左=left,居中=center,靠右=right",
        "填充模式|fillMode|combo 适应边界=adapt,适应边界(不放大)=adapt_noZoom,适应(裁剪)=clip,"
        "缩放=scale,原图=noScale"}},
      {"verticalContainer",
       {u"verticalLineScrollSize", u"verticalPageScrollSize", u"verticalScrollPolicy",
        u"verticalScrollPosition", u"verticalAcceleration", u"allowVerticalOffRoll"},
       std::vector<bool>(6, true),
       positional<6>([](auto... f) { return UIProperties::verticalContainer(f...); }),
       [] { return UIProperties::verticalContainer(); },
       u"垂直滚动条",
       {"箭头滚动量|verticalLineScrollSize|stepper max1000 droplist=false",
        "滑道滚动量|verticalPageScrollSize|stepper max20000 droplist=false",
        "滚动条样式|verticalScrollPolicy|combo 自动=auto,始终显示=on,始终不显示=off",
        "当前位置|verticalScrollPosition|stepper max20000 droplist=false",
        "滑动加速度|verticalAcceleration|stepper max10 step0.1",
        "允许滚动|allowVerticalOffRoll|switch"}},
      {"horizontalContainer",
       {u"horizontalLineScrollSize", u"horizontalPageScrollSize", u"horizontalScrollPolicy",
        u"horizontalScrollPosition", u"horizontalAcceleration", u"allowHorizontalOffRoll"},
       std::vector<bool>(6, true),
       positional<6>([](auto... f) { return UIProperties::horizontalContainer(f...); }),
       [] { return UIProperties::horizontalContainer(); },
       u"水平滚动条",
       {"箭头滚动量|horizontalLineScrollSize|stepper max1000 droplist=false",
        "滑道滚动量|horizontalPageScrollSize|stepper max20000 droplist=false",
        "滚动条样式|horizontalScrollPolicy|combo 自动=auto,始终显示=on,始终不显示=off",
        "当前位置|horizontalScrollPosition|stepper max20000 droplist=false",
        "滑动加速度|horizontalAcceleration|stepper max10 step0.1",
        "允许滚动|allowHorizontalOffRoll|switch"}},
      {"icon",
       {u"icon", u"autoSelectMode", u"direction", u"selected", u"iconFillMode", u"checkColor",
        u"needCheck", u"selectedColor", u"selectedAlpha", u"selectedFontColor",
        u"iconVerticalAlign", u"iconHorizontalAlign", u"selectedChange", u"targetColor",
        u"mouseOverTargetColor", u"selectedTargetColor", u"selectedBorderColor",
        u"selectedBorderAlpha"},
       {true, true, true, true, true, true, true, true, true, true, true, true, true, true, false,
        false, true, true},
       positional<18>([](auto... f) { return UIProperties::icon(f...); }),
       [] { return UIProperties::icon(); },
       u"图标属性",
       {"图标路径|icon|Scan",
        "选择模式|autoSelectMode|combo 不进行自动选择=none, 水平拖拽选择=horizontal,"
        "垂直拖拽选择=vertical",
        "方向|direction|combo 右边=right,底部=bottom,没有文本=none",
        "填充模式|iconFillMode|combo 适应边界=adapt,适应边界且不放大=adapt_noZoom,"
        "修剪边缘填充=clip,缩放填充=scale,原图大小填充=noScale",
        "需要对号|needCheck|switch", "是否选中|selected|switch", "对号颜色|checkColor|colour",
        "选中背景色|selectedColor|colour", "选中透明度|selectedAlpha|stepper max1 step0.1",
        "选中边框色|selectedBorderColor|colour",
        "选中边框透明|selectedBorderAlpha|stepper max1 step0.1",
        "选中字体色|selectedFontColor|colour",
        "垂直对齐|iconVerticalAlign|combo 顶对齐=top,中间对齐=center,底对齐=bottom",
        "水平对齐|iconHorizontalAlign|combo 左对齐=left,中间对齐=center,右对齐=right",
        "状态改变|selectedChange|text", "图标颜色|targetColor|colour",
        "经过图标颜色|mouseOverTargetColor|colour", "选中图标颜色|selectedTargetColor|colour"}},
      {"checkBoxAndRadioButton",
       {u"labelDirection", u"label", u"chineseMode", u"allowNull"},
       {true, true, false, false},
       positional<4>([](auto... f) { return UIProperties::checkBoxAndRadioButton(f...); }),
       [] { return UIProperties::checkBoxAndRadioButton(); },
       u"",
       {"标签方位|labelDirection|combo 靠左=left,靠右=right", "文本|label|text",
        "中文模式|chineseMode|switch", "允许空|allowNull|switch"}},
      {"dataProviderProperties",
       {u"dataProvider", u"itemValueField", u"itemLabelField", u"itemIconField", u"itemNumber",
        u"defaultSelectedIndex", u"defaultText", u"itemRenderer", u"allowNull", u"loadFunction",
        u"loadChildren"},
       {true, true, true, true, true, true, true, false, false, false, false},
       positional<11>([](auto... f) { return UIProperties::dataProviderProperties(f...); }),
       [] { return UIProperties::dataProviderProperties(); },
       u"数据源",
       {"数据源|dataProvider|json", "加载方法|loadFunction|text", "值属性名|itemValueField|text",
        "文本属性名|itemLabelField|text", "图标|itemIconField|text",
        "选项个数|itemNumber|stepper max100",
        "默认项位置|defaultSelectedIndex|stepper min-1 max500", "默认文本|defaultText|text",
        "允许空选|allowNull|switch", "-|itemRenderer|bare"},
       {},
       {u"loadFunction", u"loadChildren"}},
      {"selectedNum",
       {u"minSelected", u"maxSelected"},
       {true, true},
       positional<2>([](auto... f) { return UIProperties::selectedNum(f...); }),
       [] { return UIProperties::selectedNum(); },
       u"选中个数",
       {"最小个数|minSelected|stepper max50", "最大个数|maxSelected|stepper max200"}},
      {"scan",
       {u"labelWidth", u"buttonClick", u"buttonLabels", u"buttonGap", u"buttonWidth", u"labelName",
        u"gap", u"editable"},
       std::vector<bool>(8, true),
       positional<8>([](auto... f) { return UIProperties::scan(f...); }),
       [] { return UIProperties::scan(); },
       u"浏览属性",
       {"标签宽|labelWidth|stepper max10000 droplist=false", "标签值|labelName|text",
        "按钮标签|buttonLabels|text live=false", "点击方法|buttonClick|text",
        "按钮间隔|buttonGap|stepper max20", "按钮宽|buttonWidth|stepper max10000 droplist=false",
        "输入框间隔|gap|stepper max20", "编辑|editable|switch"}},
      {"media",
       {u"volume", u"muted", u"loop", u"autoPlay", u"bufferTime"},
       std::vector<bool>(5, true),
       positional<5>([](auto... f) { return UIProperties::media(f...); }),
       [] { return UIProperties::media(); },
       u"媒体属性",
       {"音量|volume|stepper min0 max1 step0.1", "静音|muted|switch", "循环播放|loop|switch",
        "自动播放|autoPlay|switch", "缓冲时间(秒)|bufferTime|stepper min1 max60 step1"}},
  };
  return all;
}

// The rows of `all` whose properties are not in `off`.
std::vector<std::string> without(const std::vector<std::string>& all,
                                 const std::set<std::string>& off) {
  std::vector<std::string> kept;
  for (const std::string& row : all) {
    const size_t a = row.find('|') + 1;
    if (!off.count(row.substr(a, row.find('|', a) - a))) kept.push_back(row);
  }
  return kept;
}

// The properties a parameter switches.
std::vector<std::string> switchedBy(const Builder& b, const std::u16string& param) {
  auto it = b.switches.find(param);
  if (it != b.switches.end()) return it->second;
  return {toUtf8(param)};
}

TEST(UIProperties, EveryBuilderWithEveryFlagOnGivesItsRowsInOrderWithTheirEditors) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    const List list = b.build(std::vector<bool>(b.params.size(), true));
    EXPECT_EQ(summaries(list), b.allRows);
    for (const RecordPtr& row : rowsOf(list)) expectStandardSettings(row);
  }
}

TEST(UIProperties, EachFlagSwitchesItsOwnRowsOnly) {
  for (const Builder& b : builders()) {
    for (size_t i = 0; i < b.params.size(); ++i) {
      SCOPED_TRACE(std::string(b.name) + " without " + toUtf8(b.params[i]));
      if (b.interlocked.count(b.params[i])) continue;
      std::vector<bool> flags(b.params.size(), true);
      flags[i] = false;
      const std::vector<std::string> off = switchedBy(b, b.params[i]);
      EXPECT_EQ(summaries(b.build(flags)), without(b.allRows, {off.begin(), off.end()}));
    }
  }
}

TEST(UIProperties, DefaultsLeaveOutTheRowsWhoseFlagsDefaultOff) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    std::set<std::string> off;
    for (size_t i = 0; i < b.params.size(); ++i) {
      if (b.defaults[i]) continue;
      for (const std::string& f : switchedBy(b, b.params[i])) off.insert(f);
    }
    EXPECT_EQ(summaries(b.buildWithDefaults()), without(b.allRows, off));
  }
  EXPECT_EQ(UIProperties::basic()->length(), 19);
  EXPECT_EQ(UIProperties::icon()->length(), 16);
  EXPECT_EQ(UIProperties::layOut()->length(), 4);
  EXPECT_EQ(UIProperties::dataProviderProperties()->length(), 7);
}

TEST(UIProperties, EveryFlagOffGivesAnEmptyList) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.build(std::vector<bool>(b.params.size(), false))->length(), 0);
  }
}

TEST(UIProperties, RowsAreFiledUnderTheirBuildersGroup) {
  for (const Builder& b : builders()) {
    if (b.group.empty()) continue;
    SCOPED_TRACE(b.name);
    for (const RecordPtr& row : rowsOf(b.build(std::vector<bool>(b.params.size(), true))))
      EXPECT_EQ(row->get(u"propertiesGroup").asString(), b.group) << summary(row);
  }
  // Check boxes and radio buttons file each row apart.
  std::vector<std::u16string> groups;
  for (const RecordPtr& row : rowsOf(UIProperties::checkBoxAndRadioButton(true, true, true)))
    groups.push_back(row->get(u"propertiesGroup").asString());
  EXPECT_EQ(groups, (std::vector<std::u16string>{u"外观", u"文本", u"基本属性"}));
  EXPECT_EQ(rowsOf(UIProperties::checkBoxAndRadioButton(false, false, false, true))
                .at(0)
                ->get(u"propertiesGroup")
                .asString(),
            u"基本属性");
}

TEST(UIProperties, FlagsPassedPositionallyPickTheirRows) {
  EXPECT_EQ(
      summaries(UIProperties::layOut(false, false, false, false, false, true, true)),
      (std::vector<std::string>{"水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right",
                                "间距|gap|stepper max200"}));
  const List skin = UIProperties::skin(true, true, true, true, true, true, false);
  std::vector<std::string> fields;
  for (const RecordPtr& row : rowsOf(skin)) fields.push_back(field(row));
  EXPECT_EQ(fields, (std::vector<std::string>{"background", "border", "borderAlpha", "cornerRadius",
                                              "backgroundAlpha", "backgroundColor", "borderColor",
                                              "mouseOverColor", "mouseOverAlpha"}));
  // The browse builder's rows keep their own order whatever the parameters' order.
  fields.clear();
  for (const RecordPtr& row : rowsOf(UIProperties::scan(false))) fields.push_back(field(row));
  EXPECT_EQ(fields, (std::vector<std::string>{"labelName", "buttonLabels", "buttonClick",
                                              "buttonGap", "buttonWidth", "gap", "editable"}));
}

TEST(UIProperties, TheLoadRowEditsLoadFunctionElseLoadChildren) {
  struct {
    bool loadFunction, loadChildren;
    std::vector<std::string> rows;
  } cases[] = {
      {false, false, {}},
      {true, false, {"加载方法|loadFunction|text"}},
      {false, true, {"加载方法|loadChildren|text"}},
      {true, true, {"加载方法|loadFunction|text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loadFunction) + std::to_string(c.loadChildren));
    const List list =
        UIProperties::dataProviderProperties(false, false, false, false, false, false, false, false,
                                             false, c.loadFunction, c.loadChildren);
    EXPECT_EQ(summaries(list), c.rows);
  }
}

TEST(UIProperties, TheItemRendererRowIsBareButGrouped) {
  const List list =
      UIProperties::dataProviderProperties(true, true, true, true, true, true, true, true);
  const RecordPtr last = list->getItemAt(list->length() - 1).asRecord();
  EXPECT_EQ(last->keys(), (std::vector<std::u16string>{u"args", u"propertiesGroup"}));
  EXPECT_EQ(argsOf(last)->keys(), std::vector<std::u16string>{u"valueField"});
  EXPECT_EQ(field(last), "itemRenderer");
  EXPECT_EQ(last->get(u"propertiesGroup").asString(), u"数据源");
}

TEST(UIProperties, ACallersValueDescriptorTakesTheValueRowsPlace) {
  const RecordPtr mine = Record::make({{u"label", u"值"},
                                       {u"classPath", u"ComboBox"},
                                       {u"args", Record::make({{u"valueField", u"value"}})},
                                       {u"propertiesGroup", u"外观"}});
  const std::vector<RecordPtr> rows =
      rowsOf(UIProperties::basic(true, true, true, true, true, Value(mine)));
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[4], mine);  // the very record, not a copy
  EXPECT_EQ(mine->get(u"propertiesGroup").asString(), u"基本属性");
  EXPECT_EQ(mine->get(u"classPath").asString(), u"ComboBox");

  // Without a value row "绑定" follows "高"; a value that is neither flag nor record counts as
  // its truth value.
  for (const Value& value : {Value(false), Value::null(), Value(0)}) {
    const std::vector<RecordPtr> r =
        rowsOf(UIProperties::basic(true, true, true, true, true, value));
    ASSERT_EQ(r.size(), 18u);
    EXPECT_EQ(field(r[4]), "valueField");
  }
  EXPECT_EQ(field(rowsOf(UIProperties::basic(true, true, true, true, true, Value(1)))[4]), "value");
  const std::vector<RecordPtr> typed =
      rowsOf(UIProperties::basic(true, true, true, true, true, false, true, true, true, true, true,
                                 true, true, true, true, true, true, false, false, true));
  EXPECT_EQ(field(typed[4]), "valueType");
}

TEST(UIProperties, EveryCallAnswersNewRecordsButSharesTheFontList) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    const std::vector<bool> on(b.params.size(), true);
    const List first = b.build(on), second = b.build(on);
    EXPECT_NE(first, second);
    EXPECT_NE(first->source(), second->source());
    const std::vector<RecordPtr> a = rowsOf(first), z = rowsOf(second);
    ASSERT_EQ(a.size(), z.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NE(a[i], z[i]);
      EXPECT_NE(argsOf(a[i]), argsOf(z[i]));
      const Value options1 = argsOf(a[i])->get(u"dataProvider");
      const Value options2 = argsOf(z[i])->get(u"dataProvider");
      if (options1.isUndefined()) continue;
      if (field(a[i]) == "fontFamily") {
        EXPECT_EQ(options1.identity(), options2.identity());
        continue;
      }
      EXPECT_NE(options1.identity(), options2.identity()) << summary(a[i]);
      auto items1 = options1.isArray() ? options1.asArray() : options1.as<ArrayList>()->source();
      auto items2 = options2.isArray() ? options2.asArray() : options2.as<ArrayList>()->source();
      for (size_t k = 0; k < items1->size(); ++k)
        EXPECT_NE(items1->at(k).identity(), items2->at(k).identity()) << summary(a[i]);
    }
  }
}

TEST(UIProperties, ChangingAnAnsweredListLeavesTheNextOneAlone) {
  const List first = UIProperties::text();
  argsOf(first->getItemAt(3).asRecord())
      ->get(u"dataProvider")
      .asArray()
      ->at(0)
      .asRecord()
      ->set(u"label", u"changed");
  argsOf(first->getItemAt(0).asRecord())->set(u"width", 1);
  const std::vector<std::string> fresh = summaries(UIProperties::text());
  EXPECT_EQ(fresh[3], "水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right");
  EXPECT_EQ(argsOf(UIProperties::text()->getItemAt(0).asRecord())->get(u"width").toNumber(), 300);
}

TEST(UIProperties, SetPropretiesGroupOverwritesEveryRecordAndSkipsTheRest) {
  const List list =
      UIProperties::skin(true, false, false, true, false, false, false, false, false, false);
  list->addItem(Value(7));
  list->addItem(Value::null());
  UIProperties::setPropretiesGroup(list, u"布局");
  EXPECT_EQ(list->getItemAt(0).get(u"propertiesGroup").asString(), u"布局");
  EXPECT_EQ(list->getItemAt(1).get(u"propertiesGroup").asString(), u"布局");
  UIProperties::setPropretiesGroup(nullptr, u"布局");
}

TEST(UIProperties, TwoRowsMayShareACaptionAndEditDifferentProperties) {
  const RecordPtr ofText = rowsOf(UIProperties::text()).at(13);
  const RecordPtr layout = rowsOf(UIProperties::layOut()).at(2);
  EXPECT_EQ(ofText->get(u"label").asString(), u"左边距");
  EXPECT_EQ(layout->get(u"label").asString(), u"左边距");
  EXPECT_EQ(field(ofText), "leftMargin");
  EXPECT_EQ(ofText->get(u"propertiesGroup").asString(), u"文本");
  EXPECT_EQ(field(layout), "left");
  EXPECT_EQ(layout->get(u"propertiesGroup").asString(), u"布局");
}

TEST(UIProperties, TheConstantsAreTheEditorsSettings) {
  EXPECT_EQ(UIProperties::w, 300);
  EXPECT_EQ(UIProperties::switchW, 150);
  EXPECT_EQ(UIProperties::colorW, 60);
  EXPECT_EQ(UIProperties::backColor, 0x626262);
  EXPECT_EQ(UIProperties::fntColor, 0xE1E1E1);
  EXPECT_EQ(UIProperties::fntSize, 13);
}

}  // namespace
