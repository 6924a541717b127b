/*
 * Turns the rows of property descriptors built by UIProperties into short comparable strings,
 * checks the settings those strings leave out, and holds a table of the builders with the rows
 * expected of them. A row travels from a List through rowsOf() and summary() to a
 * "label|field|editor" string, the form in which the table writes its expectations.
 * expectStandardSettings() takes the same row and checks its look and its remaining settings, so
 * the two functions divide the settings between them and should be changed together. Each table
 * entry can call its builder with a vector of flags or with no arguments, and switchedBy() and
 * without() work out which expected rows drop out when a parameter is turned off.
 */
#include "DescriptorCases.h"

#include <gtest/gtest.h>

#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Array.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {

using platform::value::Array;
using platform::value::toUtf8;
using platform::value::Value;
using system::Theme;

// Copies the items out in list order as records, so callers can use a range-for. The list is
// dereferenced straight away and must not be null; an empty one gives an empty vector.
std::vector<RecordPtr> rowsOf(const List& list) {
  std::vector<RecordPtr> rows;
  for (int32_t i = 0; i < list->length(); ++i) rows.push_back(list->getItemAt(i).asRecord());
  return rows;
}

// The editor's settings sit in a nested record under "args", apart from the row's own keys such as
// "label" and "classPath".
RecordPtr argsOf(const RecordPtr& row) { return row->get(u"args").asRecord(); }

// Goes through the value's own string form, so numbers and booleans appear in summaries as that
// form writes them, for example "max10000" or "droplist=false".
std::string text(const Value& v) { return toUtf8(v.toString()); }

// The name of the property the row edits, taken from "valueField" in its args. It is the middle
// part of a summary and the key by which without() finds a row.
std::string field(const RecordPtr& row) { return text(argsOf(row)->get(u"valueField")); }

namespace {

// The items of a drop-down's options: the shared font list ("fonts"), the shared date-format
// list ("dates") or the options' "caption=value" pairs.
std::string optionsOf(const Value& dataProvider) {
  // The two shared lists are recognised by identity, not by contents, and reported by a fixed
  // word. The expected strings therefore need not spell out every font or date format, and they
  // also state that the editor uses the shared list itself.
  if (dataProvider.identity() == Value(Theme::fontList()).identity()) return "fonts";
  if (dataProvider.identity() == Value(tools::DateUtil::dateFormatList()).identity())
    return "dates";
  // Options may come as a plain array or as an ArrayList; for the latter the array behind it is
  // read instead.
  std::shared_ptr<Array> items = dataProvider.asArray();
  if (auto list = dataProvider.as<ArrayList>()) items = list->source();
  // The question mark stands for a value that is neither kind of list. An empty list gives an
  // empty string instead, so the two cases stay apart in the summary.
  if (!items) return "?";
  std::string s;
  for (const Value& o : items->items) {
    // Every pair adds at least its "=", so the text is non-empty after the first item and the
    // comma lands only between pairs. Captions are used untrimmed: the leading space of "
    // 水平拖拽选择=horizontal" in the icon entry is part of the expected text.
    if (!s.empty()) s += ",";
    s += text(o.get(u"label")) + "=" + text(o.get(u"value"));
  }
  return s;
}

}  // namespace

