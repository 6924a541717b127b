#pragma once

#include <string>
#include <string_view>

namespace orvo::platform::system {

// The system clipboard's text, as the backend in use provides it: the window system's in a
// window (the SDL backend), one held in memory on a headless stage and wherever no backend has
// put its own. Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The text on the clipboard, "" when it holds none.
  virtual std::u16string text() const = 0;
  virtual void setText(std::u16string_view text) = 0;

  // The clipboard the app uses: the one installed last, else one held in memory for the life
  // of the process.
  static Clipboard& current();
  // Makes `clipboard` (not owned; it must outlive its time as the current one) the current
  // clipboard and answers the one installed before it (nullptr for the in-memory default).
  // Installing nullptr returns to the default.
  static Clipboard* install(Clipboard* clipboard);
};

// A clipboard held in memory: the headless backend's and the process's default.
class MemoryClipboard : public Clipboard {
 public:
  std::u16string text() const override { return text_; }
  void setText(std::u16string_view text) override { text_ = std::u16string(text); }

 private:
  std::u16string text_;
};

}  // namespace orvo::platform::system
