/*
 * Builds the lists of row descriptors that a property editor shows for a component, one method for
 * each family of properties. A builder takes flags from its caller, passes each flag with a
 * row-making lambda to a local DescriptorRows::Rows, and returns that object's list, usually under
 * a group title. The builders keep no state between calls, so they can be called in any order and
 * their lists combined. A row ties a Chinese label to a property name and an editing control. The
 * group title can be replaced later by running setPropretiesGroup over a finished list.
 */
#include "framework/component/UIProperties.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/DescriptorRows.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/RegExps.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
using D = DescriptorRows;
using Range = DescriptorRows::Range;
using RecordPtr = DescriptorRows::RecordPtr;
}  // namespace

// Overwrites the group name on the records already in the list, so the change is seen by whoever
// else holds those rows. A null list is ignored, and an item that is not a record is passed over
// without stopping the loop. The length can be read once because the loop changes the rows'
// contents and never the list itself.
void UIProperties::setPropretiesGroup(const List& list, std::u16string_view groupName) {
  if (!list) return;
  const int32_t n = list->length();
  for (int32_t i = 0; i < n; ++i) {
    if (RecordPtr row = list->getItemAt(i).asRecord()) row->set(u"propertiesGroup", groupName);
  }
}

// The arguments are matched by position and nearly all are bool, so two swapped flags still
// compile and simply switch on the wrong rows. The parameter order also differs from the row
// order: complex is fifth here, but its row is added well after the value, title and event rows.
// Add a new flag at the end, as an insertion in the middle shifts the meaning of existing calls.
UIProperties::List UIProperties::basic(bool x, bool y, bool width, bool height, bool complex,
                                       const Value& value, bool valueField, bool enabled,
                                       bool visible, bool reg, bool printVisible, bool required,
                                       bool validateTip, bool click, bool change, bool title,
                                       bool titleColor, bool printPageWidth, bool printPageHeight,
                                       bool valueType) {
  // The collector is local, so each call starts from nothing. The helper calls sit inside lambdas,
  // which leaves it to rows.add, given the flag, whether a descriptor has to be built.
  D::Rows rows;
  rows.add(x, [] { return D::plainStepper(u"X", u"x", 10000); });
  rows.add(y, [] { return D::plainStepper(u"Y", u"y", 10000); });
  rows.add(width, [] { return D::plainStepper(u"宽", u"width", 10000); });
  rows.add(height, [] { return D::plainStepper(u"高", u"height", 10000); });
  // This argument has two uses. A record is taken as a finished row and pushed as it stands,
  // letting the caller supply its own editor for the value; anything else is read as a flag for
  // the standard text row. The record test has to come first, or a supplied row would be reduced
  // to its truth value and lost.
  if (value.isRecord()) {
    rows.push(value);
  } else {
    rows.add(value.toBoolean(), [] { return D::borderedTextRow(u"值", u"value"); });
  }
  // Each option pair holds the text to show and then the value to store, so choosing 列表 stores
  // ArrayList. The labels can be reworded freely, but the second strings are data and must keep
  // matching what reads the property.
  rows.add(valueType, [] {
    return D::combo(u"值类型", u"valueType",
                    D::options({{u"字符串", u"String"},
                                {u"数组", u"Array"},
                                {u"列表", u"ArrayList"},
                                {u"对象", u"Object"}}));
  });
  // Starts from the common combo arguments and adds to them before the descriptor is made. The
  // control is named by its full class path, and its items are expected to carry chineseName for
  // display and name for the stored value. Null is allowed so that a binding can be cleared again.
  rows.add(valueField, [] {
    RecordPtr a = D::comboArgs(u"valueField");
    a->set(u"allowNull", true);
    a->set(u"nullItemLabel", u"");
    a->set(u"itemLabelField", u"chineseName");
    a->set(u"itemValueField", u"name");
    return D::descriptor(u"绑定", u"orvo.framework.design.ValueFieldsComboBox", a);
  });
  rows.add(title, [] { return D::textRow(u"标题", u"title"); });
  // The combo helper is given no null option here, so the finished row is opened again and
  // allowNull is set on its args. This relies on D::combo storing a record under "args", because
  // the result of asRecord is dereferenced at once.
  rows.add(reg, [] {
    RecordPtr row = D::combo(u"正则", u"reg", Value(tools::RegExps::regs()));
    row->get(u"args").asRecord()->set(u"allowNull", true);
    return row;
  });
  rows.add(validateTip, [] { return D::textRow(u"验证提示", u"validateTip"); });
  rows.add(click, [] { return D::textRow(u"单击", u"click"); });
  rows.add(change, [] { return D::textRow(u"值改变", u"change"); });
  rows.add(complex, [] { return D::switchRow(u"复合组件", u"complex"); });
  rows.add(enabled, [] { return D::switchRow(u"可用", u"enabled"); });
  rows.add(visible, [] { return D::switchRow(u"可见", u"visible"); });
  rows.add(printVisible, [] { return D::switchRow(u"打印可见", u"printVisible"); });
  rows.add(printPageWidth, [] { return D::plainStepper(u"打印页宽", u"printPageWidth", 10000); });
  rows.add(printPageHeight, [] { return D::plainStepper(u"打印页高", u"printPageHeight", 10000); });
  // The print start and end rows have no flags of their own and follow click. Passing click as
  // true therefore asks for three rows: click, beginPrintEvent and endPrintEvent.
  rows.add(click, [] { return D::textRow(u"打印开始", u"beginPrintEvent"); });
  rows.add(click, [] { return D::textRow(u"打印结束", u"endPrintEvent"); });
  rows.add(required, [] { return D::switchRow(u"必填", u"required"); });
  rows.add(titleColor, [] { return D::colourRow(u"标题颜色", u"titleColor"); });
  // The title is given once here for the whole collection, so the rows above need not name their
  // group. Other code in this namespace that wants to join the group has to use exactly the same
  // string.
  return rows.list(u"基本属性");
}