// Builds "label|field|editor", where the editor part is a short word for the class path followed
// by the settings that differ from row to row. A stepper for x with maximum 10000 and its drop
// list off becomes "X|x|stepper max10000 droplist=false". Settings shared by all editors of a kind
// are not shown here and are left to expectStandardSettings().
std::string summary(const RecordPtr& row) {
  const RecordPtr a = argsOf(row);
  const std::string kind = text(row->get(u"classPath"));
  std::string editor;
  // Asks whether the key exists instead of looking at kind, because kind has already been made
  // into text and would not show reliably that the class path is absent. Such a row is "none" when
  // it has a caption, as in "起始最小值|startMin|none", and "bare" when it has not, as in "-|id|bare".
  if (!row->has(u"classPath")) {
    editor = row->has(u"label") ? "none" : "bare";
  } else if (kind == "NumericStepper") {
    editor = "stepper";
    // Settings are added in a fixed order and only when present, so the string does not depend on
    // the order of keys in the record. "stepper max300" thus also states that no minimum and no
    // step were set, which differs from "stepper min0 max300".
    if (a->has(u"minimum")) editor += " min" + text(a->get(u"minimum"));
    if (a->has(u"maximum")) editor += " max" + text(a->get(u"maximum"));
    if (a->has(u"stepSize")) editor += " step" + text(a->get(u"stepSize"));
    if (a->has(u"dropListEnabled")) editor += " droplist=" + text(a->get(u"dropListEnabled"));
  } else if (kind == "TextInput" || kind == "JSONTextInput") {
    editor = kind == "TextInput" ? "text" : "json";
    // The border has three outcomes: a missing key gives " noborder", true gives " border", and
    // false adds nothing because it is the usual setting. The condition row of workFlowArrow is
    // the "noborder" case, the value row of basic the "border" one.
    if (!a->has(u"border")) editor += " noborder";
    if (a->get(u"border").toBoolean()) editor += " border";
    // Shows the value and not just the key's presence, so "live=false" differs from a field that
    // does not set oftenValidateAbled at all.
    if (a->has(u"oftenValidateAbled")) editor += " live=" + text(a->get(u"oftenValidateAbled"));
  } else if (kind == "ComboBox") {
    editor = "combo";
    if (a->has(u"allowNull")) editor += " null=" + text(a->get(u"allowNull"));
    // A combo without a dataProvider stays plain "combo", like the executor row of
    // workFlowTaskNode. With an empty list the space is still added, giving "combo " with a
    // trailing blank, so the two cases do not compare equal.
    if (a->has(u"dataProvider")) editor += " " + optionsOf(a->get(u"dataProvider"));
  } else if (kind == "Switch") {
    editor = "switch";
  } else if (kind == "ColorPicker") {
    editor = "colour";
  } else if (kind == "DateField") {
    editor = "date";
  } else if (kind == "LinkButton") {
    editor = "link";
    // Only a link that sets its own font size shows it: the headProvider row is "link size13",
    // while the buttons row of imageReader is plain "link".
    if (a->has(u"fontSize")) editor += " size" + text(a->get(u"fontSize"));
  } else {
    // Other editors go by their full class path, as "Scan" and
    // "orvo.framework.design.ValueFieldsComboBox" do in the table. A kind not handled above
    // therefore still gives a readable string that can be compared.
    editor = kind;
  }
  // The label is tested by presence, so a row without the key shows "-" while one with an empty
  // label shows nothing before the first bar. The bars also separate the parts for without(), so
  // neither a label nor a field name may contain one.
  return (row->has(u"label") ? text(row->get(u"label")) : "-") + "|" + field(row) + "|" + editor;
}

// Keeps the order of the list and any repeated rows, so comparing the result with an expected list
// also checks order and count.
std::vector<std::string> summaries(const List& list) {
  std::vector<std::string> s;
  for (const RecordPtr& row : rowsOf(list)) s.push_back(summary(row));
  return s;
}

