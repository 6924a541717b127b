/*
 * Takes picture uploads and lists an institution's active teachers for remote calls. An upload
 * passes from establishing who sends it, through checks of kind, label and bytes, to the file
 * store, and then has its row marked with the label and any code proof. The teacher list checks
 * the right to the institution before it queries. Refusals come back as error answers, except that
 * unusable picture bytes give a successful answer of 0.
 */
#include "server/plim/BaseInfo.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/image/ImageFormat.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "platform/value/Value.h"
#include "server/account/CodeProofs.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/CallEndpoint.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::plim {

namespace {

using platform::image::ImageFormat;
using platform::value::Value;

// A label is shown and compared, never resolved: it only has to be printable text.
bool validLabel(const std::u16string& label) {
  // An empty label passes. Tabs, line breaks and other units below 0x20 are refused, as is 0x7F;
  // letters of any script are accepted.
  if (label.size() > BaseInfo::kMaxLabel) return false;
  for (char16_t c : label)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

const rpc::MethodRegistration kRegistration{BaseInfo::uploadLicenseDeclaration()};
// The argument is declared as any value because an institution may come as a number or as text;
// the method does the parsing itself.
const rpc::MethodRegistration kTeachers{{std::u16string(BaseInfo::kClassPath),
                                         u"loadTeacherByDepartment",
                                         true,
                                         {{rpc::ArgKind::Any}},
                                         &BaseInfo::loadTeacherByDepartment}};

}  // namespace

rpc::CallAnswer BaseInfo::uploadLicense(rpc::CallContext& ctx, const platform::value::Array& args) {
  // Who uploads: the signed-in user, else a client registering under its code's proof.
  std::optional<int64_t> owner;
  std::optional<account::CodeProof> proof;
  if (ctx.session()) {
    owner = ctx.session()->userId;
  } else {
    proof = account::CodeProofs::ofCaller(ctx, account::CodePurpose::Register);
    if (!proof) return rpc::CallAnswer::fail(rpc::CallEndpoint::kNotSignedIn);
  }

  const std::u16string kind = args.at(0).asString();
  // The match is exact and case-sensitive: ".jpg" and ".jpeg" both mean JPEG, while ".PNG" stays
  // Unknown and is refused.
  ImageFormat wanted = ImageFormat::Unknown;
  if (kind == u".png") wanted = ImageFormat::Png;
  if (kind == u".jpeg" || kind == u".jpg") wanted = ImageFormat::Jpeg;
  if (wanted == ImageFormat::Unknown) return rpc::CallAnswer::fail(u"文件类型错误");

  // The folder may be left out or null, and either gives an empty label.
  const Value folder = args.size() > 2 ? args.at(2) : Value::null();
  std::u16string label = folder.isString() ? folder.asString() : u"";
  if (!validLabel(label)) return rpc::CallAnswer::fail(u"文件夹名称错误");

  const auto bytes = args.at(1).asBytes();
  // The null test must come first, since the later ones dereference the pointer. A picture of
  // exactly kMaxBytes (6291456) is still taken, and JPEG data sent as ".png" answers 0.
  if (!bytes || bytes->bytes.empty() || bytes->size() > kMaxBytes ||
      platform::image::sniffFormat(bytes->bytes) != wanted)
    return rpc::CallAnswer::ok(Value(0));
  // Counted only after the checks above, so a refused picture does not use up one of the proof's
  // uploads. Calls with a session are not counted.
  if (proof && !account::CodeProofs::countUpload(ctx.db(), *proof))
    return rpc::CallAnswer::fail(u"上传次数过多，请重新获取验证码");

  // ".jpg" is stored as ".jpeg", so one format has one extension. The owner is empty when the
  // upload rests on a code proof.
  const int64_t id = ctx.files().store(ctx.db(), bytes->bytes,
                                       kind == u".jpg" ? ".jpeg" : platform::value::toUtf8(kind),
                                       platform::image::contentType(wanted), owner);
  // Either the owner or the proof is set, never both: a signed-in user's file gets a null proof_id
  // here.
  auto mark = ctx.db().prepare("UPDATE files SET label = ?, proof_id = ? WHERE id = ?");
  mark.bind(1, platform::value::toUtf8(label)).bind(3, id);
  if (proof)
    mark.bind(2, proof->id);
  else
    mark.bindNull(2);
  mark.run();
  // Ids up to 2147483647 go out as integers; from 2147483648 on they go out as doubles, because
  // the narrowing cast would not keep their value.
  if (id <= INT32_MAX) return rpc::CallAnswer::ok(Value(static_cast<int32_t>(id)));
  return rpc::CallAnswer::ok(Value(static_cast<double>(id)));
}

rpc::CallAnswer BaseInfo::loadTeacherByDepartment(rpc::CallContext& ctx,
                                                  const platform::value::Array& args) {
  const auto institution = dao::ColumnValue::institutionId(args.at(0));
  if (!institution) return rpc::CallAnswer::fail(u"参数错误：机构无效");
  // Checked before the query, so a caller without write access to the institution learns no names.
  if (!dao::Access::canWrite(ctx.session(), *institution))
    return rpc::CallAnswer::fail(dao::Access::kNotAllowed);
  auto q = ctx.db().prepare(
      "SELECT u.id, u.name FROM memberships m JOIN users u ON u.id = m.user_id"
      " WHERE m.institution_id = ? AND m.role = ? AND m.state = ? ORDER BY u.id");
  q.bind(1, *institution)
      .bind(2, session::Membership::kTeacher)
      .bind(3, session::Membership::kActive);
  auto teachers = platform::value::Array::make();
  while (q.step()) {
    const int64_t id = q.int64(0);
    // The same split by size as for file ids, so a large user id keeps its value.
    const Value uid =
        id <= INT32_MAX ? Value(static_cast<int32_t>(id)) : Value(static_cast<double>(id));
    teachers->push(Value(platform::value::Record::make(
        {{u"uid", uid}, {u"name", Value(platform::value::fromUtf8(q.text(1)))}})));
  }
  return rpc::CallAnswer::ok(rpc::ArrayCollection::of(teachers));
}

// The false lets the call in without a session, which leaves uploadLicense to demand a code proof
// itself. The third argument is optional and nullable, so two or three arguments are accepted.
rpc::MethodDeclaration BaseInfo::uploadLicenseDeclaration() {
  using rpc::ArgKind;
  return {std::u16string(kClassPath),
          u"uploadLicense",
          false,
          {{ArgKind::Text}, {ArgKind::Bytes}, {ArgKind::Text, true, true}},
          &BaseInfo::uploadLicense};
}

}  // namespace orvo::server::plim
