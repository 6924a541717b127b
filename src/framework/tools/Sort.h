#pragma once

#include "platform/value/Value.h"

namespace orvo::framework::tools {

// Orders arrays in place: by single values, or by fields of records, each field ascending
// or descending with its own comparison.
//
// A comparison is a function value taking two values and answering a negative number when
// the first sorts before the second, 0 for a tie and a positive number otherwise (NaN and
// non-numbers count as a tie). Comparisons need not be consistent: the sort is a stable
// merge sort of its own that calls them O(n log n) times, stays well defined whatever they
// answer, and leaves the array as it was when one throws. The sort works on a snapshot of
// the items (and of the fields read from them): what a comparison does to the array meanwhile
// is replaced by the sorted snapshot.
//
// An array argument is a value holding an array, or an instance whose "source" property is
// one (the list type); anything else is no array and is left alone.
//
// A field record is a record {name, descending, compareFunction}: the key read from each
// item (a text, or a number as an index into items that are arrays), whether the field sorts
// descending, and the comparison of its values. A field spec is a key alone (text or number)
// or a record holding `name` and optionally `descending`, `compareFunction` and `type`.
class Sort {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.tools.Sort";

  // An instance whose field records createSortFields builds from `fields`; none when
  // `fields` is null. Throws what createSortFields throws.
  explicit Sort(const platform::value::Value& fields = {}, bool descending = false,
                const platform::value::Value& compareFunction = {});

  // The instance's field records: an array of records, or null.
  const platform::value::Value& sortFields() const { return sortFields_; }

  // The multi-field comparison of two records, −1, 0 or 1: field by field, a missing value
  // (key absent or null) before a present one, two missing values a tie, two present values
  // by the field's comparison; a descending field negates its result; the first field that
  // does not tie decides.
  int sortCompare(const platform::value::Value& a, const platform::value::Value& b) const;

  // Sorts the items by `compareFunction` (a comparison, `compare` when none), reversed when
  // `descending`. Null and undefined items are not compared: they come first, or last
  // when descending, in their order.
  static void sort(const platform::value::Value& arr, bool descending = false,
                   const platform::value::Value& compareFunction = {});
  // Sorts records by the fields given as field specs. Throws what createSortFields throws,
  // before anything moves.
  static void sortOn(const platform::value::Value& arr, const platform::value::Value& fields,
                     bool descending = false, const platform::value::Value& compareFunction = {});
  // Sorts records by prepared field records. A field record without a comparison compares
  // with `compare`. No array, one item or no fields leave the array as it is.
  static void sortOn2(const platform::value::Value& arr, const platform::value::Value& sortfields);

  // The field records for `fields` (an array of field specs, or one spec alone; null gives
  // none), as an array value. A spec's `type` chooses its comparison when it gives none:
  // "Number", "int", "整型", "浮点型", "双精度型" numberCompare; "String", "字符串"
  // stringCompare; "StringNumber" stringNumberCompare; otherwise `compareFunction`, or
  // `compare` when that is none. A spec that is neither a key nor a record holding a `name`
  // throws IllegalOperationError "必须制定排序字段：" followed by its index from 0.
  static platform::value::Value createSortFields(
      const platform::value::Value& fields, bool descending = false,
      const platform::value::Value& compareFunction = {});

  // Two numbers by numberCompare; anything else by the collation of their texts (null and
  // undefined count as "").
  static int compare(const platform::value::Value& obj1, const platform::value::Value& obj2);
  // −1, 0 or 1 by numeric value; 0 when either is NaN. Sorts place NaN after every number
  // (before, when descending), so that the other numbers still come in order.
  static int numberCompare(const platform::value::Value& number1,
                           const platform::value::Value& number2);
  // The sorting collation of the device locale with digit runs compared by value
  // ("第9课" before "第10课"); null and undefined count as "".
  static int stringCompare(const platform::value::Value& str1, const platform::value::Value& str2);
  // Texts holding numbers: "" before any other text, two "" tie; two texts that read as
  // numbers compare by value ("-2" < "1.5" < "10"); any other pair by stringCompare.
  static int stringNumberCompare(const platform::value::Value& str1,
                                 const platform::value::Value& str2);

  // The pinyin initial of each character (StringUtil::convertStringToPinyin); null for null
  // and undefined.
  static platform::value::Value convertString(const platform::value::Value& chineseString);

 private:
  platform::value::Value sortFields_;
};

}  // namespace orvo::framework::tools