// The rows are added in a different order from the parameters: border settings come before the
// background alpha and colour, though the background flags are passed first. Moving an add call
// changes only the display order, while moving a parameter changes what existing callers ask for.
UIProperties::List UIProperties::skin(bool background, bool backgroundColor, bool backgroundAlpha,
                                      bool border, bool borderColor, bool borderAlpha,
                                      bool borderSize, bool cornerRadius, bool mouseOverColor,
                                      bool mouseOverAlpha) {
  D::Rows rows;
  rows.add(background, [] { return D::switchRow(u"背景", u"background"); });
  rows.add(border, [] { return D::switchRow(u"边框", u"border"); });
  rows.add(borderAlpha, [] { return D::alphaStepper(u"边框透明度", u"borderAlpha"); });
  rows.add(borderSize, [] { return D::stepper(u"边框厚度", u"borderSize", 50); });
  rows.add(cornerRadius, [] { return D::stepper(u"边框圆角", u"cornerRadius", 50); });
  rows.add(backgroundAlpha, [] { return D::alphaStepper(u"背景透明度", u"backgroundAlpha"); });
  rows.add(backgroundColor, [] { return D::colourRow(u"背景色", u"backgroundColor"); });
  rows.add(borderColor, [] { return D::colourRow(u"边框色", u"borderColor"); });
  rows.add(mouseOverColor, [] { return D::colourRow(u"经过颜色", u"mouseOverColor"); });
  rows.add(mouseOverAlpha, [] { return D::alphaStepper(u"经过透明度", u"mouseOverAlpha"); });
  return rows.list(u"外观");
}