// Checks the settings summary() does not print. The args are compared in both directions: each
// standard setting must be there with its exact value, and whatever else is there must be listed
// as an extra. A builder that gains a setting therefore fails here until the setting is added to
// the right branch.
void expectStandardSettings(const RecordPtr& row) {
  // Adds the row's summary to every failure reported in this scope; the messages below name only
  // the key, which would not tell which row was meant.
  SCOPED_TRACE(summary(row));
  const std::string kind = text(row->get(u"classPath"));
  for (const auto& [key, v] : row->entries()) {
    // Keys allowed on the row itself, as opposed to its args. "value" is let through for link
    // buttons only, whose caption is kept there and is checked in their branch below. The set is
    // static, so it is built once and not for each row.
    static const std::set<std::u16string> known = {u"label", u"classPath", u"args",
                                                   u"propertiesGroup"};
    // A non-fatal check, so all the unknown keys of a row are reported in one run and the checks
    // on its args still follow.
    EXPECT_TRUE(known.count(key) || (kind == "LinkButton" && key == u"value")) << toUtf8(key);
  }
  const RecordPtr a = argsOf(row);
  ASSERT_TRUE(a);
  // Stops the function here when the field name is not a string, since the branches below choose
  // by that name. ASSERT macros return from the enclosing function, which is why it has to return
  // void.
  ASSERT_TRUE(a->get(u"valueField").isString());
  // Settings that must be present with exactly this value. A branch fills the map for its kind of
  // editor; left empty, it requires nothing.
  std::map<std::u16string, Value> standard;
  // Settings that may be present and are not compared here. Most are ones summary() prints, so
  // their values are already pinned by the expected strings.
  std::set<std::u16string> extra;
  // The background colour, font colour and font size common to most editors. When a comparison
  // fails, the message prints the value found through text(), so a colour should be looked up in
  // decimal: 0x626262 is 6447714 and 0xE1E1E1 is 14803425.
  const Value box = 0x626262, fnt = 0xE1E1E1, size = 13;
  // The starting set for text-like editors. Branches copy it and then add or erase keys, so a
  // change here also reaches text inputs, date fields and captioned rows without a class path.
  const std::map<std::u16string, Value> textSettings = {{u"width", 300},
                                                        {u"backgroundColor", box},
                                                        {u"border", false},
                                                        {u"fontColor", fnt},
                                                        {u"fontSize", size}};
  // Differs from the text settings in two keys: combos carry itemFontColor and have no border
  // setting.
  const std::map<std::u16string, Value> comboSettings = {{u"width", 300},
                                                         {u"backgroundColor", box},
                                                         {u"fontColor", fnt},
                                                         {u"itemFontColor", 0},
                                                         {u"fontSize", size}};
  // For a row with neither class path nor caption both collections stay empty, so the last loop
  // accepts nothing in its args but valueField. A captioned one must have the border set to false,
  // because its summary says only "none" and would not show a different border.
  if (!row->has(u"classPath")) {
    // A bare row names its property only; a captioned one carries the text editor's settings.
    if (row->has(u"label")) standard = textSettings;
  } else if (kind == "NumericStepper") {
    standard = {
        {u"width", 300}, {u"backgroundColor", box}, {u"fontColor", fnt}, {u"fontSize", size}};
    // Each of these appears in the summary when set, so a wrong limit or step shows up there and
    // not here.
    extra = {u"minimum", u"maximum", u"stepSize", u"dropListEnabled"};
  } else if (kind == "Switch") {
    // A switch is narrower than the other editors and has no box of its own, so a backgroundColor
    // in its args would be reported as unexpected.
    standard = {{u"width", 150}, {u"fontSize", size}, {u"fontColor", fnt}};
  } else if (kind == "TextInput" || kind == "JSONTextInput") {
    // Whether the border shows is in the summary.
    standard = textSettings;
    // The copied map asks for a border of false, which would fail the rows whose summary reads
    // "text border" and the one that reads "text noborder". With the key erased here and allowed
    // as an extra, either is accepted.
    standard.erase(u"border");
    extra = {u"border", u"oftenValidateAbled"};
  } else if (kind == "DateField") {
    // The border stays in the required set, unlike for text inputs, because the summary of a date
    // field is just "date" and tells nothing about it.
    standard = textSettings;
    standard[u"iconVisible"] = false;
  } else if (kind == "ComboBox") {
    standard = comboSettings;
    // Neither has to be present: a combo may come without options, and allowNull is printed by the
    // summary when it is set.
    extra = {u"dataProvider", u"allowNull"};
  } else if (kind == "ColorPicker") {
    // The width is the only setting a colour picker may carry besides valueField.
    standard = {{u"width", 60}};
  } else if (kind == "LinkButton") {
    // The link's caption is on the row and not in its args, so the loops below would not see it
    // and it is compared directly.
    EXPECT_EQ(row->get(u"value").asString(), u"设置");
    extra = {u"fontSize"};
  } else if (kind == "orvo.framework.design.ValueFieldsComboBox") {
    // The summary shows only the class path of this editor, so all its settings have to be pinned
    // here.
    standard = comboSettings;
    // Only the editor of valueField itself takes the four settings below. For a resultField row
    // they would be reported as unexpected, since that row must match the plain combo settings.
    if (field(row) == "valueField") {
      standard[u"allowNull"] = true;
      standard[u"nullItemLabel"] = u"";
      standard[u"itemLabelField"] = u"chineseName";
      standard[u"itemValueField"] = u"name";
    }
  } else if (kind == "Scan" && field(row) == "viewPath") {
    // The class path of a workflow step's form: typed or browsed.
    standard = {{u"editable", true}, {u"backgroundColor", box}, {u"border", false},
                {u"fontColor", fnt}, {u"fontSize", size},       {u"oftenValidateAbled", false}};
    // The width may be left out or have any value. The summary does not print it either, so
    // neither check notices when it changes.
    extra = {u"width"};
  } else if (kind == "Scan") {
    // The picture path of icon tiles: browsed only, drawn dark on the dark box.
    standard = {{u"buttonLabels", u"浏览"}, {u"width", 220},   {u"backgroundColor", box},
                {u"border", false},         {u"fontColor", 0}, {u"fontSize", size}};
  } else {
    // An editor without a branch fails by itself. As both collections are still empty, the last
    // loop then also reports each of its settings, which gives the list needed to write the new
    // branch.
    ADD_FAILURE() << "unknown editor " << kind;
  }
  // The first direction: a setting that is missing or different fails, and the message shows what
  // was found in its place.
  for (const auto& [key, v] : standard)
    EXPECT_TRUE(a->get(key).strictEquals(v)) << toUtf8(key) << " = " << text(a->get(key));
  // The other direction: a setting the branch neither requires nor allows fails. valueField is
  // skipped because every row has it, and its type was checked above.
  for (const auto& [key, v] : a->entries()) {
    if (key == u"valueField") continue;
    EXPECT_TRUE(standard.count(key) || extra.count(key)) << "unexpected " << toUtf8(key);
  }
}

