#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// The property descriptors through which component types describe their editable properties
// to the visual form designer. A descriptor is a record {label: caption of the row, classPath:
// the editor widget, args: the editor's settings with `valueField` naming the property edited,
// value: the caption of a "LinkButton" editor, propertiesGroup: the group the row is filed
// under}; a bare descriptor has only `args` (and a group): it shows no row, yet its property is
// still saved and reset with the component's store data.
//
// Every builder answers a new list of new descriptors (new `args` and option records too), so
// the caller may change what it gets. Each flag adds its row when true; callers pass leading
// flags and let the rest take their defaults, so the order and defaults of the parameters are
// part of each builder's contract. Rows come in the builder's own order, which may differ from
// the order of its parameters. The font list and the date-format list are shared by every row
// that offers them and must not be changed; the validation-pattern list is a new copy per call.
class UIProperties {
 public:
  UIProperties() = delete;

  using List = std::shared_ptr<ArrayList>;

  // Width of text editors, steppers and drop-downs.
  static constexpr int32_t w = 300;
  static constexpr int32_t switchW = 150;
  static constexpr int32_t colorW = 60;
  // Background of text editors, steppers and drop-downs.
  static constexpr int32_t backColor = 0x626262;
  // Text colour and size of editors.
  static constexpr int32_t fntColor = 0xE1E1E1;
  static constexpr int32_t fntSize = 13;

  // Sets `propertiesGroup` of every descriptor of the list to groupName, replacing the group it
  // had. Items that are not records are skipped; a null list does nothing.
  static void setPropretiesGroup(const List& list, std::u16string_view groupName);

  // Position, size, value, binding, validation, events and printing (group "基本属性").
  // `value` is a flag, or a descriptor record of the caller's that takes the value row's place
  // (and gets the group like the others); any other value counts as its truth value. `click`
  // switches the rows of the click handler and of both print events.
  static List basic(bool x = true, bool y = true, bool width = true, bool height = true,
                    bool complex = true, const platform::value::Value& value = true,
                    bool valueField = true, bool enabled = true, bool visible = true,
                    bool reg = true, bool printVisible = true, bool required = true,
                    bool validateTip = true, bool click = true, bool change = true,
                    bool title = true, bool titleColor = true, bool printPageWidth = false,
                    bool printPageHeight = false, bool valueType = false);

  // Background, border and hover tint (group "外观").
  static List skin(bool background = true, bool backgroundColor = true, bool backgroundAlpha = true,
                   bool border = true, bool borderColor = true, bool borderAlpha = true,
                   bool borderSize = true, bool cornerRadius = true, bool mouseOverColor = true,
                   bool mouseOverAlpha = true);

  // Font, alignment, wrapping, editing and input rules of text (group "文本").
  static List text(bool fontFamily = true, bool fontSize = true, bool fontColor = true,
                   bool fontAlpha = true, bool editable = true, bool horizontalAlign = true,
                   bool multiline = true, bool wordWrap = true, bool bold = true,
                   bool italic = true, bool underline = true, bool leading = true,
                   bool restrict = true, bool leftMargin = true, bool rightMargin = true,
                   bool maxChars = true, bool selectable = true, bool oftenValidateAbled = true,
                   bool isHtmlText = true, bool verticalAlign = true, bool displayAsPassword = true,
                   bool mouseOverFontColor = true, bool mouseOverFontAlpha = true,
                   bool decimalDigits = true);

  // Insets, alignment, gap, orientation, grid cells and fill mode (group "布局").
  static List layOut(bool top = true, bool bottom = true, bool left = true, bool right = true,
                     bool verticalAlign = false, bool horizontalAlign = false, bool gap = false,
                     bool orientation = false, bool gridVGap = false, bool gridHGap = false,
                     bool gridWidth = false, bool gridHeight = false,
                     bool gridVerticalAlign = false, bool gridHorizontalAlign = false,
                     bool fillMode = false);

  // Scrolling of a container, one builder per direction (groups "垂直滚动条", "水平滚动条").
  static List verticalContainer(bool verticalLineScrollSize = true,
                                bool verticalPageScrollSize = true,
                                bool verticalScrollPolicy = true,
                                bool verticalScrollPosition = true,
                                bool verticalAcceleration = true, bool allowVerticalOffRoll = true);
  static List horizontalContainer(bool horizontalLineScrollSize = true,
                                  bool horizontalPageScrollSize = true,
                                  bool horizontalScrollPolicy = true,
                                  bool horizontalScrollPosition = true,
                                  bool horizontalAcceleration = true,
                                  bool allowHorizontalOffRoll = true);

  // Picture, selection and check mark of icon tiles (group "图标属性"). The browse row of the
  // picture's path has no `buttonClick`: the calling component sets its own file chooser.
  static List icon(bool icon = true, bool autoSelectMode = true, bool direction = true,
                   bool selected = true, bool iconFillMode = true, bool checkColor = true,
                   bool needCheck = true, bool selectedColor = true, bool selectedAlpha = true,
                   bool selectedFontColor = true, bool iconVerticalAlign = true,
                   bool iconHorizontalAlign = true, bool selectedChange = true,
                   bool targetColor = true, bool mouseOverTargetColor = false,
                   bool selectedTargetColor = false, bool selectedBorderColor = true,
                   bool selectedBorderAlpha = true);

  // Caption and modes of a check box or radio button; each row carries its own group.
  static List checkBoxAndRadioButton(bool labelDirection = true, bool label = true,
                                     bool chineseMode = false, bool allowNull = false);