// Takes 24 flags by position, so check a call against this list name by name. The property names
// verticalAlign and horizontalAlign are also used by layOut; a component that turns them on in
// both lists gets two rows editing the same property under different titles.
UIProperties::List UIProperties::text(bool fontFamily, bool fontSize, bool fontColor,
                                      bool fontAlpha, bool editable, bool horizontalAlign,
                                      bool multiline, bool wordWrap, bool bold, bool italic,
                                      bool underline, bool leading, bool restrict, bool leftMargin,
                                      bool rightMargin, bool maxChars, bool selectable,
                                      bool oftenValidateAbled, bool isHtmlText, bool verticalAlign,
                                      bool displayAsPassword, bool mouseOverFontColor,
                                      bool mouseOverFontAlpha, bool decimalDigits) {
  D::Rows rows;
  // The font list is asked for while the row is being built, not kept in a static, so a later call
  // can pick up a changed list.
  rows.add(fontFamily,
           [] { return D::combo(u"字体", u"fontFamily", Value(system::Theme::fontList())); });
  // Both ends are given here, 8 and 130, unlike the steppers below that pass a single figure. The
  // lower end keeps the size from being stepped down to something unreadable.
  rows.add(fontSize, [] { return D::stepper(u"字号", u"fontSize", Range{8, 130}); });
  rows.add(fontAlpha, [] { return D::alphaStepper(u"字体透明度", u"fontAlpha"); });
  rows.add(horizontalAlign,
           [] { return D::combo(u"水平对齐", u"horizontalAlign", D::leftCenterRight()); });
  rows.add(verticalAlign,
           [] { return D::combo(u"垂直对齐", u"verticalAlign", D::topCenterBottom()); });
  rows.add(fontColor, [] { return D::colourRow(u"字体颜色", u"fontColor"); });
  rows.add(multiline, [] { return D::switchRow(u"多行", u"multiline"); });
  rows.add(wordWrap, [] { return D::switchRow(u"自动换行", u"wordWrap"); });
  rows.add(bold, [] { return D::switchRow(u"粗体", u"bold"); });
  rows.add(italic, [] { return D::switchRow(u"斜体", u"italic"); });
  rows.add(editable, [] { return D::switchRow(u"编辑", u"editable"); });
  rows.add(underline, [] { return D::switchRow(u"下划线", u"underline"); });
  rows.add(leading, [] { return D::stepper(u"行间距", u"leading", 100); });
  rows.add(leftMargin, [] { return D::stepper(u"左边距", u"leftMargin", 50); });
  rows.add(rightMargin, [] { return D::stepper(u"右边距", u"rightMargin", 50); });
  rows.add(restrict, [] { return D::textRow(u"限制字符集", u"restrict"); });
  rows.add(maxChars, [] { return D::plainStepper(u"最大字符数", u"maxChars", 10000); });
  rows.add(oftenValidateAbled, [] { return D::switchRow(u"实时验证", u"oftenValidateAbled"); });
  rows.add(selectable, [] { return D::switchRow(u"是否可选", u"selectable"); });
  rows.add(isHtmlText, [] { return D::switchRow(u"html文本", u"isHtmlText"); });
  rows.add(displayAsPassword, [] { return D::switchRow(u"密码形式", u"displayAsPassword"); });
  rows.add(mouseOverFontColor, [] { return D::colourRow(u"经过字体色", u"mouseOverFontColor"); });
  rows.add(mouseOverFontAlpha,
           [] { return D::alphaStepper(u"经过透明度", u"mouseOverFontAlpha"); });
  // Runs from 0 to 10 in steps of 1, which gives eleven settings and no fractional digit counts.
  rows.add(decimalDigits, [] {
    return D::stepper(u"小数位数", u"decimalDigits", Range{0, 10, 1});
  });
  return rows.list(u"文本");
}

