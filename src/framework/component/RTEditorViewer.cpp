/*
 * Shows stored rich content as a vertical run of child blocks and reads those blocks back into the
 * same kind of list. setValue clears the children and builds one block per usable item, using
 * RTEditorUtil for text and pictures and a player looked up by class path for video. getValue
 * walks the children in order, so the blocks themselves are the only record of the content. Look
 * settings are handed to blocks as they are made, so they have to be set before the value.
 */
#include "framework/component/RTEditorViewer.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/RTEditorUtil.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Answered by the getters while the property is unset, without being stored.
constexpr double kWidth = 500;
constexpr double kHeight = 550;

// The entries of an item given as a plain array (or, leniently, as a list); empty otherwise.
std::vector<Value> entriesOf(const Value& item) {
  // The entries are copied out, so the caller's vector doesn't depend on the item staying alive.
  if (auto a = item.asArray()) return a->items;
  if (auto l = item.as<ArrayList>()) {
    if (l->source()) return l->source()->items;
  }
  return {};
}

// Makes short items usable: ["text", runs] has no entry 2, so its text reads as null and is shown
// as "".
Value entry(const std::vector<Value>& e, size_t i) { return i < e.size() ? e[i] : Value::null(); }

}  // namespace

// The ratio is read once, here. With a ratio of 2 the gap, top and bottom become 20 and the left
// and right 40.
RTEditorViewer::RTEditorViewer() {
  const double r = Theme::ratio;
  setGap(10 * r);
  setTop(10 * r);
  setLeft(20 * r);
  setRight(20 * r);
  setBottom(10 * r);
}

RTEditorViewer::~RTEditorViewer() = default;

std::u16string RTEditorViewer::classPath() const { return std::u16string(kClassPath); }

double RTEditorViewer::width() const { return isDefault(u"width") ? kWidth : VGroup::width(); }

double RTEditorViewer::height() const { return isDefault(u"height") ? kHeight : VGroup::height(); }

bool RTEditorViewer::background() const {
  return isDefault(u"background") ? false : VGroup::background();
}

// While unset, the theme is asked on each call, so a theme change reaches blocks built afterwards.
uint32_t RTEditorViewer::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

int32_t RTEditorViewer::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

// --- Value ---

void RTEditorViewer::setValue(const Value& obj, bool) {
  clearChildren();
  // Needs a viewer already owned by a shared_ptr; shared_from_this throws otherwise, so a
  // constructor can't call setValue.
  auto self = std::static_pointer_cast<UIComponent>(shared_from_this());
  auto list = obj.as<ArrayList>();
  // Null, an empty list or a value that is not an ArrayList still leaves one empty text block.
  // getValue drops that block, so the result reads back as an empty list.
  if (!list || list->length() == 0) {
    RTEditorUtil::createText(fontFamily(), fontColor(), fontSize(), background(), backgroundAlpha(),
                             backgroundColor(), false, 0, Value::null(), self, 0);
    return;
  }
  const int32_t n = list->length();
  for (int32_t i = 0; i < n; ++i) {
    const std::vector<Value> e = entriesOf(list->getItemAt(i));
    if (e.empty()) continue;
    const Value kind = e[0];
    if (!kind.isString()) continue;
    if (kind.asString() == u"text") {
      // The item stores its runs at 1 and its text at 2, while createText takes the text first,
      // hence the swapped order. numChildren() as index appends: after one text and one skipped
      // item, the next block goes in at 1.
      RTEditorUtil::createText(fontFamily(), fontColor(), fontSize(), background(),
                               backgroundAlpha(), backgroundColor(), false, 0, Value::null(), self,
                               numChildren(), entry(e, 2), entry(e, 1));
    } else if (kind.asString() == u"img") {
      // Swapped in the same way: the file id is entry 2 and the alignment entry 1. The two nulls
      // are the tap and key-up handlers.
      RTEditorUtil::createImage(background(), backgroundAlpha(), backgroundColor(), self,
                                Value::null(), Value::null(), numChildren(), entry(e, 2),
                                entry(e, 1));
    } else if (kind.asString() == u"video") {
      addVideo(entry(e, 1));
    }
  }
}

void RTEditorViewer::addVideo(const Value& source) {
  auto info = platform::value::ClassRegistry::global().find(kVideoPlayerPath);
  std::shared_ptr<UIComponent> player;
  // No registered class, no factory and a product that is not a UIComponent all leave player null
  // and end in the same trace. The item then has no block, so getValue won't list it.
  if (info && info->factory) player = std::dynamic_pointer_cast<UIComponent>(info->factory());
  if (!player) {
    platform::debug::Trace::write(u"RTEditorViewer: no video player class " +
                                  std::u16string(kVideoPlayerPath) + u"; video item skipped");
    return;
  }
  // Auto-play is turned off before the source is given, so that setting the source finds it
  // already off. The width comes from this viewer because the player has no parent until addChild.
  player->setProperty(u"autoPlay", Value(false));
  player->sizeChange(RTEditorUtil::innerWidth(this), kVideoHeight);
  player->refresh();
  player->setValue(source);
  addChild(player);
}

