#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher {

// A written entry with its pictures: the text on top, then up to nine square thumbnails three
// to a row (exactly four as two rows of two). A tap on a thumbnail opens the full-screen
// gallery of all the entry's pictures at that one. The viewer sizes its own height to what it
// shows (0 when it shows nothing).
//
// Its data is a record {content: the text, files: an array (or list) of picture addresses,
// normally Tool::getFiles of a "files" text}. Callers set the width, the margins and the
// switches, set the data, call refresh(), add the viewer and read its height.
//
// Sizes are pixels; imgGap's default is 4 design pixels times Theme::ratio.
class ContentImageViewer : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.ContentImageViewer";
  // Thumbnails shown at most.
  static constexpr int kMaxPictures = 9;

  ContentImageViewer();
  ~ContentImageViewer() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Space above the content and below the last part; margins of text and grid.
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
  // A tap on a thumbnail opens the gallery.
  bool needImageClick = true;
  // True: the text shows whenever there is one; false: only when there are no pictures.
  bool needContent = true;
  // The gap between thumbnails, across and down.
  double imgGap;
  // When set, the text is cut to at most this height.
  std::optional<double> contentHeight;

  // Replaces what an earlier refresh built by the text and thumbnails of the current data,
  // sets the height and draws the background (nothing for nothing shown).
  void refresh() override;
  // One thumbnail ww by hh at (xx, yy) in parentUI: filled and cut to the square ("clip"),
  // the viewer's data as its data, opening the gallery on a tap when needImageClick.
  std::shared_ptr<framework::component::Image> createImage(
      const Value& value, double ww, double hh, double xx, double yy,
      const std::shared_ptr<UIComponent>& parentUI);

  // What the last refresh built: the text (null when none) and the thumbnails.
  const std::shared_ptr<framework::component::Label>& contentLabel() const { return label_; }
  std::vector<std::shared_ptr<framework::component::Image>> thumbnails() const;

 private:
  std::shared_ptr<framework::component::Label> label_;
};

}  // namespace orvo::teacher