// Covers the container's own placement and, through the grid flags, the cells inside it. The two
// sets use separate property names, so verticalAlign and gridVerticalAlign can both be on without
// editing the same value.
UIProperties::List UIProperties::layOut(bool top, bool bottom, bool left, bool right,
                                        bool verticalAlign, bool horizontalAlign, bool gap,
                                        bool orientation, bool gridVGap, bool gridHGap,
                                        bool gridWidth, bool gridHeight, bool gridVerticalAlign,
                                        bool gridHorizontalAlign, bool fillMode) {
  D::Rows rows;
  rows.add(top, [] { return D::stepper(u"上边距", u"top", 300); });
  rows.add(bottom, [] { return D::stepper(u"下边距", u"bottom", 300); });
  rows.add(left, [] { return D::stepper(u"左边距", u"left", 300); });
  rows.add(right, [] { return D::stepper(u"右边距", u"right", 300); });
  rows.add(verticalAlign,
           [] { return D::combo(u"垂直对齐", u"verticalAlign", D::topCenterBottom()); });
  rows.add(horizontalAlign,
           [] { return D::combo(u"水平对齐", u"horizontalAlign", D::leftCenterRight()); });
  rows.add(gap, [] { return D::stepper(u"间距", u"gap", 200); });
  rows.add(orientation, [] {
    return D::combo(u"布局", u"orientation",
                    D::options({{u"水平", u"horizontal"}, {u"垂直", u"vertical"}}));
  });
  rows.add(gridVGap, [] { return D::stepper(u"垂直间距", u"gridVGap", 200); });
  rows.add(gridHGap, [] { return D::stepper(u"水平间距", u"gridHGap", 200); });
  rows.add(gridWidth, [] { return D::stepper(u"单元格宽", u"gridWidth", 400); });
  rows.add(gridHeight, [] { return D::stepper(u"单元格高", u"gridHeight", 400); });
  // The cell alignments spell out their options, whereas the container alignments above take
  // theirs from shared helpers. A change to those helpers does not reach these two rows.
  rows.add(gridVerticalAlign, [] {
    return D::combo(u"单元格垂直对齐", u"gridVerticalAlign",
                    D::options({{u"靠上", u"top"}, {u"居中", u"center"}, {u"靠下", u"bottom"}}));
  });
  rows.add(gridHorizontalAlign, [] {
    return D::combo(u"单元格水平对齐", u"gridHorizontalAlign",
                    D::options({{u"靠左", u"left"}, {u"居中", u"center"}, {u"靠右", u"right"}}));
  });
  // The stored values are the same five that iconFillMode offers in icon, although the labels are
  // worded differently. A mode added to one list has to be added to the other by hand if both
  // should offer it.
  rows.add(fillMode, [] {
    return D::combo(u"填充模式", u"fillMode",
                    D::options({{u"适应边界", u"adapt"},
                                {u"适应边界(不放大)", u"adapt_noZoom"},
                                {u"适应(裁剪)", u"clip"},
                                {u"缩放", u"scale"},
                                {u"原图", u"noScale"}}));
  });
  return rows.list(u"布局");
}

namespace {

// The property names of one scroll direction, in row order.
struct ScrollFields {
  // These are views, not copies, so the text behind them must outlive the call; the string
  // literals passed below do. Callers fill the struct by position, which makes this declaration
  // order part of the contract.
  std::u16string_view lineScrollSize, pageScrollSize, scrollPolicy, scrollPosition, acceleration,
      allowOffRoll;
};

// Holds the labels, limits and row order for both scroll directions, so that they cannot drift
// apart. Entry i of the flag array belongs to field i of ScrollFields. The array type rejects more
// than six flags at compile time, but a shorter braced list would fill the rest with false and
// quietly drop the last rows.
UIProperties::List scrollRows(const ScrollFields& f, const bool (&on)[6],
                              std::u16string_view group) {
  D::Rows rows;
  // The lambdas capture by reference because the property names come from f. That is valid only
  // while this function runs, since f refers to a temporary made in the caller's call expression.
  rows.add(on[0], [&] { return D::plainStepper(u"箭头滚动量", f.lineScrollSize, 1000); });
  rows.add(on[1], [&] { return D::plainStepper(u"滑道滚动量", f.pageScrollSize, 20000); });
  rows.add(on[2], [&] {
    return D::combo(
        u"滚动条样式", f.scrollPolicy,
        D::options({{u"自动", u"auto"}, {u"始终显示", u"on"}, {u"始终不显示", u"off"}}));
  });
  rows.add(on[3], [&] { return D::plainStepper(u"当前位置", f.scrollPosition, 20000); });
  // The lower end is left unset, the upper end is 10 and the step is 0.1, so one step up from 1
  // gives 1.1.
  rows.add(on[4], [&] {
    return D::stepper(u"滑动加速度", f.acceleration, Range{std::nullopt, 10, 0.1});
  });
  rows.add(on[5], [&] { return D::switchRow(u"允许滚动", f.allowOffRoll); });
  return rows.list(group);
}

}  // namespace

