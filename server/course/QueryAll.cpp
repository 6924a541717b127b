/*
 * Builds the declaration of an entity's queryAll call, whose handler turns an optional named query
 * method into extra SQL terms. The handler runs inside dao::EntityMethod::with, looks the name up
 * in the captured map, and hands the client's condition together with the method's terms to
 * EntityCalls::query. A refusal from the method ends the call before any query is made.
 */
#include "server/course/QueryAll.h"

#include "platform/value/Array.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityMethod.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"

namespace orvo::server::course {

using platform::value::Array;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;

rpc::MethodDeclaration QueryAll::declaration(std::u16string classPath,
                                             std::map<std::u16string, Method> methods) {
  // Copied first because classPath is moved into the declaration below, before the handler
  // captures its path.
  const std::u16string path = classPath;
  return {std::move(classPath),
          u"queryAll",
          true,
          {{ArgKind::Any, true},
           {ArgKind::Text, true, true},
           {ArgKind::Any, true, true},
           {ArgKind::Any, true, true}},
          [path, methods = std::move(methods)](rpc::CallContext& call, const Array& args) {
            return dao::EntityMethod::with(call, path, [&](dao::EntityCalls& calls) {
              const std::u16string name = args.at(1).isString() ? args.at(1).asString() : u"";
              dao::Where extra;
              if (!name.empty()) {
                const auto found = methods.find(name);
                if (found == methods.end())
                  return CallAnswer::fail(u"未知的查询方法：" + name.substr(0, 64));
                const Value given = args.at(2);
                const auto items = rpc::ArrayCollection::itemsOf(given);
                const Array none;
                // A missing list reaches the method as an empty array. The refusal must be tested
                // before std::get, which throws when the variant holds a CallAnswer.
                auto added = found->second(call, items ? *items : none);
                if (auto* refused = std::get_if<CallAnswer>(&added)) return *refused;
                extra = std::get<dao::Where>(added);
              }
              return calls.query(args.at(0), extra);
            });
          }};
}

}  // namespace orvo::server::course
