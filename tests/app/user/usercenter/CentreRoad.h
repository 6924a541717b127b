#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/register/RegistrationScreens.h"
#include "app/signin/SignInRoad.h"
#include "framework/component/Page.h"
#include "platform/value/ClassRegistry.h"
#include "support/server/CallRecorder.h"

namespace orvo::framework::component {
class Label;
class UIComponent;
}  // namespace orvo::framework::component
namespace orvo::teacher::user::usercenter {
class UserCenter;
}

// What the user centre's tests share: the sign-in road's app and server with the account
// calls recorded, and stand-ins for the screens of other folders.
namespace centre {

using registration::top;

// The sign-in road whose server records the user centre's calls; each of them can be made to
// answer null.
class CentreRoad : public SignInRoad {
 public:
  CentreRoad();

  // Taps the portrait of the home page on top; answers the user centre opened.
  std::shared_ptr<orvo::teacher::user::usercenter::UserCenter> openUserCenter();
  // Taps the entry `text` of the user centre on top.
  void tapEntry(std::u16string_view text);

  // The calls of the account service the server received, with their arguments as JSON
  // ("updateUserInfo [2,{...}]").
  std::vector<std::string> calls() const;
  void clearCalls() { recorder_->clear(); }
  // While on, the recorded method `method` answers null without running.
  void answerNull(const std::u16string& method, bool on);

 private:
  struct Nulls {
    std::mutex mutex;
    std::set<std::u16string> methods;
  };
  CentreRoad(std::shared_ptr<orvo::tests::CallRecorder> recorder, std::shared_ptr<Nulls> nulls);
  std::shared_ptr<orvo::tests::CallRecorder> recorder_;
  std::shared_ptr<Nulls> nulls_;
};

// A stand-in for a screen of another folder: a page that counts its refreshes.
class Screen : public orvo::framework::component::Page {
 public:
  explicit Screen(std::u16string path) : path_(std::move(path)) {}
  std::u16string classPath() const override { return path_; }
  void refresh() override {
    ++refreshes;
    Page::refresh();
  }
  int refreshes = 0;

 private:
  std::u16string path_;
};

// Stand-ins registered under class paths for the test's life; what they replace comes back
// afterwards. Each keeps the instances it made.
class StandIns {
 public:
  explicit StandIns(const std::vector<std::u16string_view>& paths);
  ~StandIns();
  const std::vector<std::shared_ptr<Screen>>& made(std::u16string_view path) {
    return made_[std::u16string(path)];
  }

 private:
  std::map<std::u16string, std::vector<std::shared_ptr<Screen>>> made_;
  std::vector<std::shared_ptr<const orvo::platform::value::ClassInfo>> replaced_;
  std::vector<std::u16string> paths_;
};

// The first label below `ui` (depth first) showing `text`, or null.
std::shared_ptr<orvo::framework::component::Label> findLabel(
    const orvo::framework::component::UIComponent& ui, std::u16string_view text);
// Every text of the labels below `ui`, depth first.
std::vector<std::u16string> texts(const orvo::framework::component::UIComponent& ui);

}  // namespace centre