namespace {

// Spreads a vector over the parameters of f: with I = 0, 1, 2 this is f(flags.at(0), flags.at(1),
// flags.at(2)). A vector that is too short throws std::out_of_range instead of reading past its
// end; surplus flags are ignored. Being const, the vector yields plain bool values, so a lambda
// with auto parameters deduces bool and not the proxy type of vector<bool>.
template <size_t... I, class F>
List callWith(F f, const std::vector<bool>& flags, std::index_sequence<I...>) {
  return f(flags.at(I)...);
}

// Wraps a builder that takes N separate bools as a function of one vector, so that builders with
// different parameter counts fit the same table field. N cannot be deduced and has to be written
// out. It should equal the number of the builder's parameters: the builders can also be called
// with no arguments, so a smaller N may still compile and leave the last switches at their
// defaults.
template <size_t N, class F>
std::function<List(const std::vector<bool>&)> positional(F f) {
  // Holds f by copy, so the stored function stays usable after positional() has returned.
  return [f](const std::vector<bool>& flags) {
    return callWith(f, flags, std::make_index_sequence<N>{});
  };
}

}  // namespace

// The table is built on the first call and kept until the program ends, so references to its
// entries stay valid for as long as a test needs them.
const std::vector<Builder>& builders() {
  // An entry gives the builder's name, its parameter names, one flag per parameter in the same
  // order, the call by flags, the call without arguments, a caption and the expected rows. Some
  // add the rows a parameter switches. The rows include those of parameters whose flag is false,
  // such as valueType in basic. A new parameter needs a name, a flag, a larger N and usually a
  // row. Long rows are split into adjacent literals that join into one; a comma between them would
  // make two rows.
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
      {"app",
       {u"mainMenu", u"mainMenuStyle"},
       {true, true},
       positional<2>([](auto... f) { return UIProperties::app(f...); }),
       [] { return UIProperties::app(); },
       u"应用属性",
       {"主菜单|mainMenu|text", "主菜单样式|mainMenuStyle|text"}},
      {"Switch",
       {u"trueLabel", u"falseLabel"},
       {true, true},
       positional<2>([](auto... f) { return UIProperties::Switch(f...); }),
       [] { return UIProperties::Switch(); },
       u"文本",
       {"true标签|trueLabel|text live=false", "false标签|falseLabel|text live=false"}},
      {"textInputProperties",
       {u"signStyle"},
       {true},
       positional<1>([](auto... f) { return UIProperties::textInputProperties(f...); }),
       [] { return UIProperties::textInputProperties(); },
       u"外观",
       {"签名样式|signStyle|switch"}},
      {"comboBoxAndNumericStepper",
       {u"wayOfGetValue", u"buttonColor", u"buttonAlpha", u"dropListEnabled", u"popUpWidth"},
       {false, true, true, true, true},
       positional<5>([](auto... f) { return UIProperties::comboBoxAndNumericStepper(f...); }),
       [] { return UIProperties::comboBoxAndNumericStepper(); },
       u"",
       {"取值方式|wayOfGetValue|combo 文本=textField,缓存=tempValue,选中项=selectedItem,"
        "数据源=dataProvider",
        "按钮颜色|buttonColor|colour", "按钮透明度|buttonAlpha|stepper min0 max1 step0.1",
        "下拉列表|dropListEnabled|switch", "选择框宽度|popUpWidth|stepper max300"}},
      {"numericStepperProperties",
       {u"dropListEnabled", u"maximum", u"minimum", u"stepSize", u"unit"},
       std::vector<bool>(5, true),
       positional<5>([](auto... f) { return UIProperties::numericStepperProperties(f...); }),
       [] { return UIProperties::numericStepperProperties(); },
       u"文本",
       {"下拉表形式|dropListEnabled|switch",
        "最大值|maximum|stepper min-1.7976931348623157e+308 max1.7976931348623157e+308 step0.0001 "
        "droplist=false",
        "最小值|minimum|stepper min-1.7976931348623157e+308 max1.7976931348623157e+308 step0.0001 "
        "droplist=false",
        "步长|stepSize|stepper min-1.7976931348623157e+308 max1.7976931348623157e+308 step0.0001 "
        "droplist=false",
        "单位|unit|text"}},
      {"dateFieldProperties",
       {u"formatString", u"minDate", u"maxDate", u"isShowTodayDate", u"iconVisible"},
       std::vector<bool>(5, true),
       positional<5>([](auto... f) { return UIProperties::dateFieldProperties(f...); }),
       [] { return UIProperties::dateFieldProperties(); },
       u"文本",
       {"日期格式|formatString|combo dates", "起始日期|minDate|date", "截止日期|maxDate|date",
        "显示今天|isShowTodayDate|switch", "显示图标|iconVisible|switch"}},
      {"cascade",
       {u"rowHeight", u"labelWidth", u"comboBoxWidth", u"horizontalGap", u"verticalGap",
        u"comboBoxAlpha", u"level"},
       {true, true, true, true, true, true, false},
       positional<7>([](auto... f) { return UIProperties::cascade(f...); }),
       [] { return UIProperties::cascade(); },
       u"",
       {"行高|rowHeight|stepper max200", "标签宽度|labelWidth|stepper max300",
        "单选框宽度|comboBoxWidth|stepper max300", "水平间距|horizontalGap|stepper max300",
        "垂直间距|verticalGap|stepper max400", "组件透明度|comboBoxAlpha|stepper min0 max1 step0.1",
        "级别|level|stepper min1 max10"}},
      {"lineProperties",
       {u"lineColor", u"lineWeight", u"lineAlpha", u"direction"},
       std::vector<bool>(4, true),
       positional<4>([](auto... f) { return UIProperties::lineProperties(f...); }),
       [] { return UIProperties::lineProperties(); },
       u"外观",
       {"线条颜色|lineColor|colour", "线条粗细|lineWeight|stepper",
        "线条透明度|lineAlpha|stepper max1 step0.1",
        "线条方向|direction|combo 横向=horizontal,纵向=vertical"}},
      {"imageReader",
       {u"buttonHeight", u"buttonWidth", u"buttons"},
       std::vector<bool>(3, true),
       positional<3>([](auto... f) { return UIProperties::imageReader(f...); }),
       [] { return UIProperties::imageReader(); },
       u"基本属性",
       {"按钮高度|buttonHeight|stepper max10000 droplist=false",
        "按钮宽度|buttonWidth|stepper max10000 droplist=false", "按钮|buttons|link"}},
      {"scroll",
       {u"direction", u"lineScrollSize", u"maxScrollPosition", u"minScrollPosition",
        u"pageScrollSize", u"pageSize", u"scrollPosition", u"contentWidth", u"contentHeight"},
       std::vector<bool>(9, true),
       positional<9>([](auto... f) { return UIProperties::scroll(f...); }),
       [] { return UIProperties::scroll(); },
       u"",
       {"滚动条方向|direction|combo 水平=horizontal,垂直=vertical",
        "箭头滚动量|lineScrollSize|stepper max1000 droplist=false",
        "滚动最大值|maxScrollPosition|stepper max20000 droplist=false",
        "滚动最小值|minScrollPosition|stepper max20000 droplist=false",
        "滑道滚动量|pageScrollSize|stepper max20000 droplist=false",
        "一页行数|pageSize|stepper max20000 droplist=false",
        "当前位置|scrollPosition|stepper max20000 droplist=false",
        "容器宽度|contentWidth|stepper max20000 droplist=false",
        "容器高度|contentHeight|stepper max20000 droplist=false"}},
      {"between",
       {u"type", u"startLabel", u"endLabel", u"startMin", u"startMax", u"endMin", u"endMax",
        u"needButtonIcon", u"dateFormatString", u"numStepSize", u"startValueField",
        u"endValueField", u"labelWidth", u"validateDoubleComponent"},
       {false, true, true, true, true, true, true, true, true, true, true, true, true, true},
       positional<14>([](auto... f) { return UIProperties::between(f...); }),
       [] { return UIProperties::between(); },
       u"区间属性",
       {"区间类型|type|combo 日期型=date,数值型=numeric", "起始标签|startLabel|text",
        "结束标签|endLabel|text", "起始最小值|startMin|none", "起始最大值|startMax|none",
        "结束最小值|endMin|none", "结束最大值|endMax|none", "日期格式|dateFormatString|combo dates",
        "数值步长|numStepSize|stepper max100", "右侧图标|needButtonIcon|switch",
        "标签宽度|labelWidth|stepper max100", "验证双组件|validateDoubleComponent|switch"},
       {{u"startValueField", {}}, {u"endValueField", {}}}},
      {"dataViewer",
       {u"dataProvider", u"headProvider", u"showSearchFormOnTop", u"showSearchAsIndexFormOnTop"},
       {true, true, false, false},
       positional<4>([](auto... f) { return UIProperties::dataViewer(f...); }),
       [] { return UIProperties::dataViewer(); },
       u"",
       {"数据源|dataProvider|json",
        "多页显示|multiPage|switch",
        "页数据量|pageLength|stepper max20000 droplist=false",
        "行编辑字段|itemEditAbleField|text",
        "显示选中列|showSelectColumn|switch",
        "显示全选|showSelectAllMenu|switch",
        "显示反选|showInvertSelectAllMenu|switch",
        "定制表头|showCustomHeader|switch",
        "选择表头|showSelectHeader|switch",
        "选择列名称|dataGridSelectedField|text",
        "显示操作列|showOperationColumn|switch",
        "操作列文本|operationLabel|text border live=false",
        "操作列宽度|operationColumnWidth|stepper max100000 droplist=true",
        "创建操作文本|createOperationLabelFunction|text border live=false",
        "显示选择列|showSelectColumn|switch",
        "显示移动列|showMoveColumn|switch",
        "按钮式菜单|popupWindowMode|switch",
        "上方显示菜单|showMenuOnTop|switch",
        "新增表单|showAddFormOnTop|switch",
        "查询表单|showSearchFormOnTop|switch",
        "索引表单|showSearchAsIndexFormOnTop|switch",
        "显示删除|showDeleteMenu|switch",
        "显示添加|showAddMenu|switch",
        "显示保存|showSaveMenu|switch",
        "导出Excel|showExportExcel|switch",
        "导入Excel|showImportExcel|switch",
        "导出数据|showExportData|switch",
        "导入数据|showImportData|switch",
        "数据改变|dataChanged|text",
        "首页尾页|showToFirstAndToLast|switch",
        "可排序|sortable|switch",
        "排序字段|sortFields|json",
        "降序排列|descending|switch",
        "模糊检索|showFuzzySearch|switch",
        "网格线(底)|bottomBorder|switch",
        "网格颜色|gridLineColor|colour",
        "网格色(底)|bottomBorderColor|colour",
        "内边框粗细|dataGridBorderSize|stepper max20 droplist=true",
        "内边框颜色|dataGridBorderColor|colour",
        "选择行颜色|selectedLineBackgroudcolor|colour",
        "经过行颜色|mouseOverLineBackgroudcolor|colour",
        "偶数行颜色|evenLineBackgroudcolor|colour",
        "奇数行颜色|oddLineBackgroudcolor|colour",
        "打印表背景|printGridBackground|switch",
        "更新|canUpdate|switch",
        "全局编辑|editable|switch",
        "直接添加|directAdd|switch",
        "权限设置|limitEnabled|switch",
        "表单标签宽|formLabelWidth|stepper max2000 droplist=false",
        "菜单距表格|menuBetweenDataGrid|stepper max2000 droplist=false",
        "行高|rowHeight|stepper max2000 droplist=false",
        "分页高度|pageGroupHeight|stepper max2000 droplist=false",
        "数据表头|headProvider|link size13",
        "强显字段|dataGridFieldVisible|json live=false",
        "表头背景色|headBackgroundColor|colour",
        "表头高度|headHeight|stepper max2000 droplist=false",
        "交换列位置|canMoveColumn|switch",
        "改变列宽度|canResizeColumn|switch",
        "字体|headFontFamily|combo fonts",
        "字号|headFontSize|stepper min8 max130",
        "字体透明度|headFontAlpha|stepper min0 max1 step0.1",
        "水平对齐|headTextAlign|combo 居左=left,居中=center,居右=right",
        "字体颜色|headFontColor|colour",
        "文本多行|headMultiline|switch",
        "自动换行|headWordWrap|switch",
        "选择文本|headSelectable|switch",
        "文本粗体|headBold|switch",
        "文本斜体|headItalic|switch",
        "文本行间距|headLeading|stepper max100",
        "文本左边距|headLeftMargin|stepper max50",
        "文本右边距|headRightMargin|stepper max50"}},
      {"daoAbleViewer",
       {u"showSearchMenu", u"searchClick", u"showDataOnRefresh", u"daoAbleClassPath",
        u"excelHasAuid", u"showSearchAsIndexMenu", u"useDaoExportExcel"},
       std::vector<bool>(7, true),
       positional<7>([](auto... f) { return UIProperties::daoAbleViewer(f...); }),
       [] { return UIProperties::daoAbleViewer(); },
       u"数据视图属性",
       {"显示搜索|showSearchMenu|switch", "刷新时显示数据|showDataOnRefresh|switch",
        "导出Auid|excelHasAuid|switch", "持久类路径|daoAbleClassPath|text",
        "索引查询|showSearchAsIndexMenu|switch", "Dao导Excel|useDaoExportExcel|switch"},
       {{u"searchClick", {}}}},
      {"workFlowNode",
       {u"id", u"afterServerAction", u"afterClientAction", u"arrowOutsId"},
       std::vector<bool>(4, true),
       positional<4>([](auto... f) { return UIProperties::workFlowNode(f...); }),
       [] { return UIProperties::workFlowNode(); },
       u"流程属性",
       {"-|id|bare", "后台方法|afterServerAction|text", "前台方法|afterClientAction|text",
        "-|arrowOutsId|bare"}},
      {"workFlowSelectNode",
       {u"resultField"},
       {true},
       positional<1>([](auto... f) { return UIProperties::workFlowSelectNode(f...); }),
       [] { return UIProperties::workFlowSelectNode(); },
       u"流程属性",
       {"结果字段|resultField|orvo.framework.design.ValueFieldsComboBox"}},
      {"workFlowArrow",
       {u"id", u"condition", u"endComponentId", u"arrowColor", u"labelXY"},
       std::vector<bool>(5, true),
       positional<5>([](auto... f) { return UIProperties::workFlowArrow(f...); }),
       [] { return UIProperties::workFlowArrow(); },
       u"流程属性",
       {"-|id|bare", "-|labelXY|bare", "条件|condition|text noborder", "-|endComponentId|bare",
        "连接线颜色|arrowColor|colour"}},
      {"workFlowTaskNode",
       {u"executor", u"editPropertyList", u"viewPath", u"effectTime", u"autoSubmit",
        u"needVerifyPassword2", u"requestToReview"},
       std::vector<bool>(7, true),
       positional<7>([](auto... f) { return UIProperties::workFlowTaskNode(f...); }),
       [] { return UIProperties::workFlowTaskNode(); },
       u"流程属性",
       {"执行人|executor|combo", "可编辑属性|editPropertyList|link", "表单路径|viewPath|Scan",
        "有效期|effectTime|stepper", "自动提交|autoSubmit|switch",
        "密码验证|needVerifyPassword2|switch", "请求审核|requestToReview|switch"}},
      {"workFlow",
       {u"resultField", u"viewPath", u"executorList"},
       std::vector<bool>(3, true),
       positional<3>([](auto... f) { return UIProperties::workFlow(f...); }),
       [] { return UIProperties::workFlow(); },
       u"流程属性",
       {"执行人列表|executorList|link", "表单路径|viewPath|Scan",
        "结果字段|resultField|orvo.framework.design.ValueFieldsComboBox"}},
  };
  return all;
}

