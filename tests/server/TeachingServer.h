#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CallClient.h"
#include "ServerHarness.h"
#include "platform/value/Value.h"

// The teaching calls' common ground: a tavelo-server with the demo data and the demo teacher
// signed in, today's first two lessons (the second with the demo's lesson record) and SQL on
// the server's database.
class TeachingServer : public ::testing::Test {
 protected:
  static constexpr char kPassword[] = "demo-pass";
  static constexpr char16_t kClassService[] = u"orvo.teacher.perform.ClassService";
  static constexpr char16_t kCourseService[] = u"orvo.teacher.course.CourseService";

  void SetUp() override;

  // The first column of each row of a query ("NULL" for null), its first row as a number (-1
  // for none), and statements.
  std::vector<std::string> column(const std::string& sql);
  int64_t number(const std::string& sql);
  void execute(const std::string& sql);

  // The pupils signed up in the lesson's class, by sign-up.
  std::vector<int64_t> pupilsOf(int64_t lesson);
  std::vector<int64_t> secondPupils() { return pupilsOf(second); }

  ServerHarness harness;
  CallClient teacher{harness};
  int64_t first = 0, second = 0, firstCourse = 0, secondCourse = 0, record = 0;
  std::vector<int64_t> firstPupils;
};

// What a reply says: "error: TEXT", or its data as text ("null" for null).
std::string said(const calls::Reply& r);
// A list as the app sends one.
orvo::platform::value::Value list(std::vector<orvo::platform::value::Value> items);
// LessonPupil maps as the lesson pages send them.
orvo::platform::value::Value pupil(int64_t id);
orvo::platform::value::Value pupils(const std::vector<int64_t>& ids);
// An id as the app sends it.
inline orvo::platform::value::Value id(int64_t n) {
  return orvo::platform::value::Value(static_cast<double>(n));
}
