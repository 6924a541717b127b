/*
 * Keeps class descriptions by dotted path and answers lookups that climb from a class to its
 * bases. Bases are linked by path text and resolved at lookup time, so a derived class may be
 * registered before its base. A base that is not registered simply ends the climb.
 */
#include "platform/value/ClassRegistry.h"

#include "platform/value/Instance.h"

namespace orvo::platform::value {

namespace {
// Guards against a base chain that names itself.
constexpr int kMaxBaseDepth = 64;
}  // namespace

std::u16string ClassInfo::name() const {
  size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos ? path : path.substr(dot + 1);
}

std::u16string ClassInfo::packageName() const {
  size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : path.substr(0, dot);
}

ClassRegistry& ClassRegistry::global() {
  // Constructed on first use, so registrations made during static initialisation find it ready
  // whatever order the source files are initialised in.
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::add(ClassInfo info) {
  // The key is copied out first because `info` is moved from on the next line. Replacing an entry
  // leaves the old ClassInfo alive for whoever still holds its pointer.
  std::u16string path = info.path;
  classes_[path] = std::make_shared<const ClassInfo>(std::move(info));
}

std::shared_ptr<const ClassInfo> ClassRegistry::find(std::u16string_view path) const {
  auto it = classes_.find(path);
  return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<const ClassInfo> ClassRegistry::classOf(const Instance& instance) const {
  return find(instance.classPath());
}

Value ClassRegistry::findStatic(std::u16string_view path, std::u16string_view name) const {
  auto c = find(path);
  for (int depth = 0; c && depth < kMaxBaseDepth; ++depth) {
    auto it = c->statics.find(name);
    // The nearest class wins, even if the value it stores is undefined.
    if (it != c->statics.end()) return it->second;
    c = c->basePath.empty() ? nullptr : find(c->basePath);
  }
  return Value();
}

const Method* ClassRegistry::findMethod(std::u16string_view path, std::u16string_view name) const {
  auto c = find(path);
  for (int depth = 0; c && depth < kMaxBaseDepth; ++depth) {
    auto it = c->methods.find(name);
    // The pointer refers into the registered ClassInfo, so it must not be kept past a replacement
    // or removal of that class.
    if (it != c->methods.end()) return &it->second;
    c = c->basePath.empty() ? nullptr : find(c->basePath);
  }
  return nullptr;
}

bool ClassRegistry::isA(std::u16string_view path, std::u16string_view ancestor) const {
  std::u16string current(path);
  for (int depth = 0; !current.empty() && depth < kMaxBaseDepth; ++depth) {
    // Compared before the lookup, so a path counts as its own ancestor even when it is not
    // registered.
    if (current == ancestor) return true;
    auto c = find(current);
    if (!c) return false;
    current = c->basePath;
  }
  return false;
}

void ClassRegistry::remove(std::u16string_view path) {
  auto it = classes_.find(path);
  if (it != classes_.end()) classes_.erase(it);
}

ClassRegistration::ClassRegistration(const std::function<ClassInfo()>& make) {
  ClassRegistry::global().add(make());
}

}  // namespace orvo::platform::value