// Returns the expected rows whose field is not in off, in their old order. Every row with a
// matching field goes, so "showSelectColumn" would remove both rows dataViewer has for it. Names
// that match no row are ignored.
std::vector<std::string> without(const std::vector<std::string>& all,
                                 const std::set<std::string>& off) {
  std::vector<std::string> kept;
  for (const std::string& row : all) {
    // Takes the text between the first two bars. In "X|x|stepper max10000 droplist=false" the bars
    // are at 1 and 3, so a is 2 and the part is one character long, "x". The positions count
    // bytes, which is fine for Chinese labels, as no multi-byte UTF-8 character contains the byte
    // of a bar: in "高|height|..." a is 4 and the length 10 - 4 = 6.
    const size_t a = row.find('|') + 1;
    if (!off.count(row.substr(a, row.find('|', a) - a))) kept.push_back(row);
  }
  return kept;
}

// Names the rows that depend on one parameter, in the form without() compares. Usually a parameter
// controls the row of the same name, so only the exceptions are listed in the table: click in
// basic also governs beginPrintEvent and endPrintEvent.
std::vector<std::string> switchedBy(const Builder& b, const std::u16string& param) {
  auto it = b.switches.find(param);
  // An entry with an empty list counts as an answer: searchClick in daoAbleViewer switches no row
  // at all. Testing for an empty list instead of a missing entry would wrongly fall back to the
  // parameter's own name.
  if (it != b.switches.end()) return it->second;
  return {toUtf8(param)};
}

}  // namespace orvo::framework::component::test
