/*
 * Declared methods go into one ordered map keyed by class path and method name. MethodRegistration
 * objects fill the global table through add, which checks a declaration before storing it, so
 * whatever find returns has both names and a handler.
 */
#include "server/rpc/MethodTable.h"

#include <stdexcept>

namespace orvo::server::rpc {

MethodTable& MethodTable::global() {
  // Constructed on first use, so a static registration in another source file finds the table
  // ready whatever order static initialisers run in.
  static MethodTable table;
  return table;
}

void MethodTable::add(MethodDeclaration spec) {
  if (spec.classPath.empty() || spec.methodName.empty() || !spec.handler)
    throw std::invalid_argument("a remote method needs a class path, a name and a handler");
  bool optionalSeen = false;
  for (const ArgDeclaration& arg : spec.args) {
    if (optionalSeen && !arg.optional)
      throw std::invalid_argument("optional arguments must come last");
    optionalSeen = optionalSeen || arg.optional;
  }
  // The key copies both names, because the spec holding them is moved from on the next line.
  auto key = std::make_pair(spec.classPath, spec.methodName);
  methods_.insert_or_assign(std::move(key), std::move(spec));
}

const MethodDeclaration* MethodTable::find(std::u16string_view classPath,
                                           std::u16string_view methodName) const {
  const auto it =
      methods_.find(std::make_pair(std::u16string(classPath), std::u16string(methodName)));
  return it == methods_.end() ? nullptr : &it->second;
}

MethodRegistration::MethodRegistration(MethodDeclaration spec) {
  MethodTable::global().add(std::move(spec));
}

}  // namespace orvo::server::rpc
