#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// The pieces the descriptor builders of UIProperties are made of: the `args` records of each
// editor kind with its standard settings, whole rows of each kind, option lists, and the
// collector that gathers a builder's rows. Every call makes new records, so two builder
// calls never share a row, an `args` record or an option record.
class DescriptorRows {
 public:
  using Value = platform::value::Value;
  using RecordPtr = std::shared_ptr<platform::value::Record>;
  using List = std::shared_ptr<ArrayList>;

  DescriptorRows() = delete;

  // One option of a drop-down: the caption shown and the text stored in the property.
  struct Option {
    std::u16string_view label;
    std::u16string_view value;
  };
  // A new list of new option records.
  static Value options(std::initializer_list<Option> list);
  static Value topCenterBottom();
  static Value leftCenterRight();

  // {valueField} alone: the `args` of a bare row or of an editor without settings.
  static RecordPtr args(std::u16string_view valueField);
  // {label, classPath, args}.
  static RecordPtr descriptor(std::u16string_view label, std::u16string_view classPath,
                              RecordPtr a);
  // A descriptor with `args` only: no row in the sheet, yet a listed property.
  static RecordPtr bare(std::u16string_view valueField);
  // Sets the row's group and answers it.
  static RecordPtr grouped(RecordPtr row, std::u16string_view group);

  // The settings of a stepper (width, background, text colour and size), of a text editor
  // (the same with `border` false) and of a drop-down (a stepper's plus the items' colour).
  static RecordPtr boxArgs(std::u16string_view valueField);
  static RecordPtr textArgs(std::u16string_view valueField);
  static RecordPtr comboArgs(std::u16string_view valueField);

  // A stepper's range; an unset end or step is left to the editor.
  struct Range {
    std::optional<double> minimum = std::nullopt;
    std::optional<double> maximum = std::nullopt;
    std::optional<double> stepSize = std::nullopt;
    // Unset: the stepper's own choice (a drop list).
    std::optional<bool> dropListEnabled = std::nullopt;
  };
  static RecordPtr stepper(std::u16string_view label, std::u16string_view valueField,
                           const Range& r);
  static RecordPtr stepper(std::u16string_view label, std::u16string_view valueField,
                           double maximum);
  // Up to `maximum` without drop list: coordinates, sizes and scroll amounts.
  static RecordPtr plainStepper(std::u16string_view label, std::u16string_view valueField,
                                double maximum);
  // 0 to 1 in steps of 0.1.
  static RecordPtr alphaStepper(std::u16string_view label, std::u16string_view valueField);

  static RecordPtr switchRow(std::u16string_view label, std::u16string_view valueField);
  static RecordPtr textRow(std::u16string_view label, std::u16string_view valueField);
  // A text editor that takes the text as typed, without live validation.
  static RecordPtr plainTextRow(std::u16string_view label, std::u16string_view valueField);
  // The same with its border drawn: texts that hold handler values and captions.
  static RecordPtr borderedTextRow(std::u16string_view label, std::u16string_view valueField);
  static RecordPtr colourRow(std::u16string_view label, std::u16string_view valueField);
  static RecordPtr combo(std::u16string_view label, std::u16string_view valueField,
                         Value dataProvider);
  // A button captioned "设置" that opens the designer's own editor of a structured property.
  static RecordPtr linkRow(std::u16string_view label, std::u16string_view valueField);

  // Collects a builder's rows in order; a row whose flag is off is never made.
  class Rows {
   public:
    template <class Make>
    void add(bool on, Make&& make) {
      if (on) items_->push(Value(make()));
    }
    void push(Value row) { items_->push(std::move(row)); }
    // A new ArrayList of the rows, without groups or with every row filed under `group`.
    List list() const;
    List list(std::u16string_view group) const;

   private:
    std::shared_ptr<platform::value::Array> items_ = platform::value::Array::make();
  };
};

}  // namespace orvo::framework::component