  // The option data of choice groups (group "数据源"). One "加载方法" row edits loadFunction
  // when that flag is on, else loadChildren when that one is; itemRenderer is a bare row.
  static List dataProviderProperties(bool dataProvider = true, bool itemValueField = true,
                                     bool itemLabelField = true, bool itemIconField = true,
                                     bool itemNumber = true, bool defaultSelectedIndex = true,
                                     bool defaultText = true, bool itemRenderer = false,
                                     bool allowNull = false, bool loadFunction = false,
                                     bool loadChildren = false);

  // Bounds of the number of ticked items (group "选中个数").
  static List selectedNum(bool minSelected = true, bool maxSelected = true);

  // A browse field's label, buttons and input (group "浏览属性").
  static List scan(bool labelWidth = true, bool buttonClick = true, bool buttonLabels = true,
                   bool buttonGap = true, bool buttonWidth = true, bool labelName = true,
                   bool gap = true, bool editable = true);

  // Playback of a video player (group "媒体属性").
  static List media(bool volume = true, bool muted = true, bool loop = true, bool autoPlay = true,
                    bool bufferTime = true);

  // --- The designer's own palette: builders no component of the app calls (built in
  // UIPropertiesPalette.cpp) ---

  // The application frame's main menu (group "应用属性").
  static List app(bool mainMenu = true, bool mainMenuStyle = true);
  // The captions of a switch's two states (group "文本").
  static List Switch(bool trueLabel = true, bool falseLabel = true);
  // The signature look of a text input; its row is filed under "外观" itself.
  static List textInputProperties(bool signStyle = true);
  // How a drop-down or stepper reads its value (ungrouped) and its button and list (rows in
  // "外观").
  static List comboBoxAndNumericStepper(bool wayOfGetValue = false, bool buttonColor = true,
                                        bool buttonAlpha = true, bool dropListEnabled = true,
                                        bool popUpWidth = true);
  // A numeric stepper's range, step and unit (group "文本"); the range rows take any finite
  // number.
  static List numericStepperProperties(bool dropListEnabled = true, bool maximum = true,
                                       bool minimum = true, bool stepSize = true, bool unit = true);
  // A date field's format, bounds and looks (group "文本").
  static List dateFieldProperties(bool formatString = true, bool minDate = true,
                                  bool maxDate = true, bool isShowTodayDate = true,
                                  bool iconVisible = true);
  // Cascading drop-downs: sizes and gaps in "外观", the number of levels in "数据源".
  static List cascade(bool rowHeight = true, bool labelWidth = true, bool comboBoxWidth = true,
                      bool horizontalGap = true, bool verticalGap = true, bool comboBoxAlpha = true,
                      bool level = false);
  // A line's colour, weight, alpha and direction (every row in "外观").
  static List lineProperties(bool lineColor = true, bool lineWeight = true, bool lineAlpha = true,
                             bool direction = true);
  // A picture reader's buttons (group "基本属性").
  static List imageReader(bool buttonHeight = true, bool buttonWidth = true, bool buttons = true);
  // A scroll bar's direction, amounts, positions and content size (no group at all).
  static List scroll(bool direction = true, bool lineScrollSize = true,
                     bool maxScrollPosition = true, bool minScrollPosition = true,
                     bool pageScrollSize = true, bool pageSize = true, bool scrollPosition = true,
                     bool contentWidth = true, bool contentHeight = true);
  // A value range of two fields (group "区间属性"). startValueField and endValueField add no
  // row; the four bound rows name no editor.
  static List between(bool type = false, bool startLabel = true, bool endLabel = true,
                      bool startMin = true, bool startMax = true, bool endMin = true,
                      bool endMax = true, bool needButtonIcon = true, bool dateFormatString = true,
                      bool numStepSize = true, bool startValueField = true,
                      bool endValueField = true, bool labelWidth = true,
                      bool validateDoubleComponent = true);

  // The paged data grid with its menus, search forms, import and export, row colours (group
  // "数据视图属性") and column heads (group "数据表头属性"). Unlike every other builder most of
  // its 71 rows come whatever the flags say.
  static List dataViewer(bool dataProvider = true, bool headProvider = true,
                         bool showSearchFormOnTop = false, bool showSearchAsIndexFormOnTop = false);
  // A data viewer bound to an entity class (group "数据视图属性"); searchClick adds no row.
  static List daoAbleViewer(bool showSearchMenu = true, bool searchClick = true,
                            bool showDataOnRefresh = true, bool daoAbleClassPath = true,
                            bool excelHasAuid = true, bool showSearchAsIndexMenu = true,
                            bool useDaoExportExcel = true);

  // The workflow diagram (group "流程属性" throughout). Bare rows list properties saved with
  // the diagram that get no row in the sheet.
  static List workFlowNode(bool id = true, bool afterServerAction = true,
                           bool afterClientAction = true, bool arrowOutsId = true);
  static List workFlowSelectNode(bool resultField = true);
  static List workFlowArrow(bool id = true, bool condition = true, bool endComponentId = true,
                            bool arrowColor = true, bool labelXY = true);
  // `editPropertyList` may be any value: a true-ish one adds its row.
  static List workFlowTaskNode(bool executor = true,
                               const platform::value::Value& editPropertyList = true,
                               bool viewPath = true, bool effectTime = true, bool autoSubmit = true,
                               bool needVerifyPassword2 = true, bool requestToReview = true);
  static List workFlow(bool resultField = true, bool viewPath = true, bool executorList = true);
};

}  // namespace orvo::framework::component
