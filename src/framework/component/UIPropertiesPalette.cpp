// The builders of UIProperties for the designer's own palette: application frame, switches,
// drop-downs and steppers, date fields, cascades, lines, picture readers, scroll bars, value
// ranges, the data viewer and the workflow diagram. No component class of the app calls them.
#include "framework/component/UIProperties.h"

#include <string_view>

#include "framework/ArrayList.h"
#include "framework/component/DescriptorRows.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/MathUtil.h"

namespace orvo::framework::component {

using platform::value::Record;
using platform::value::Value;

namespace {

using D = DescriptorRows;
using Range = DescriptorRows::Range;
using RecordPtr = DescriptorRows::RecordPtr;

// Any finite number, in steps of 0.0001, without drop list.
RecordPtr anyNumberStepper(std::u16string_view label, std::u16string_view valueField) {
  // The braces fill the range by position: lower bound, upper bound, step, drop list. All four are
  // given here, while Range{1, 10} in cascade stops after the bounds and leaves the other two at
  // their defaults, so a reordering of the fields would change every such call without a compile
  // error.
  return D::stepper(label, valueField,
                    Range{tools::MathUtil::minNumber, tools::MathUtil::maxNumber, 0.0001, false});
}

// Serves the formatString row of dateFieldProperties and the dateFormatString row of between. Both
// get the same option list, so a change made to it through one descriptor would show up in the
// other.
RecordPtr dateFormatCombo(std::u16string_view label, std::u16string_view valueField) {
  return D::combo(label, valueField, Value(tools::DateUtil::dateFormatList()));
}

// The designer's drop-down of the form's value fields.
RecordPtr valueFieldsCombo(std::u16string_view label, std::u16string_view valueField) {
  // The editor is named by its full class path, unlike the short names such as Scan or DateField
  // used elsewhere here. No options are passed along with the property name.
  return D::descriptor(label, u"orvo.framework.design.ValueFieldsComboBox",
                       D::comboArgs(valueField));
}

// The browse field of the class path of the form a workflow step shows; `width` 0 sets none.
RecordPtr viewPathScan(double width) {
  // The settings are put together by hand here because the row needs its own mix of them. Caption
  // and property are fixed, so the two callers, workFlowTaskNode and workFlow, differ in the width
  // alone.
  RecordPtr a = D::args(u"viewPath");
  // The key is left out altogether when no width is wanted, rather than stored as 0. workFlow
  // passes 220 and gets a width of 220; workFlowTaskNode passes 0 and gets a record without the
  // key. A negative width is treated like 0.
  if (width > 0) a->set(u"width", width);
  a->set(u"editable", true);
  a->set(u"backgroundColor", UIProperties::backColor);
  a->set(u"border", false);
  a->set(u"fontColor", UIProperties::fntColor);
  a->set(u"fontSize", UIProperties::fntSize);
  a->set(u"oftenValidateAbled", false);
  return D::descriptor(u"表单路径", u"Scan", a);
}

// A row with the text editor's settings that names no editor.
RecordPtr editorless(std::u16string_view label, std::u16string_view valueField) {
  // The record is made directly so that it has no classPath key at all. It still differs from a
  // bare descriptor, because it carries a caption; code that reads the descriptor must be ready
  // for a label without an editor.
  return Record::make({{u"label", Value(label)}, {u"args", D::textArgs(valueField)}});
}

// The data viewer's rows, in list order: caption, property, and the editor when it is not a
// switch.
struct ViewerRow {
  // Both views point at string literals, which live as long as the program, so the tables own
  // nothing and the views may be passed on freely.
  std::u16string_view label;
  // This name does two jobs: it is the property the row edits and the key by which dataViewer
  // looks up the row's flag. Renaming a property that hangs on a flag means renaming it in that
  // lookup too, or the row will come whatever the flag says.
  std::u16string_view valueField;
  // A plain function pointer keeps the tables constexpr. It accepts a function with just these two
  // parameters or a lambda without captures, which converts to it; a builder that needs a limit or
  // an option list as well has to be wrapped in one of those. The result must be a RecordPtr.
  RecordPtr (*make)(std::u16string_view label, std::u16string_view valueField);
};

// Pairs the JSON editor with the ordinary text editor settings; used directly for dataProvider and
// sortFields, and as the base of plainJson.
RecordPtr json(std::u16string_view label, std::u16string_view valueField) {
  return D::descriptor(label, u"JSONTextInput", D::textArgs(valueField));
}
RecordPtr plainJson(std::u16string_view label, std::u16string_view valueField) {
  RecordPtr row = json(label, valueField);
  // The row is finished first and its args record is then changed in place. This touches no other
  // row, since each call builds its own args; keep it that way if the settings are ever cached.
  row->get(u"args").asRecord()->set(u"oftenValidateAbled", false);
  return row;
}
// Fixes the number at 2000 so that the function fits ViewerRow::make, which hands over caption and
// property only. Four rows of the grid table and the head height share it, so a change here
// affects all five.
RecordPtr rowStepper(std::u16string_view label, std::u16string_view valueField) {
  return D::plainStepper(label, valueField, 2000);
}
// Adapter for the table: it adds the option list that ViewerRow::make has no parameter for. The
// list is the theme's shared one, so the row must be treated as read-only in that part.
RecordPtr fontList(std::u16string_view label, std::u16string_view valueField) {
  return D::combo(label, valueField, Value(system::Theme::fontList()));
}
// Adapter of the same kind as fontList, with the left, centre and right choices as its options.
RecordPtr alignment(std::u16string_view label, std::u16string_view valueField) {
  return D::combo(label, valueField, D::leftCenterRight());
}
RecordPtr headLink(std::u16string_view label, std::u16string_view valueField) {
  RecordPtr row = D::linkRow(label, valueField);
  // Sets the size on the row's own args after the row is built, so other link rows, such as the
  // buttons row of imageReader, are not affected.
  row->get(u"args").asRecord()->set(u"fontSize", UIProperties::fntSize);
  return row;
}

// Rows 1 to 52: the grid, its menus and forms (group "数据视图属性"); 1, 20 and 21 hang on
// flags.
constexpr ViewerRow kViewerRows[] = {
    {u"数据源", u"dataProvider", json},
    {u"多页显示", u"multiPage", D::switchRow},
    {u"页数据量", u"pageLength", [](auto l, auto f) { return D::plainStepper(l, f, 20000); }},
    {u"行编辑字段", u"itemEditAbleField", D::textRow},
    {u"显示选中列", u"showSelectColumn", D::switchRow},
    {u"显示全选", u"showSelectAllMenu", D::switchRow},
    {u"显示反选", u"showInvertSelectAllMenu", D::switchRow},
    {u"定制表头", u"showCustomHeader", D::switchRow},
    {u"选择表头", u"showSelectHeader", D::switchRow},
    {u"选择列名称", u"dataGridSelectedField", D::textRow},
    {u"显示操作列", u"showOperationColumn", D::switchRow},
    {u"操作列文本", u"operationLabel", D::borderedTextRow},
    {u"操作列宽度", u"operationColumnWidth",
     [](auto l, auto f) {
       // The two empty values are placeholders: the drop-list setting is the fourth field, so
       // lower bound and step have to be written out as unset to reach it. The result names an
       // upper bound of 100000 and a drop list, nothing more.
       return D::stepper(l, f, Range{std::nullopt, 100000, std::nullopt, true});
     }},
    {u"创建操作文本", u"createOperationLabelFunction", D::borderedTextRow},
    {u"显示选择列", u"showSelectColumn", D::switchRow},
    {u"显示移动列", u"showMoveColumn", D::switchRow},
    {u"按钮式菜单", u"popupWindowMode", D::switchRow},
    {u"上方显示菜单", u"showMenuOnTop", D::switchRow},
    {u"新增表单", u"showAddFormOnTop", D::switchRow},
    {u"查询表单", u"showSearchFormOnTop", D::switchRow},
    {u"索引表单", u"showSearchAsIndexFormOnTop", D::switchRow},
    {u"显示删除", u"showDeleteMenu", D::switchRow},
    {u"显示添加", u"showAddMenu", D::switchRow},
    {u"显示保存", u"showSaveMenu", D::switchRow},
    {u"导出Excel", u"showExportExcel", D::switchRow},
    {u"导入Excel", u"showImportExcel", D::switchRow},
    {u"导出数据", u"showExportData", D::switchRow},
    {u"导入数据", u"showImportData", D::switchRow},
    {u"数据改变", u"dataChanged", D::textRow},
    {u"首页尾页", u"showToFirstAndToLast", D::switchRow},
    {u"可排序", u"sortable", D::switchRow},
    {u"排序字段", u"sortFields", json},
    {u"降序排列", u"descending", D::switchRow},
    {u"模糊检索", u"showFuzzySearch", D::switchRow},
    {u"网格线(底)", u"bottomBorder", D::switchRow},
    {u"网格颜色", u"gridLineColor", D::colourRow},
    {u"网格色(底)", u"bottomBorderColor", D::colourRow},
    {u"内边框粗细", u"dataGridBorderSize",
     [](auto l, auto f) {
       // Same form as the operation column's width, with an upper bound of 20: lower bound and
       // step stay unset and the drop list is switched on.
       return D::stepper(l, f, Range{std::nullopt, 20, std::nullopt, true});
     }},
    {u"内边框颜色", u"dataGridBorderColor", D::colourRow},
    {u"选择行颜色", u"selectedLineBackgroudcolor", D::colourRow},
    {u"经过行颜色", u"mouseOverLineBackgroudcolor", D::colourRow},
    {u"偶数行颜色", u"evenLineBackgroudcolor", D::colourRow},
    {u"奇数行颜色", u"oddLineBackgroudcolor", D::colourRow},
    {u"打印表背景", u"printGridBackground", D::switchRow},
    {u"更新", u"canUpdate", D::switchRow},
    {u"全局编辑", u"editable", D::switchRow},
    {u"直接添加", u"directAdd", D::switchRow},
    {u"权限设置", u"limitEnabled", D::switchRow},
    {u"表单标签宽", u"formLabelWidth", rowStepper},
    {u"菜单距表格", u"menuBetweenDataGrid", rowStepper},
    {u"行高", u"rowHeight", rowStepper},
    {u"分页高度", u"pageGroupHeight", rowStepper},
};

// Rows 53 to 71: the column heads (group "数据表头属性"); 53 hangs on its flag.
constexpr ViewerRow kHeadRows[] = {
    {u"数据表头", u"headProvider", headLink},
    {u"强显字段", u"dataGridFieldVisible", plainJson},
    {u"表头背景色", u"headBackgroundColor", D::colourRow},
    {u"表头高度", u"headHeight", rowStepper},
    {u"交换列位置", u"canMoveColumn", D::switchRow},
    {u"改变列宽度", u"canResizeColumn", D::switchRow},
    {u"字体", u"headFontFamily", fontList},
    {u"字号", u"headFontSize",
     [](auto l, auto f) {
       // Sizes run from 8 to 130; step and drop list are not named and keep the defaults of the
       // range.
       return D::stepper(l, f, Range{8, 130});
     }},
    {u"字体透明度", u"headFontAlpha", D::alphaStepper},
    {u"水平对齐", u"headTextAlign", alignment},
    {u"字体颜色", u"headFontColor", D::colourRow},
    {u"文本多行", u"headMultiline", D::switchRow},
    {u"自动换行", u"headWordWrap", D::switchRow},
    {u"选择文本", u"headSelectable", D::switchRow},
    {u"文本粗体", u"headBold", D::switchRow},
    {u"文本斜体", u"headItalic", D::switchRow},
    {u"文本行间距", u"headLeading", [](auto l, auto f) { return D::stepper(l, f, 100); }},
    {u"文本左边距", u"headLeftMargin", [](auto l, auto f) { return D::stepper(l, f, 50); }},
    {u"文本右边距", u"headRightMargin", [](auto l, auto f) { return D::stepper(l, f, 50); }},
};

}  // namespace

// Shows the pattern the simpler builders follow: one add per flag, in the order the rows are to
// appear, then a closing list call that files all of them under a single group.
UIProperties::List UIProperties::app(bool mainMenu, bool mainMenuStyle) {
  D::Rows rows;
  rows.add(mainMenu, [] { return D::textRow(u"主菜单", u"mainMenu"); });
  rows.add(mainMenuStyle, [] { return D::textRow(u"主菜单样式", u"mainMenuStyle"); });
  return rows.list(u"应用属性");
}

// The capital letter is needed, since the lower-case word is a C++ keyword and cannot name a
// method.
UIProperties::List UIProperties::Switch(bool trueLabel, bool falseLabel) {
  D::Rows rows;
  rows.add(trueLabel, [] { return D::plainTextRow(u"true标签", u"trueLabel"); });
  rows.add(falseLabel, [] { return D::plainTextRow(u"false标签", u"falseLabel"); });
  return rows.list(u"文本");
}

UIProperties::List UIProperties::textInputProperties(bool signStyle) {
  D::Rows rows;
  // The row is given its group here, one by one, which is why the list below is closed without a
  // group name.
  rows.add(signStyle, [] { return D::grouped(D::switchRow(u"签名样式", u"signStyle"), u"外观"); });
  return rows.list();
}

// Mixes rows with and without a group, so each look row is tagged by itself. With the defaults the
// answer has four rows, all in one group; switching wayOfGetValue on puts a fifth, ungrouped one
// in front of them.
UIProperties::List UIProperties::comboBoxAndNumericStepper(bool wayOfGetValue, bool buttonColor,
                                                           bool buttonAlpha, bool dropListEnabled,
                                                           bool popUpWidth) {
  D::Rows rows;
  rows.add(wayOfGetValue, [] {
    // Each option pairs the caption shown with the value behind it: the entry captioned 缓存, for
    // example, stands for tempValue. The captions can be reworded freely, but the values are what
    // the property holds.
    return D::combo(u"取值方式", u"wayOfGetValue",
                    D::options({{u"文本", u"textField"},
                                {u"缓存", u"tempValue"},
                                {u"选中项", u"selectedItem"},
                                {u"数据源", u"dataProvider"}}));
  });
  rows.add(buttonColor,
           [] { return D::grouped(D::colourRow(u"按钮颜色", u"buttonColor"), u"外观"); });
  rows.add(buttonAlpha,
           [] { return D::grouped(D::alphaStepper(u"按钮透明度", u"buttonAlpha"), u"外观"); });
  rows.add(dropListEnabled,
           [] { return D::grouped(D::switchRow(u"下拉列表", u"dropListEnabled"), u"外观"); });
  rows.add(popUpWidth,
           [] { return D::grouped(D::stepper(u"选择框宽度", u"popUpWidth", 300), u"外观"); });
  // No group is passed, so the wayOfGetValue row stays ungrouped and the others keep the group
  // they were given above.
  return rows.list();
}

// comboBoxAndNumericStepper offers dropListEnabled as well, also on by default but under another
// group. A caller that joins both lists should switch the flag off in one of them, or the property
// gets two rows.
UIProperties::List UIProperties::numericStepperProperties(bool dropListEnabled, bool maximum,
                                                          bool minimum, bool stepSize, bool unit) {
  D::Rows rows;
  rows.add(dropListEnabled, [] { return D::switchRow(u"下拉表形式", u"dropListEnabled"); });
  rows.add(maximum, [] { return anyNumberStepper(u"最大值", u"maximum"); });
  rows.add(minimum, [] { return anyNumberStepper(u"最小值", u"minimum"); });
  rows.add(stepSize, [] { return anyNumberStepper(u"步长", u"stepSize"); });
  rows.add(unit, [] { return D::textRow(u"单位", u"unit"); });
  return rows.list(u"文本");
}

UIProperties::List UIProperties::dateFieldProperties(bool formatString, bool minDate, bool maxDate,
                                                     bool isShowTodayDate, bool iconVisible) {
  // Local helper for the two bound rows: the text editor settings under a DateField editor. The
  // lambdas below capture it by reference, so they must not be kept beyond this call.
  const auto dateField = [](std::u16string_view label, std::u16string_view valueField) {
    RecordPtr a = D::textArgs(valueField);
    // Concerns the date editor inside the property sheet, whose own icon is hidden. It is
    // unrelated to the iconVisible row further down, which edits the property of that name on the
    // component being designed.
    a->set(u"iconVisible", false);
    return D::descriptor(label, u"DateField", a);
  };
  D::Rows rows;
  rows.add(formatString, [] { return dateFormatCombo(u"日期格式", u"formatString"); });
  rows.add(minDate, [&] { return dateField(u"起始日期", u"minDate"); });
  rows.add(maxDate, [&] { return dateField(u"截止日期", u"maxDate"); });
  rows.add(isShowTodayDate, [] { return D::switchRow(u"显示今天", u"isShowTodayDate"); });
  rows.add(iconVisible, [] { return D::switchRow(u"显示图标", u"iconVisible"); });
  return rows.list(u"文本");
}

UIProperties::List UIProperties::cascade(bool rowHeight, bool labelWidth, bool comboBoxWidth,
                                         bool horizontalGap, bool verticalGap, bool comboBoxAlpha,
                                         bool level) {
  // Tags a single row with its group. The builder needs this per row because level belongs to a
  // different group from the rest. With the defaults six rows come, all tagged here; level adds
  // the seventh.
  const auto look = [](RecordPtr row) { return D::grouped(std::move(row), u"外观"); };
  D::Rows rows;
  rows.add(rowHeight, [&] { return look(D::stepper(u"行高", u"rowHeight", 200)); });
  rows.add(labelWidth, [&] { return look(D::stepper(u"标签宽度", u"labelWidth", 300)); });
  rows.add(comboBoxWidth, [&] { return look(D::stepper(u"单选框宽度", u"comboBoxWidth", 300)); });
  rows.add(horizontalGap, [&] { return look(D::stepper(u"水平间距", u"horizontalGap", 300)); });
  rows.add(verticalGap, [&] { return look(D::stepper(u"垂直间距", u"verticalGap", 400)); });
  rows.add(comboBoxAlpha, [&] { return look(D::alphaStepper(u"组件透明度", u"comboBoxAlpha")); });
  rows.add(level, [] {
    // Limits the number of levels to between 1 and 10.
    return D::grouped(D::stepper(u"级别", u"level", Range{1, 10}), u"数据源");
  });
  // Closed without a group, because a group name given here would apply to the whole list and pull
  // level out of 数据源.
  return rows.list();
}

UIProperties::List UIProperties::lineProperties(bool lineColor, bool lineWeight, bool lineAlpha,
                                                bool direction) {
  const auto look = [](RecordPtr row) { return D::grouped(std::move(row), u"外观"); };
  D::Rows rows;
  rows.add(lineColor, [&] { return look(D::colourRow(u"线条颜色", u"lineColor")); });
  // An empty range names no bound and no step, so the row relies entirely on the defaults of the
  // range.
  rows.add(lineWeight, [&] { return look(D::stepper(u"线条粗细", u"lineWeight", Range{})); });
  rows.add(lineAlpha, [&] {
    // Names an upper bound of 1 and a step of 0.1 and leaves the lower bound unset. The range is
    // written out here instead of using the alpha stepper that other transparency rows share, so a
    // change to that one does not reach this row.
    return look(D::stepper(u"线条透明度", u"lineAlpha", Range{std::nullopt, 1, 0.1}));
  });
  rows.add(direction, [&] {
    // The stored values, horizontal and vertical, are the same as in the direction row of scroll;
    // only the captions differ.
    return look(D::combo(u"线条方向", u"direction",
                         D::options({{u"横向", u"horizontal"}, {u"纵向", u"vertical"}})));
  });
  return rows.list();
}

// Height comes before width both in the parameters and in the rows. Both flags are plain bools, so
// swapped arguments would compile and switch the wrong row.
UIProperties::List UIProperties::imageReader(bool buttonHeight, bool buttonWidth, bool buttons) {
  D::Rows rows;
  rows.add(buttonHeight, [] { return D::plainStepper(u"按钮高度", u"buttonHeight", 10000); });
  rows.add(buttonWidth, [] { return D::plainStepper(u"按钮宽度", u"buttonWidth", 10000); });
  rows.add(buttons, [] { return D::linkRow(u"按钮", u"buttons"); });
  return rows.list(u"基本属性");
}

// The rows are left without a group; a caller that wants one can pass the finished list to
// setPropretiesGroup, which sets it on every descriptor.
UIProperties::List UIProperties::scroll(bool direction, bool lineScrollSize, bool maxScrollPosition,
                                        bool minScrollPosition, bool pageScrollSize, bool pageSize,
                                        bool scrollPosition, bool contentWidth,
                                        bool contentHeight) {
  D::Rows rows;
  rows.add(direction, [] {
    return D::combo(u"滚动条方向", u"direction",
                    D::options({{u"水平", u"horizontal"}, {u"垂直", u"vertical"}}));
  });
  // The step of the arrows gets 1000, where the seven steppers after it get 20000.
  rows.add(lineScrollSize, [] { return D::plainStepper(u"箭头滚动量", u"lineScrollSize", 1000); });
  rows.add(maxScrollPosition,
           [] { return D::plainStepper(u"滚动最大值", u"maxScrollPosition", 20000); });
  rows.add(minScrollPosition,
           [] { return D::plainStepper(u"滚动最小值", u"minScrollPosition", 20000); });
  rows.add(pageScrollSize, [] { return D::plainStepper(u"滑道滚动量", u"pageScrollSize", 20000); });
  rows.add(pageSize, [] { return D::plainStepper(u"一页行数", u"pageSize", 20000); });
  rows.add(scrollPosition, [] { return D::plainStepper(u"当前位置", u"scrollPosition", 20000); });
  rows.add(contentWidth, [] { return D::plainStepper(u"容器宽度", u"contentWidth", 20000); });
  rows.add(contentHeight, [] { return D::plainStepper(u"容器高度", u"contentHeight", 20000); });
  return rows.list();
}

// The two unnamed flags add no row but hold their places: all parameters are bool, so removing
// them would silently shift the arguments meant for labelWidth and validateDoubleComponent. With
// the defaults eleven rows come; type adds a twelfth at the front.
UIProperties::List UIProperties::between(bool type, bool startLabel, bool endLabel, bool startMin,
                                         bool startMax, bool endMin, bool endMax,
                                         bool needButtonIcon, bool dateFormatString,
                                         bool numStepSize, bool /*startValueField*/,
                                         bool /*endValueField*/, bool labelWidth,
                                         bool validateDoubleComponent) {
  D::Rows rows;
  rows.add(type, [] {
    return D::combo(u"区间类型", u"type",
                    D::options({{u"日期型", u"date"}, {u"数值型", u"numeric"}}));
  });
  rows.add(startLabel, [] { return D::textRow(u"起始标签", u"startLabel"); });
  rows.add(endLabel, [] { return D::textRow(u"结束标签", u"endLabel"); });
  rows.add(startMin, [] { return editorless(u"起始最小值", u"startMin"); });
  rows.add(startMax, [] { return editorless(u"起始最大值", u"startMax"); });
  rows.add(endMin, [] { return editorless(u"结束最小值", u"endMin"); });
  rows.add(endMax, [] { return editorless(u"结束最大值", u"endMax"); });
  rows.add(dateFormatString, [] { return dateFormatCombo(u"日期格式", u"dateFormatString"); });
  rows.add(numStepSize, [] { return D::stepper(u"数值步长", u"numStepSize", 100); });
  // This row comes after the date format and the number step although its flag stands before
  // theirs, so the parameter list cannot be read as the order of the rows.
  rows.add(needButtonIcon, [] { return D::switchRow(u"右侧图标", u"needButtonIcon"); });
  rows.add(labelWidth, [] { return D::stepper(u"标签宽度", u"labelWidth", 100); });
  rows.add(validateDoubleComponent,
           [] { return D::switchRow(u"验证双组件", u"validateDoubleComponent"); });
  return rows.list(u"区间属性");
}

// Walks the two tables in turn and asks one lookup whether each row is wanted. With the defaults
// the two search form rows drop out and 69 of the 71 rows come; with all four flags off 67 remain.
UIProperties::List UIProperties::dataViewer(bool dataProvider, bool headProvider,
                                            bool showSearchFormOnTop,
                                            bool showSearchAsIndexFormOnTop) {
  // Maps a property name to its flag. Both tables go through it, which works because the four
  // names looked up are each used by a single row.
  const auto on = [&](std::u16string_view field) {
    if (field == u"dataProvider") return dataProvider;
    if (field == u"showSearchFormOnTop") return showSearchFormOnTop;
    if (field == u"showSearchAsIndexFormOnTop") return showSearchAsIndexFormOnTop;
    if (field == u"headProvider") return headProvider;
    // Rows without a flag of their own are always included, so a new table entry appears without
    // any change here.
    return true;
  };
  D::Rows rows;
  for (const ViewerRow& r : kViewerRows)
    rows.add(on(r.valueField), [&] { return r.make(r.label, r.valueField); });
  // The list is closed with the grid's group before the head rows are added. Adding those first
  // would file them under this group as well and lose the split between the two.
  List list = rows.list(u"数据视图属性");
  for (const ViewerRow& r : kHeadRows) {
    // The head rows go straight onto the finished list, so each one has to be given its group by
    // hand.
    if (on(r.valueField))
      list->addItem(Value(D::grouped(r.make(r.label, r.valueField), u"数据表头属性")));
  }
  return list;
}

// The unnamed second flag keeps the arguments after it in place. The group is the one dataViewer
// uses for its grid rows, so both lists can be joined and appear under one heading.
UIProperties::List UIProperties::daoAbleViewer(bool showSearchMenu, bool /*searchClick*/,
                                               bool showDataOnRefresh, bool daoAbleClassPath,
                                               bool excelHasAuid, bool showSearchAsIndexMenu,
                                               bool useDaoExportExcel) {
  D::Rows rows;
  rows.add(showSearchMenu, [] { return D::switchRow(u"显示搜索", u"showSearchMenu"); });
  rows.add(showDataOnRefresh, [] { return D::switchRow(u"刷新时显示数据", u"showDataOnRefresh"); });
  // Comes before the class path row, the reverse of the order of their flags.
  rows.add(excelHasAuid, [] { return D::switchRow(u"导出Auid", u"excelHasAuid"); });
  rows.add(daoAbleClassPath, [] { return D::textRow(u"持久类路径", u"daoAbleClassPath"); });
  rows.add(showSearchAsIndexMenu,
           [] { return D::switchRow(u"索引查询", u"showSearchAsIndexMenu"); });
  rows.add(useDaoExportExcel, [] { return D::switchRow(u"Dao导Excel", u"useDaoExportExcel"); });
  return rows.list(u"数据视图属性");
}

// With the defaults four descriptors come, but only the two in the middle are rows to edit. The
// bare ones at either end must stay in the list for id and arrowOutsId to be saved with the node.
UIProperties::List UIProperties::workFlowNode(bool id, bool afterServerAction,
                                              bool afterClientAction, bool arrowOutsId) {
  D::Rows rows;
  rows.add(id, [] { return D::bare(u"id"); });
  rows.add(afterServerAction, [] { return D::textRow(u"后台方法", u"afterServerAction"); });
  rows.add(afterClientAction, [] { return D::textRow(u"前台方法", u"afterClientAction"); });
  rows.add(arrowOutsId, [] { return D::bare(u"arrowOutsId"); });
  return rows.list(u"流程属性");
}

UIProperties::List UIProperties::workFlowSelectNode(bool resultField) {
  D::Rows rows;
  rows.add(resultField, [] { return valueFieldsCombo(u"结果字段", u"resultField"); });
  return rows.list(u"流程属性");
}

// labelXY is the last flag but the second descriptor, next to the other bare one at the top;
// endComponentId is bare too.
UIProperties::List UIProperties::workFlowArrow(bool id, bool condition, bool endComponentId,
                                               bool arrowColor, bool labelXY) {
  D::Rows rows;
  rows.add(id, [] { return D::bare(u"id"); });
  rows.add(labelXY, [] { return D::bare(u"labelXY"); });
  rows.add(condition, [] {
    RecordPtr row = D::textRow(u"条件", u"condition");
    // Takes the key out of the row's own args instead of setting it to false as viewPathScan does,
    // so the editor is given no border setting at all.
    row->get(u"args").asRecord()->remove(u"border");
    return row;
  });
  rows.add(endComponentId, [] { return D::bare(u"endComponentId"); });
  rows.add(arrowColor, [] { return D::colourRow(u"连接线颜色", u"arrowColor"); });
  return rows.list(u"流程属性");
}

// Only the truth value of editPropertyList is used, to decide whether its row comes. Nothing of
// its content reaches the descriptor, which names the property and leaves the value to the
// component.
UIProperties::List UIProperties::workFlowTaskNode(bool executor, const Value& editPropertyList,
                                                  bool viewPath, bool effectTime, bool autoSubmit,
                                                  bool needVerifyPassword2, bool requestToReview) {
  D::Rows rows;
  // The drop-down is built without options, as this builder has no list of executors to offer.
  rows.add(executor,
           [] { return D::descriptor(u"执行人", u"ComboBox", D::comboArgs(u"executor")); });
  rows.add(editPropertyList.toBoolean(),
           [] { return D::linkRow(u"可编辑属性", u"editPropertyList"); });
  rows.add(viewPath, [] { return viewPathScan(0); });
  rows.add(effectTime, [] { return D::stepper(u"有效期", u"effectTime", Range{}); });
  rows.add(autoSubmit, [] { return D::switchRow(u"自动提交", u"autoSubmit"); });
  rows.add(needVerifyPassword2, [] { return D::switchRow(u"密码验证", u"needVerifyPassword2"); });
  rows.add(requestToReview, [] { return D::switchRow(u"请求审核", u"requestToReview"); });
  return rows.list(u"流程属性");
}

// The rows come in the reverse order of the flags: executor list, form path, result field. The
// result field row is the same as the one workFlowSelectNode builds.
UIProperties::List UIProperties::workFlow(bool resultField, bool viewPath, bool executorList) {
  D::Rows rows;
  rows.add(executorList, [] { return D::linkRow(u"执行人列表", u"executorList"); });
  rows.add(viewPath, [] { return viewPathScan(220); });
  rows.add(resultField, [] { return valueFieldsCombo(u"结果字段", u"resultField"); });
  return rows.list(u"流程属性");
}

}  // namespace orvo::framework::component