// Passes the names and the flags as two parallel lists, which must stay in the same order. For
// example, verticalPageScrollSize is second in both, so its flag becomes on[1] and governs the row
// that edits that name. Reordering just one list would make a flag show some other property.
UIProperties::List UIProperties::verticalContainer(
    bool verticalLineScrollSize, bool verticalPageScrollSize, bool verticalScrollPolicy,
    bool verticalScrollPosition, bool verticalAcceleration, bool allowVerticalOffRoll) {
  return scrollRows({u"verticalLineScrollSize", u"verticalPageScrollSize", u"verticalScrollPolicy",
                     u"verticalScrollPosition", u"verticalAcceleration", u"allowVerticalOffRoll"},
                    {verticalLineScrollSize, verticalPageScrollSize, verticalScrollPolicy,
                     verticalScrollPosition, verticalAcceleration, allowVerticalOffRoll},
                    u"垂直滚动条");
}

// Differs from verticalContainer only in the property names and the title. Limits and labels are
// changed in scrollRows and then apply to both directions.
UIProperties::List UIProperties::horizontalContainer(
    bool horizontalLineScrollSize, bool horizontalPageScrollSize, bool horizontalScrollPolicy,
    bool horizontalScrollPosition, bool horizontalAcceleration, bool allowHorizontalOffRoll) {
  return scrollRows(
      {u"horizontalLineScrollSize", u"horizontalPageScrollSize", u"horizontalScrollPolicy",
       u"horizontalScrollPosition", u"horizontalAcceleration", u"allowHorizontalOffRoll"},
      {horizontalLineScrollSize, horizontalPageScrollSize, horizontalScrollPolicy,
       horizontalScrollPosition, horizontalAcceleration, allowHorizontalOffRoll},
      u"水平滚动条");
}

// Inside the body the parameter icon hides the method of the same name. Eighteen flags are matched
// by position, and the row order again departs from them: iconFillMode is added before needCheck
// and selected.
UIProperties::List UIProperties::icon(bool icon, bool autoSelectMode, bool direction, bool selected,
                                      bool iconFillMode, bool checkColor, bool needCheck,
                                      bool selectedColor, bool selectedAlpha,
                                      bool selectedFontColor, bool iconVerticalAlign,
                                      bool iconHorizontalAlign, bool selectedChange,
                                      bool targetColor, bool mouseOverTargetColor,
                                      bool selectedTargetColor, bool selectedBorderColor,
                                      bool selectedBorderAlpha) {
  D::Rows rows;
  rows.add(icon, [] {
    // A path chosen with the browse button only: the field takes no typing.
    RecordPtr a = D::args(u"icon");
    // The Scan control gets its arguments by hand instead of from one of the row helpers, so its
    // size, colours and font have to be set here. Background and font size are read from
    // UIProperties, which keeps this field in step when those members change.
    a->set(u"buttonLabels", u"浏览");
    a->set(u"width", 220);
    a->set(u"backgroundColor", UIProperties::backColor);
    a->set(u"border", false);
    a->set(u"fontColor", 0);
    a->set(u"fontSize", UIProperties::fntSize);
    return D::descriptor(u"图标路径", u"Scan", a);
  });
  rows.add(autoSelectMode, [] {
    return D::combo(u"选择模式", u"autoSelectMode",
                    D::options({{u"不进行自动选择", u"none"},
                                {u" 水平拖拽选择", u"horizontal"},
                                {u"垂直拖拽选择", u"vertical"}}));
  });
  rows.add(direction, [] {
    return D::combo(
        u"方向", u"direction",
        D::options({{u"右边", u"right"}, {u"底部", u"bottom"}, {u"没有文本", u"none"}}));
  });
  // Keep the second strings equal to those of fillMode in layOut; only the labels are specific to
  // icons.
  rows.add(iconFillMode, [] {
    return D::combo(u"填充模式", u"iconFillMode",
                    D::options({{u"适应边界", u"adapt"},
                                {u"适应边界且不放大", u"adapt_noZoom"},
                                {u"修剪边缘填充", u"clip"},
                                {u"缩放填充", u"scale"},
                                {u"原图大小填充", u"noScale"}}));
  });
  rows.add(needCheck, [] { return D::switchRow(u"需要对号", u"needCheck"); });
  rows.add(selected, [] { return D::switchRow(u"是否选中", u"selected"); });
  rows.add(checkColor, [] { return D::colourRow(u"对号颜色", u"checkColor"); });
  rows.add(selectedColor, [] { return D::colourRow(u"选中背景色", u"selectedColor"); });
  // Opacity is stepped in tenths with 1 as the upper end, so one step down from 1 gives 0.9. The
  // range is written out here and for the border alpha below, so a change inside alphaStepper does
  // not affect either row.
  rows.add(selectedAlpha, [] {
    return D::stepper(u"选中透明度", u"selectedAlpha", Range{std::nullopt, 1, 0.1});
  });
  rows.add(selectedBorderColor, [] { return D::colourRow(u"选中边框色", u"selectedBorderColor"); });
  rows.add(selectedBorderAlpha, [] {
    return D::stepper(u"选中边框透明", u"selectedBorderAlpha", Range{std::nullopt, 1, 0.1});
  });
  rows.add(selectedFontColor, [] { return D::colourRow(u"选中字体色", u"selectedFontColor"); });
  rows.add(iconVerticalAlign, [] {
    return D::combo(
        u"垂直对齐", u"iconVerticalAlign",
        D::options({{u"顶对齐", u"top"}, {u"中间对齐", u"center"}, {u"底对齐", u"bottom"}}));
  });
  rows.add(iconHorizontalAlign, [] {
    return D::combo(
        u"水平对齐", u"iconHorizontalAlign",
        D::options({{u"左对齐", u"left"}, {u"中间对齐", u"center"}, {u"右对齐", u"right"}}));
  });
  rows.add(selectedChange, [] { return D::textRow(u"状态改变", u"selectedChange"); });
  rows.add(targetColor, [] { return D::colourRow(u"图标颜色", u"targetColor"); });
  rows.add(mouseOverTargetColor,
           [] { return D::colourRow(u"经过图标颜色", u"mouseOverTargetColor"); });
  rows.add(selectedTargetColor,
           [] { return D::colourRow(u"选中图标颜色", u"selectedTargetColor"); });
  return rows.list(u"图标属性");
}

