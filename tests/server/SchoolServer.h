#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallClient.h"
#include "ServerHarness.h"
#include "platform/value/Value.h"

// A tavelo-server with the demo school, its manager and its teacher signed in, and the
// manager of a second institution (the demo's open one, given a class and a course) to try
// reaching across institutions with.
class SchoolServer : public ::testing::Test {
 protected:
  static constexpr char kPassword[] = "demo-pass";
  static constexpr char16_t kDao[] = u"orvo.framework.db.Dao";
  static constexpr char16_t kCourse[] = u"orvo.plim.backstage.course.Course";
  static constexpr char16_t kClazz[] = u"orvo.plim.backstage.course.Clazz";
  static constexpr char16_t kSignUp[] = u"orvo.plim.backstage.course.SignUp";

  void SetUp() override;

  // What a reply says: "error: TEXT", or its data as text ("null" for null).
  static std::string said(const calls::Reply& r);
  static orvo::platform::value::Value list(std::vector<orvo::platform::value::Value> items);
  // JSON text of a reply's data, lists as arrays.
  static std::string json(const orvo::platform::value::Value& v);

  // SQL on the server's database: the first column of each row as text ("NULL" for null),
  // each row's columns joined by "|".
  std::vector<std::string> rows(const std::string& sql);
  int64_t number(const std::string& sql);
  void execute(const std::string& sql);

  // A generic data call on "orvo.framework.db.Dao" by `who`.
  calls::Reply dao(CallClient& who, const std::u16string& method,
                   std::vector<orvo::platform::value::Value> args);
  // An entity's own call by `who`, about the record `auid`.
  calls::Reply entity(CallClient& who, const std::u16string& classPath,
                      const std::u16string& method, std::vector<orvo::platform::value::Value> args,
                      int64_t auid = 0);

  ServerHarness harness;
  CallClient manager{harness};
  CallClient teacher{harness};
  // The manager of institution 2, signed in by a session made for the test.
  CallClient rival{harness};
  int64_t rivalClazz = 0;
  int64_t rivalCourse = 0;
};
