#pragma once

#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

// Owning handles for the foreign objects of the text engine, one type per kind of object,
// each releasing it the way its library asks.
namespace orvo::platform::text::detail {

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
struct FcConfigRelease {
  void operator()(FcConfig* p) const { ::FcConfigDestroy(p); }
};
struct PangoAttrListUnref {
  void operator()(PangoAttrList* p) const { pango_attr_list_unref(p); }
};
struct PangoFontDescriptionFree {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};

using FontConfigHandle = std::unique_ptr<FcConfig, FcConfigRelease>;
using FontMapHandle = std::unique_ptr<PangoFontMap, GObjectUnref>;
using ContextHandle = std::unique_ptr<PangoContext, GObjectUnref>;
using LayoutHandle = std::unique_ptr<PangoLayout, GObjectUnref>;
using AttrListHandle = std::unique_ptr<PangoAttrList, PangoAttrListUnref>;
using FontDescriptionHandle = std::unique_ptr<PangoFontDescription, PangoFontDescriptionFree>;

}  // namespace orvo::platform::text::detail