// These rows belong to three different groups, so each is wrapped with its own group name and no
// common title is given at the end. The names repeat the titles used by skin, text and basic; they
// must match those strings exactly for the rows to carry the same group.
UIProperties::List UIProperties::checkBoxAndRadioButton(bool labelDirection, bool label,
                                                        bool chineseMode, bool allowNull) {
  D::Rows rows;
  rows.add(labelDirection, [] {
    return D::grouped(D::combo(u"标签方位", u"labelDirection",
                               D::options({{u"靠左", u"left"}, {u"靠右", u"right"}})),
                      u"外观");
  });
  rows.add(label, [] { return D::grouped(D::textRow(u"文本", u"label"), u"文本"); });
  rows.add(chineseMode,
           [] { return D::grouped(D::switchRow(u"中文模式", u"chineseMode"), u"基本属性"); });
  rows.add(allowNull,
           [] { return D::grouped(D::switchRow(u"允许空", u"allowNull"), u"基本属性"); });
  // Called without a title, unlike in the other builders, because the groups are already set row
  // by row.
  return rows.list();
}

// The allowNull property is also offered by checkBoxAndRadioButton, there under the basic group
// and with another label. Turning it on in both lists gives two rows for one property.
UIProperties::List UIProperties::dataProviderProperties(bool dataProvider, bool itemValueField,
                                                        bool itemLabelField, bool itemIconField,
                                                        bool itemNumber, bool defaultSelectedIndex,
                                                        bool defaultText, bool itemRenderer,
                                                        bool allowNull, bool loadFunction,
                                                        bool loadChildren) {
  D::Rows rows;
  // Uses a JSON text control with the ordinary text arguments, since the data source is structured
  // data and not a plain string.
  rows.add(dataProvider,
           [] { return D::descriptor(u"数据源", u"JSONTextInput", D::textArgs(u"dataProvider")); });
  // Both rows carry the same label, so at most one is asked for and loadFunction wins. With both
  // flags true only loadFunction is added; with loadChildren alone true its row is added; with
  // both false the second call passes false. The literal true is enough in the first branch
  // because the flag has just been tested.
  if (loadFunction)
    rows.add(true, [] { return D::textRow(u"加载方法", u"loadFunction"); });
  else
    rows.add(loadChildren, [] { return D::textRow(u"加载方法", u"loadChildren"); });
  rows.add(itemValueField, [] { return D::textRow(u"值属性名", u"itemValueField"); });
  rows.add(itemLabelField, [] { return D::textRow(u"文本属性名", u"itemLabelField"); });
  rows.add(itemIconField, [] { return D::textRow(u"图标", u"itemIconField"); });
  rows.add(itemNumber, [] { return D::stepper(u"选项个数", u"itemNumber", 100); });
  // The range starts at -1, one below the first index of 0, so the lower end has to be stated
  // explicitly.
  rows.add(defaultSelectedIndex, [] {
    return D::stepper(u"默认项位置", u"defaultSelectedIndex", Range{-1, 500});
  });
  rows.add(defaultText, [] { return D::textRow(u"默认文本", u"defaultText"); });
  rows.add(allowNull, [] { return D::switchRow(u"允许空选", u"allowNull"); });
  // Passes only the property name, with no label or control chosen here.
  rows.add(itemRenderer, [] { return D::bare(u"itemRenderer"); });
  return rows.list(u"数据源");
}

