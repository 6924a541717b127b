#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "server/rpc/MethodDeclaration.h"

namespace orvo::server::rpc {

// The remote methods the server answers, by class path and method name. The server's
// features add theirs at static-initialisation time through MethodRegistration; the table
// is read-only once the server runs.
class MethodTable {
 public:
  static MethodTable& global();

  // Adds a method, replacing one of the same class path and name. Throws
  // std::invalid_argument for a spec without a handler or names, or whose optional
  // arguments are not all at the end.
  void add(MethodDeclaration spec);
  // The method, or null.
  const MethodDeclaration* find(std::u16string_view classPath,
                                std::u16string_view methodName) const;
  size_t size() const { return methods_.size(); }

 private:
  std::map<std::pair<std::u16string, std::u16string>, MethodDeclaration, std::less<>> methods_;
};

// Registers a method in the global table at static-initialisation time:
//   static const MethodRegistration reg{{u"orvo.x.Service", u"method", true, {...}, handler}};
struct MethodRegistration {
  explicit MethodRegistration(MethodDeclaration spec);
};

}  // namespace orvo::server::rpc
