/*
 * Holds the SQL of the schema as one ordered constant list, which Migrator runs from the first
 * step a database has not recorded. Later steps build on earlier ones: step 4 copies memberships
 * into a new table before dropping the old one and taking over its name, and step 6 drops the
 * lessons table that step 4 created. Position and version both matter, because Migrator compares
 * them with the record, so a step can neither be moved nor inserted between existing ones.
 * Statements within a step run in their written order, inside one transaction.
 */
#include "server/db/Schema.h"

namespace orvo::server::db {

namespace {

// Times are seconds since 1970 UTC.
constexpr Migration kSteps[] = {
    {1, "accounts, institutions and sessions",
     R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  mobile TEXT UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE institutions (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
-- role: 'manager' or 'teacher'; state: the membership state text ('正常' is active).
CREATE TABLE memberships (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  institution_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  state TEXT NOT NULL,
  PRIMARY KEY (user_id, institution_id)
);
CREATE INDEX memberships_by_institution ON memberships(institution_id);
-- Only a digest of each token is kept: the file alone does not let anyone in.
CREATE TABLE sessions (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_user ON sessions(user_id);
)sql"},
    {2, "files kept by the server",
     R"sql(
-- stored_name: the file's path inside the server's file folder.
CREATE TABLE files (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  stored_name TEXT NOT NULL UNIQUE,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  owner_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL
);
)sql"},
    {3, "folder labels of uploaded files",
     R"sql(
-- label: the folder the app filed the upload under; a name to show, never a path.
ALTER TABLE files ADD COLUMN label TEXT NOT NULL DEFAULT '';
)sql"},
    {4, "sign-in, profiles, institution details and the dictionary",
     R"sql(
-- password_sealed: the MD5 digest the account was registered or reset with, sealed with
-- the server's password key (never kept in the clear). birthday: seconds since 1970 UTC.
-- info_id: the user's teacher record, absent for an account without one.
ALTER TABLE users ADD COLUMN password_sealed BLOB;
ALTER TABLE users ADD COLUMN info_id INTEGER;
ALTER TABLE users ADD COLUMN sex INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN birthday INTEGER;
ALTER TABLE users ADD COLUMN school TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN course TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN profile TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN years INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN portrait TEXT;
ALTER TABLE users ADD COLUMN default_institution_id INTEGER
  REFERENCES institutions(id) ON DELETE SET NULL;
-- logo: a server file id, 0 for none.
ALTER TABLE institutions ADD COLUMN logo INTEGER NOT NULL DEFAULT 0;
ALTER TABLE institutions ADD COLUMN telephone TEXT NOT NULL DEFAULT '';
ALTER TABLE institutions ADD COLUMN address TEXT NOT NULL DEFAULT '';
ALTER TABLE institutions ADD COLUMN brief_address TEXT NOT NULL DEFAULT '';
ALTER TABLE institutions ADD COLUMN profile TEXT NOT NULL DEFAULT '';
-- Memberships get an id of their own: the app names a link by it.
CREATE TABLE memberships_v3 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  institution_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  state TEXT NOT NULL,
  UNIQUE (user_id, institution_id)
);
INSERT INTO memberships_v3 (user_id, institution_id, role, state)
  SELECT user_id, institution_id, role, state FROM memberships ORDER BY rowid;
DROP TABLE memberships;
ALTER TABLE memberships_v3 RENAME TO memberships;
CREATE INDEX memberships_by_institution ON memberships(institution_id);
-- The dictionary: labels by table and id; each table carries the dictionary version at
-- which it last changed, so a client that sends its version gets only the newer tables.
CREATE TABLE dictionary_tables (
  name TEXT PRIMARY KEY,
  version INTEGER NOT NULL
);
CREATE TABLE dictionary_entries (
  table_name TEXT NOT NULL REFERENCES dictionary_tables(name) ON DELETE CASCADE,
  entry_id INTEGER NOT NULL,
  label TEXT NOT NULL,
  PRIMARY KEY (table_name, entry_id)
);
-- Lessons of an institution, by day; times are "HH:mm" texts.
CREATE TABLE lessons (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  institution_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  teacher_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  course_name TEXT NOT NULL,
  class_name TEXT NOT NULL DEFAULT '',
  classroom_name TEXT NOT NULL DEFAULT '',
  attend_date TEXT NOT NULL,
  begin_time TEXT NOT NULL,
  end_time TEXT NOT NULL
);
CREATE INDEX lessons_by_day ON lessons(institution_id, attend_date);
)sql"},
    {5, "verification codes, their proofs and unique institution names",
     R"sql(
-- Codes sent by SMS for a registration or a password reset (purpose 'register' or
-- 'reset'). Only a digest of each code is kept; a code counts while it is the number's
-- latest, unused, unexpired and has had fewer than five wrong tries.
CREATE TABLE verification_codes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  mobile TEXT NOT NULL,
  purpose TEXT NOT NULL,
  code_digest TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  wrong_tries INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX verification_codes_by_mobile ON verification_codes(mobile, id);
-- What a tested code proves: that the client holding the token (a cookie) received the
-- code of that number, for one registration or reset. Only a digest of the token is kept.
CREATE TABLE code_proofs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  token_digest TEXT NOT NULL UNIQUE,
  mobile TEXT NOT NULL,
  purpose TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0,
  uploads INTEGER NOT NULL DEFAULT 0
);
-- proof_id: the proof a file was uploaded under before its owner had an account.
ALTER TABLE files ADD COLUMN proof_id INTEGER REFERENCES code_proofs(id) ON DELETE SET NULL;
-- Institution names are unique; names an older file holds twice keep their first holder.
UPDATE institutions SET name = name || '（' || id || '）'
  WHERE id NOT IN (SELECT MIN(id) FROM institutions GROUP BY name);
CREATE UNIQUE INDEX institutions_by_name ON institutions(name);
)sql"},
    {6, "course plans, courses, classes, classrooms and sign-ups",
     R"sql(
-- One table per entity of the data calls: its record id auid, its institution and one column
-- per stored field of its description, under the field's name. Lists are JSON texts (NULL
-- for none); times are "yyyy-MM-dd HH:mm[:ss]" texts in the server's local time.
CREATE TABLE course_types (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  name TEXT NOT NULL
);
CREATE INDEX course_types_by_institution ON course_types(org_id);
CREATE TABLE courses (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  type_id INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '',
  teacher_id TEXT,
  course_count INTEGER NOT NULL DEFAULT 0,
  course_length INTEGER NOT NULL DEFAULT 0,
  start_time TEXT NOT NULL DEFAULT '',
  end_time TEXT NOT NULL DEFAULT '',
  start_fit INTEGER NOT NULL DEFAULT 0,
  end_fit INTEGER NOT NULL DEFAULT 0,
  money REAL NOT NULL DEFAULT 0,
  brief TEXT,
  goalTask TEXT NOT NULL DEFAULT '',
  intelligence TEXT NOT NULL DEFAULT '',
  train_id TEXT NOT NULL DEFAULT '',
  studyType TEXT NOT NULL DEFAULT '',
  ability TEXT,
  target TEXT,
  is_release TEXT NOT NULL DEFAULT '',
  creator TEXT NOT NULL DEFAULT '',
  create_time TEXT NOT NULL DEFAULT '',
  update_time TEXT NOT NULL DEFAULT '',
  id INTEGER NOT NULL DEFAULT 0,
  stu_num INTEGER NOT NULL DEFAULT 0,
  length_count INTEGER NOT NULL DEFAULT 0,
  courseRate INTEGER NOT NULL DEFAULT 0,
  goal TEXT,
  teache_content TEXT,
  tese TEXT
);
CREATE INDEX courses_by_institution ON courses(organization_id);
CREATE TABLE clazzes (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  name TEXT NOT NULL DEFAULT '',
  num INTEGER NOT NULL DEFAULT 0,
  course_ids TEXT,
  creator TEXT NOT NULL DEFAULT '',
  createTime TEXT NOT NULL DEFAULT '',
  UNIQUE (org_id, name)
);
CREATE TABLE classrooms (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  name TEXT NOT NULL DEFAULT '',
  configure TEXT NOT NULL DEFAULT '',
  tools TEXT NOT NULL DEFAULT '',
  profile TEXT NOT NULL DEFAULT '',
  useTime TEXT NOT NULL DEFAULT '',
  creator TEXT NOT NULL DEFAULT '',
  createTime TEXT NOT NULL DEFAULT '',
  UNIQUE (org_id, name)
);
-- attend_date: the date part of attend_time, kept by SQLite.
CREATE TABLE course_plans (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  attend_time TEXT NOT NULL DEFAULT '',
  finish_time TEXT NOT NULL DEFAULT '',
  clazz_id INTEGER NOT NULL DEFAULT 0,
  class_id INTEGER NOT NULL DEFAULT 0,
  teacher_id INTEGER NOT NULL DEFAULT 0,
  teacher2_id INTEGER NOT NULL DEFAULT 0,
  clazzroom_id INTEGER NOT NULL DEFAULT 0,
  is_release TEXT NOT NULL DEFAULT '',
  creator TEXT NOT NULL DEFAULT '',
  create_time TEXT NOT NULL DEFAULT '',
  update_time TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  datePeriod TEXT NOT NULL DEFAULT '',
  studyTarget TEXT NOT NULL DEFAULT '',
  courseContent TEXT NOT NULL DEFAULT '',
  attend_date TEXT GENERATED ALWAYS AS (substr(attend_time, 1, 10)) VIRTUAL
);
CREATE INDEX course_plans_by_day ON course_plans(org_id, attend_date);
CREATE INDEX course_plans_by_teacher ON course_plans(teacher_id, attend_date);
-- The children their parents (users by mobile number) sign up for classes.
CREATE TABLE children (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  sex INTEGER NOT NULL DEFAULT 0,
  birthday TEXT NOT NULL DEFAULT '',
  portrait TEXT NOT NULL DEFAULT '',
  relation_id INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX children_by_parent ON children(parent_id);
-- tag '1': the pupil has been taken out of the class; the row stays.
CREATE TABLE sign_ups (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  baby_id INTEGER NOT NULL DEFAULT 0,
  baby_name TEXT NOT NULL DEFAULT '',
  baby_age INTEGER NOT NULL DEFAULT 0,
  baby_portrait TEXT NOT NULL DEFAULT '',
  user_id INTEGER NOT NULL DEFAULT 0,
  user_name TEXT NOT NULL DEFAULT '',
  user_phone TEXT NOT NULL DEFAULT '',
  clazz_id INTEGER NOT NULL DEFAULT 0,
  course_id TEXT,
  operate_id INTEGER NOT NULL DEFAULT 0,
  type TEXT NOT NULL DEFAULT '',
  src TEXT NOT NULL DEFAULT '',
  marketer INTEGER NOT NULL DEFAULT 0,
  fork_money REAL NOT NULL DEFAULT 0,
  total_money REAL NOT NULL DEFAULT 0,
  create_time TEXT NOT NULL DEFAULT '',
  tag TEXT NOT NULL DEFAULT ''
);
CREATE INDEX sign_ups_by_class ON sign_ups(clazz_id);
CREATE INDEX sign_ups_by_child ON sign_ups(baby_id);
-- The demo week of the sign-in's home page now lives in course_plans.
DROP TABLE lessons;
)sql"},
    {7, "lesson records and pupils' performance entries",
     R"sql(
-- A lesson's record, at most one a lesson: its text and pictures (cloud keys joined by ",")
-- and the lesson's three behaviour standards. Lessons and courses are not referenced: a
-- lesson deleted from the schedule leaves its record and the pupils' history behind.
CREATE TABLE class_performs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  course_plan_id INTEGER NOT NULL UNIQUE,
  course_id INTEGER NOT NULL,
  uid INTEGER REFERENCES users(id) ON DELETE SET NULL,
  content TEXT NOT NULL DEFAULT '',
  files TEXT NOT NULL DEFAULT '',
  good TEXT NOT NULL,
  bad TEXT NOT NULL,
  other TEXT NOT NULL,
  create_time TEXT NOT NULL
);
-- One row a pupil and lesson: the pupil's performance entry (the five dictionary ids, the
-- chosen standard, the comment and pictures) or, with absent 1, the pupil's absence (no
-- ratings). dateline: when it was recorded, "yyyy-MM-dd HH:mm:ss" in the server's local time.
CREATE TABLE performs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  course_plan_id INTEGER NOT NULL,
  baby_id INTEGER NOT NULL REFERENCES children(id) ON DELETE CASCADE,
  class_perform_id INTEGER REFERENCES class_performs(id) ON DELETE SET NULL,
  uid INTEGER REFERENCES users(id) ON DELETE SET NULL,
  absent INTEGER NOT NULL DEFAULT 0,
  initiative_id INTEGER,
  independ_id INTEGER,
  heart_id INTEGER,
  cognitive_style_id INTEGER,
  date_id INTEGER,
  perform TEXT NOT NULL DEFAULT '',
  content TEXT NOT NULL DEFAULT '',
  files TEXT NOT NULL DEFAULT '',
  dateline TEXT NOT NULL,
  UNIQUE (baby_id, course_plan_id)
);
CREATE INDEX performs_by_lesson ON performs(course_plan_id);
CREATE INDEX performs_by_pupil ON performs(baby_id, org_id, dateline);
)sql"},
    {8, "the course editor's ability lists",
     R"sql(
-- The groups of the two ability lists (list 'reaction' or 'target'). Courses keep their
-- choices per group by position, so a group keeps its position and a new one goes last.
CREATE TABLE ability_groups (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  list TEXT NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  UNIQUE (list, position)
);
CREATE TABLE abilities (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  group_id INTEGER NOT NULL REFERENCES ability_groups(id) ON DELETE CASCADE,
  name TEXT NOT NULL
);
CREATE INDEX abilities_by_group ON abilities(group_id);
)sql"},
    {9, "teacher ratings and the stores manager applications open",
     R"sql(
-- A teacher's rating: the overall level and the three teaching criteria, each 0 to 5.
CREATE TABLE teacher_ratings (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  star_level REAL NOT NULL DEFAULT 0,
  pertinence REAL NOT NULL DEFAULT 0,
  applicability REAL NOT NULL DEFAULT 0,
  realization REAL NOT NULL DEFAULT 0
);
-- founded: 1 when the membership is the manager application that created its store, which
-- goes with the application while nobody else belongs to it.
ALTER TABLE memberships ADD COLUMN founded INTEGER NOT NULL DEFAULT 0;
)sql"},
};

}  // namespace

// The span points into a constant array with static storage, and its names and SQL are string
// literals, so callers may keep it for the life of the program. Order inside a step counts too:
// step 5 renames repeated institutions before it creates the unique index, which would otherwise
// fail on them. Of two rows named A with ids 3 and 8, MIN(id) keeps 3 as A and 8 becomes A（8）. A
// new step goes last with a higher version than 9; a lower or equal one makes Migrator throw
// std::logic_error.
std::span<const Migration> Schema::steps() { return kSteps; }

}  // namespace orvo::server::db