// The two limits are independent rows with different figures, 50 and 200, so a caller can show
// either one alone.
UIProperties::List UIProperties::selectedNum(bool minSelected, bool maxSelected) {
  D::Rows rows;
  rows.add(minSelected, [] { return D::stepper(u"最小个数", u"minSelected", 50); });
  rows.add(maxSelected, [] { return D::stepper(u"最大个数", u"maxSelected", 200); });
  return rows.list(u"选中个数");
}

// The names gap and editable are shared with layOut and text. The figure for gap is 20 here but
// 200 in layOut, so the limit a user meets depends on which list supplied the row. The property
// buttonLabels is likewise the argument that icon sets on its own Scan control.
UIProperties::List UIProperties::scan(bool labelWidth, bool buttonClick, bool buttonLabels,
                                      bool buttonGap, bool buttonWidth, bool labelName, bool gap,
                                      bool editable) {
  D::Rows rows;
  rows.add(labelWidth, [] { return D::plainStepper(u"标签宽", u"labelWidth", 10000); });
  rows.add(labelName, [] { return D::textRow(u"标签值", u"labelName"); });
  rows.add(buttonLabels, [] { return D::plainTextRow(u"按钮标签", u"buttonLabels"); });
  rows.add(buttonClick, [] { return D::textRow(u"点击方法", u"buttonClick"); });
  rows.add(buttonGap, [] { return D::stepper(u"按钮间隔", u"buttonGap", 20); });
  rows.add(buttonWidth, [] { return D::plainStepper(u"按钮宽", u"buttonWidth", 10000); });
  rows.add(gap, [] { return D::stepper(u"输入框间隔", u"gap", 20); });
  rows.add(editable, [] { return D::switchRow(u"编辑", u"editable"); });
  return rows.list(u"浏览属性");
}

UIProperties::List UIProperties::media(bool volume, bool muted, bool loop, bool autoPlay,
                                       bool bufferTime) {
  D::Rows rows;
  // Volume borrows the stepper used for opacity, so altering that helper's range or step changes
  // this row as well.
  rows.add(volume, [] { return D::alphaStepper(u"音量", u"volume"); });
  rows.add(muted, [] { return D::switchRow(u"静音", u"muted"); });
  rows.add(loop, [] { return D::switchRow(u"循环播放", u"loop"); });
  rows.add(autoPlay, [] { return D::switchRow(u"自动播放", u"autoPlay"); });
  // Whole seconds from 1 to 60; zero lies outside the range, so the editor does not offer playback
  // without a buffer time.
  rows.add(bufferTime, [] { return D::stepper(u"缓冲时间(秒)", u"bufferTime", Range{1, 60, 1}); });
  return rows.list(u"媒体属性");
}

}  // namespace orvo::framework::component