Value RTEditorViewer::getValue(const Value&, bool) const {
  auto out = ArrayList::make();
  const int n = numChildren();
  for (int i = 0; i < n; ++i) {
    auto block = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    const Value item = RTEditorUtil::getItemData(block);
    // Null comes from an empty text or a child that is not a UIComponent. Either is left out, so
    // the list can be shorter than the child count.
    if (item.isNullish()) continue;
    if (auto a = item.asArray(); a && a->empty()) continue;
    out->addItem(item);
  }
  return Value(out);
}

void RTEditorViewer::toRealHealHeight() {
  // The extent is measured first: before the first layout it is not known yet.
  calculateWH();
  VGroup::toRealHealHeight();
  // The parent is fitted after this viewer, since its content extent depends on the height just
  // set. The climb ends here when the flag is off or the parent is not a Container.
  if (!parentNeedToRealHealHeight) return;
  if (auto parent = std::dynamic_pointer_cast<Container>(getParent())) parent->toRealHealHeight();
}

// --- Properties and class ---

const PropertyAccessors& RTEditorViewer::accessors() const {
  // Built on the first call and shared by all instances, so the entries must take the component as
  // an argument and hold no instance state.
  static const PropertyAccessors t = buildTable();
  return t;
}

PropertyAccessors RTEditorViewer::buildTable() {
  PropertyAccessors t = buildProperties(u"horizontalAlign");
  using V = RTEditorViewer;
  // These casts are unchecked; they hold because the table is answered only by this class and
  // those derived from it.
  auto self = [](const UIComponent& c) -> const V& { return static_cast<const V&>(c); };
  auto mut = [](UIComponent& c) -> V& { return static_cast<V&>(c); };
  t.add(u"fontFamily", {[=](const UIComponent& c) { return Value(self(c).fontFamily()); },
                        [=](UIComponent& c, const Value& v) { mut(c).setFontFamily(v.toString()); },
                        [=](const UIComponent& c) {
                          // Reads the optional itself, not the getter, so an unset property gives
                          // null even though get answers a usable default. The next four
                          // properties follow the same pattern.
                          const auto& f = self(c).fontFamily_;
                          return f ? Value(*f) : Value::null();
                        },
                        [=](UIComponent& c) { mut(c).fontFamily_.reset(); }});
  t.add(u"fontColor", {[=](const UIComponent& c) { return Value(self(c).fontColor()); },
                       [=](UIComponent& c, const Value& v) { mut(c).setFontColor(v.toUint32()); },
                       [=](const UIComponent& c) {
                         const auto& f = self(c).fontColor_;
                         return f ? Value(*f) : Value::null();
                       },
                       [=](UIComponent& c) { mut(c).fontColor_.reset(); }});
  t.add(u"fontSize", {[=](const UIComponent& c) { return Value(self(c).fontSize()); },
                      [=](UIComponent& c, const Value& v) { mut(c).setFontSize(v.toInt32()); },
                      [=](const UIComponent& c) {
                        const auto& f = self(c).fontSize_;
                        return f ? Value(*f) : Value::null();
                      },
                      [=](UIComponent& c) { mut(c).fontSize_.reset(); }});
  t.add(u"fontAlpha", {[=](const UIComponent& c) { return Value(self(c).fontAlpha()); },
                       [=](UIComponent& c, const Value& v) { mut(c).setFontAlpha(v.toNumber()); },
                       [=](const UIComponent& c) {
                         const auto& f = self(c).fontAlpha_;
                         return f ? Value(*f) : Value::null();
                       },
                       [=](UIComponent& c) { mut(c).fontAlpha_.reset(); }});
  t.add(u"componentHeight",
        {[=](const UIComponent& c) { return Value(self(c).componentHeight()); },
         [=](UIComponent& c, const Value& v) { mut(c).setComponentHeight(v.toNumber()); },
         [=](const UIComponent& c) {
           const auto& f = self(c).componentHeight_;
           return f ? Value(*f) : Value::null();
         },
         [=](UIComponent& c) { mut(c).componentHeight_.reset(); }});
  // A plain bool has no unset state, so the field entry answers the current value and reset puts
  // back true.
  t.add(u"parentNeedToRealHealHeight",
        {[=](const UIComponent& c) { return Value(self(c).parentNeedToRealHealHeight); },
         [=](UIComponent& c, const Value& v) { mut(c).parentNeedToRealHealHeight = v.toBoolean(); },
         [=](const UIComponent& c) { return Value(self(c).parentNeedToRealHealHeight); },
         [=](UIComponent& c) { mut(c).parentNeedToRealHealHeight = true; }});
  return t;
}

platform::value::ClassInfo RTEditorViewer::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  // make_shared gives the new viewer the shared ownership that setValue relies on.
  c.factory = [] { return std::make_shared<RTEditorViewer>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return RTEditorViewer::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
