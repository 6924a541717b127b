#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::user {

// Who is signed in and what the server has told the app about labels: the signed-in user
// (the record the login call answers, used as it arrives), the role flags, the dictionary
// (in memory and in a local record), the age texts, every account and institution call, and
// the sign-in road from the cached sign-in to the home page and back out at sign-out.
// Static members only; one thread.
class UserService {
 public:
  using Value = platform::value::Value;
  static constexpr char16_t kClassPath[] = u"orvo.teacher.user.UserService";
  // The screens the road opens, found by class path.
  static constexpr char16_t kLoginPath[] = u"orvo.teacher.user.Login";
  static constexpr char16_t kHeadPath[] = u"orvo.teacher.head.Head";
  static constexpr char16_t kApplyPath[] = u"orvo.teacher.organization.ApplyOrganization";
  static constexpr char16_t kUserCenterPath[] = u"orvo.teacher.user.usercenter.UserCenter";
  static constexpr char16_t kActive[] = u"正常";

  UserService() = delete;

  // The signed-in user (a record) or null.
  static Value currentUser;
  static bool isManager;
  static bool canManageOrg;
  static std::u16string defaultBabyImage;

  // The portrait to show for the signed-in user: the default picture without one, else the
  // 200 by 200 thumbnail address of its cloud key.
  static Value currentUserPortrait();

  // Sign-out data: the cached sign-in becomes an empty record, the user and the in-memory
  // dictionary null; the stored dictionary and the role flags stay.
  static void destory();

  // Dictionary.
  static void updateDic(const Value& complete);
  static std::u16string getDicValue(const Value& dicName, const Value& id);
  static int32_t getDicId(const Value& dicName, const Value& value);
  static std::shared_ptr<framework::ArrayList> getDicList(const Value& dicName);
  static std::shared_ptr<framework::ArrayList> getDicList2(const Value& dicName);
  static std::shared_ptr<framework::ArrayList> getDicLabelList(const Value& dicName);

  // Ages.
  static std::u16string getAgeText(const Value& birthday, const Value& nowDate, bool hasDay = true);
  static std::u16string getAgeText2(const Value& birthday, const Value& nowDate,
                                    bool hasDay = true);
  static std::u16string getAgeTextByMonth(int32_t age);
  static int32_t getMonthAge2(const Value& age);

  // Account and institution calls, in the server's argument order.
  static void _login(const Value& username, const Value& password, const Value& resultHander,
                     const Value& iOErrorHander);
  static void updateUserInfo(const Value& userInfo, const Value& complete);
  static void queryDepartmentByName(const Value& name, const Value& hasManager,
                                    const Value& complete, const Value& ioErrorHander);
  static void queryDepartmentByName2(const Value& name, const Value& complete,
                                     const Value& ioErrorHander);
  static void getCurrentOrganizationDetail(const Value& complete, const Value& ioErrorHander);
  static void getOrganizationDetail(const Value& org_id, const Value& complete,
                                    const Value& ioErrorHander);
  static void getOrganizationInfo(const Value& complete, const Value& ioErrorHander);
  static void updateOrganizationDetail(const Value& dept, const Value& complete,
                                       const Value& ioErrorHander);
  static void sendCode(const Value& phone, const Value& testPhone, const Value& resultHander);
  static void testCode(const Value& phone, const Value& code, const Value& resultHander);
  static void resetPassword(const Value& phone, const Value& password, const Value& resultHander);
  static void register_(const Value& phone, const Value& password, const Value& name,
                        const Value& sex, const Value& birthday, const Value& school,
                        const Value& years, const Value& is_manager, const Value& org,
                        const Value& course, const Value& profile, const Value& testPhone,
                        const Value& resultHander);
  static void getParentInfo(const Value& parent_id, const Value& resultHander);
  static void getTeacherInfo(const Value& resultHander);
  static void queryCurrentOrganizations(const Value& resultHander);
  static void setDefaultOrg(const Value& teacher_org_id, const Value& resultHander);
  static void applyManagerOrTeacher(const Value& uid, const Value& info_id, const Value& org,
                                    const Value& is_manager, const Value& changeDefaultOrg,
                                    const Value& resultHander);
  static void updateState(const Value& id, const Value& state, const Value& teacher_id,
                          const Value& resultHander);
  static void managerLeave(const Value& id, const Value& org_id, const Value& resultHander);
  static void getTeachers(const Value& teacherName, const Value& resultHander,
                          const Value& ioErrorHander);
  static std::u16string getProtocol();

  // The sign-in road.
  static void login();
  static void loginComplete(const Value& username, const Value& password, const Value& userMap,
                            const Value& resultHander);
  static void change(const Value& userMap);
  static bool addCache(const Value& userData);
  static std::shared_ptr<platform::value::Record> getCache();

  // Whether version text `mine` is older than `theirs`: dotted parts compared as numbers
  // (1.0.9 is older than 1.0.10), a missing part counting as 0.
  static bool isOlderVersion(std::u16string_view mine, std::u16string_view theirs);

 private:
  static Value dic_;
  static void setUser(const Value& userMap);
  static Value version();
  static void mergeDic(const Value& delta);
  static std::shared_ptr<platform::value::Record> table(const Value& dicName);
  static void openPage(std::u16string_view classPath, const Value& data);
};

}  // namespace orvo::teacher::user
