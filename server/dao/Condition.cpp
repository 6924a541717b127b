/*
 * Turns a client's condition, a list of [field, operator, value] terms, into SQL terms joined by
 * AND and the values for their placeholders. Condition::parse checks each term's shape, field and
 * operator before converting its value and adding it through Where::andAlso. Column text comes
 * from the entity description and client values go in as bound parameters, so client text does not
 * become part of the SQL. The first bad term ends the parse with an error; the result may then
 * still hold earlier terms, so callers must check the error first.
 */
#include "server/dao/Condition.h"

#include "platform/value/Array.h"
#include "platform/value/Utf.h"
#include "server/dao/EntityDescription.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::dao {

using platform::value::Value;

namespace {

// Client texts repeated in an error are cut to this many characters.
constexpr size_t kMaxEcho = 64;

std::u16string echo(const Value& v) {
  std::u16string text = v.toString();
  if (text.size() > kMaxEcho) text = text.substr(0, kMaxEcho) + u"…";
  return text;
}

// Truth values, null and lists give no pattern, which parse reports as a bad value.
std::optional<std::string> likeText(const Value& v) {
  if (v.isString() || v.isNumber()) return v.toUtf8();
  return std::nullopt;
}

}  // namespace

// The parentheses keep an OR inside one term: "a" and "b OR c" become "(a) AND (b OR c)". Values
// are appended in term order, so each term needs as many placeholders as it brings values.
void Where::andAlso(const std::string& term, std::vector<SqlValue> termValues) {
  sql += sql.empty() ? "(" + term + ")" : " AND (" + term + ")";
  for (auto& v : termValues) values.push_back(std::move(v));
}

std::string Condition::columnOf(const EntityDescription& entity, std::u16string_view field) {
  const FieldDescription* f = entity.field(field);
  if (!f) return {};
  // The query that uses this text must give the entity's table the alias t. A field that is
  // unknown, or neither stored nor given SQL, yields an empty string.
  if (f->store) return "t.\"" + platform::value::toUtf8(f->name) + "\"";
  return f->sql.empty() ? std::string() : "(" + f->sql + ")";
}

std::string Condition::escapeLike(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The backslash is escaped too, since parse names it in the ESCAPE clause: "5%_a" becomes
    // "5\%\_a". Going byte by byte is fine in UTF-8, where these bytes never occur inside a longer
    // character.
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

Condition::Parsed Condition::parse(const EntityDescription& entity, const Value& condition) {
  Parsed out;
  if (condition.isNullish()) return out;
  const auto terms = rpc::ArrayCollection::itemsOf(condition);
  if (!terms) {
    out.error = u"查询条件格式错误";
    return out;
  }
  for (const Value& term : terms->items) {
    const auto parts = rpc::ArrayCollection::itemsOf(term);
    // The size test also covers the direct access to items[2] below.
    if (!parts || parts->size() != 3 || !parts->at(0).isString() || !parts->at(1).isString()) {
      out.error = u"查询条件格式错误";
      return out;
    }
    const std::u16string name = parts->at(0).asString();
    const std::u16string op = parts->at(1).asString();
    const Value& value = parts->items[2];
    if (!entity.allowsCondition(name)) {
      out.error = u"不能按此字段查询：" + echo(parts->at(0));
      return out;
    }
    if (op != u"=" && op != u"like" && op != u"=<>=" && op != u"startsWith") {
      out.error = u"不支持的查询运算：" + echo(parts->at(1));
      return out;
    }
    // The dereference needs allowsCondition to admit only names that the entity describes.
    const FieldDescription& field = *entity.field(name);
    const std::string column = columnOf(entity, name);
    const bool institution = name == entity.institutionField;
    auto bound = [&](const Value& v) -> std::optional<SqlValue> {
      // Institution ids are bound as integers whatever the field's declared type, so "12" and 12
      // give the same term.
      if (institution) {
        const auto id = ColumnValue::institutionId(v);
        if (!id) return std::nullopt;
        return SqlValue(*id);
      }
      return ColumnValue::toColumn(field, v);
    };
    const std::u16string badValue = u"查询条件的值无效：" + name;
    if (op == u"=") {
      auto v = bound(value);
      if (!v) {
        out.error = badValue;
        return out;
      }
      // Only "=" records an institution; the other operators on that field just filter. The id is
      // read before the next line moves the value away.
      if (institution) out.institutions.push_back(std::get<int64_t>(*v));
      out.where.andAlso(column + " = ?", {std::move(*v)});
    } else if (op == u"=<>=") {
      const auto pair = rpc::ArrayCollection::itemsOf(value);
      if (!pair || pair->size() != 2) {
        out.error = u"查询运算“=<>=”需要[起, 止]两个值：" + name;
        return out;
      }
      auto from = bound(pair->at(0));
      auto to = bound(pair->at(1));
      if (!from || !to) {
        out.error = badValue;
        return out;
      }
      // Both ends are included, and a start greater than the end matches nothing.
      out.where.andAlso(column + " >= ? AND " + column + " <= ?",
                        {std::move(*from), std::move(*to)});
    } else {
      const auto text = likeText(value);
      if (!text) {
        out.error = badValue;
        return out;
      }
      // For "a_b", like gives "%a\_b%" and startsWith gives "a\_b%".
      const std::string pattern =
          op == u"like" ? "%" + escapeLike(*text) + "%" : escapeLike(*text) + "%";
      out.where.andAlso(column + " LIKE ? ESCAPE '\\'", {SqlValue(pattern)});
    }
  }
  return out;
}

}  // namespace orvo::server::dao
