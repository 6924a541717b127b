#pragma once

#include <memory>
#include <string_view>

#include "teacher/manager/ManagementList.h"

namespace orvo::teacher::manager::clazz {

class ClazzItem;

// The manager's class list "班级管理": the institution's classes by name (a "name like"
// filter), in batches of 7 rows (see ManagementList). "添加" opens the class editor on a new
// class, whose saved record comes first in the list; a row opens its class ("班级详情",
// saved with "保存"), whose row follows every saved change and change of its pupil count.
class Clazzs : public ManagementList {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.clazz.Clazzs";
  static constexpr std::u16string_view kPlaceholder = u"班级名称";

  Clazzs();
  ~Clazzs() override;
  std::u16string classPath() const override;

  // "添加": the editor on a new class.
  void addClazz();
  // A row's tap: the editor on the row's class.
  void openClazz(const std::shared_ptr<ClazzItem>& row);

 protected:
  void fetch(const std::u16string& filter, const Value& result, const Value& ioError) override;
  void sortFetched(framework::ArrayList& list) override;
  std::shared_ptr<framework::component::UIComponent> createRow(const Value& record) override;
  void buildParts() override;
};

}  // namespace orvo::teacher::manager::clazz
