/*
 * Converts records to and from JSON by walking a table of field entries that each record type
 * supplies through a static Fields(). SerializationUtils::Field builds an entry from a name and a
 * member pointer, and the member's type selects the Write and Read overloads at compile time.
 * Those handle lists, tables and nested records themselves and leave single values to a
 * FieldCodec. Reading is tolerant: a missing or mistyped member leaves the field as it was, and
 * unreadable elements of lists and tables are skipped with a warning.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/kx.h"
#include "engine/json.h"

// Small records stored as JSON objects whose member names are the record's field names.
// Each record lists its stored fields once, in declaration order, as a table of
// {name, writer, reader}; every record is read and written by the same table-driven code.
template <typename Record>
struct RecordField {
  // A view, not a copy, so the text must outlive the table; string literals do.
  std::string_view name;
  // A std::function is needed because the lambdas made by Field capture the member pointer.
  std::function<engine::Json(const Record&)> write;
  // Takes the value when it has the field's type; otherwise the field keeps its value.
  std::function<void(Record&, const engine::Json&)> read;
};

template <typename Record>
using RecordFields = std::vector<RecordField<Record>>;

// List of any values and map of any values: taken as they stand.
using AnyList = std::vector<engine::Json>;
using AnyMap = std::map<std::string, engine::Json>;

namespace serialization_detail {

// Tells records from plain values: it is true only for types with a static Fields() callable
// without arguments. For a type such as int the specialization below drops out and this false case
// remains.
template <typename T, typename = void>
struct HasFields : std::false_type {};
template <typename T>
struct HasFields<T, std::void_t<decltype(T::Fields())>> : std::true_type {};

// Declared without a body on purpose of use: a member type with no specialization below fails to
// compile instead of being stored in some default form.
template <typename T>
struct FieldCodec;

template <>
struct FieldCodec<std::string> {
  static engine::Json Write(const std::string& v) { return v; }
  static bool Read(std::string& target, const engine::Json& v) {
    // Each codec checks the JSON type before it touches the target, so a refused value leaves the
    // field unchanged.
    if (!v.is_string()) return false;
    target = v.get<std::string>();
    return true;
  }
};

template <>
struct FieldCodec<bool> {
  static engine::Json Write(bool v) { return v; }
  static bool Read(bool& target, const engine::Json& v) {
    if (!v.is_boolean()) return false;
    target = v.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<std::int64_t> {
  static engine::Json Write(std::int64_t v) { return v; }
  static bool Read(std::int64_t& target, const engine::Json& v) {
    if (!v.is_number_integer()) return false;
    // Unsigned values need their own check, because 9223372036854775808 is valid in JSON but would
    // turn negative when converted to a signed 64-bit integer. It stops at 9223372036854775807
    // instead.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      target = std::numeric_limits<std::int64_t>::max();
      return true;
    }
    target = v.get<std::int64_t>();
    return true;
  }
};

template <>
struct FieldCodec<std::int32_t> {
  static engine::Json Write(std::int32_t v) { return v; }
  // A stored integer beyond 32 bits stops at the limit rather than wrapping its sign.
  static bool Read(std::int32_t& target, const engine::Json& v) {
    // Reading through 64 bits first makes the overflow visible: 3000000000 arrives whole, is
    // reported, and is stored as 2147483647.
    std::int64_t wide = 0;
    if (!FieldCodec<std::int64_t>::Read(wide, v)) return false;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (wide < lo || wide > hi) KX::WARN("stored integer {0} does not fit 32 bits; kept at the limit", wide);
    target = static_cast<std::int32_t>(wide < lo ? lo : wide > hi ? hi : wide);
    return true;
  }
};

template <>
struct FieldCodec<double> {
  static engine::Json Write(double v) { return v; }
  static bool Read(double& target, const engine::Json& v) {
    if (!v.is_number_float()) return false;
    target = v.get<double>();
    return true;
  }
};

template <>
struct FieldCodec<float> {
  static engine::Json Write(float v) { return static_cast<double>(v); }
  // Only whole numbers are taken by a single-precision field.
  static bool Read(float& target, const engine::Json& v) {
    if (v.is_number_unsigned()) {
      target = static_cast<float>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
      target = static_cast<float>(v.get<std::int64_t>());
    } else {
      return false;
    }
    return true;
  }
};

template <>
struct FieldCodec<AnyList> {
  static engine::Json Write(const AnyList& v) { return engine::Json(v); }
  static bool Read(AnyList& target, const engine::Json& v) {
    if (!v.is_array()) return false;
    target.assign(v.begin(), v.end());
    return true;
  }
};

template <>
struct FieldCodec<AnyMap> {
  static engine::Json Write(const AnyMap& v) {
    engine::Json object = engine::Json::object();
    for (const auto& [key, value] : v) object[key] = value;
    return object;
  }
  static bool Read(AnyMap& target, const engine::Json& v) {
    if (!v.is_object()) return false;
    // The stored object replaces the table, so keys missing from it disappear. This happens only
    // after the type check, so a wrong type costs nothing.
    target.clear();
    for (const auto& [key, value] : v.items()) target[key] = value;
    return true;
  }
};

// Turns a member name into a map key. The result must be checked before the key is used: "12x"
// sets an integer key to 12 and still returns false, and so does a number too large for the key
// type.
template <typename T>
bool ParseKey(std::string_view text, T& key) {
  if constexpr (std::is_integral_v<T>) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    return ec == std::errc{} && end == text.data() + text.size();
  } else {
    key = T(text);
    return true;
  }
}

// The reverse of ParseKey: the key 12 becomes "12", and text keys pass through as they are.
template <typename T>
std::string KeyText(const T& key) {
  if constexpr (std::is_integral_v<T>) {
    return std::to_string(key);
  } else {
    return std::string(key);
  }
}

}  // namespace serialization_detail

class SerializationUtils {
 public:
  template <typename Record>
  static engine::Json ToDict(const Record& record, const RecordFields<Record>& fields = Record::Fields()) {
    engine::Json dict = engine::Json::object();
    // Each field is written, including those still at their default, so the output shows the whole
    // record.
    for (const auto& field : fields) dict[std::string(field.name)] = field.write(record);
    return dict;
  }

  template <typename Record>
  static std::string ToJson(const Record& record, const RecordFields<Record>& fields = Record::Fields()) {
    return engine::WriteJson(ToDict(record, fields));
  }

  // False (and the record unchanged) unless the text is a JSON object.
  template <typename Record>
  static bool FromJson(Record& record, std::string_view text, const RecordFields<Record>& fields = Record::Fields()) {
    const auto parsed = engine::ParseJson(text);
    if (!parsed || !parsed->is_object()) return false;
    // From here on the result is true even if some members were missing or mistyped; those fields
    // keep the values the record came in with.
    SetDataFromDictionary(record, &*parsed, fields);
    return true;
  }

  template <typename Record>
  static void SetDataFromDictionary(Record& record, const engine::Json* dict,
                                    const RecordFields<Record>& fields = Record::Fields()) {
    if (dict == nullptr || !dict->is_object()) return;
    // The loop runs over the table, not the object, so members the record does not know are
    // ignored.
    for (const auto& field : fields) {
      const auto it = dict->find(field.name);
      if (it != dict->end()) field.read(record, *it);
    }
  }

  // The table entry for one field; the member's type decides how it is stored.
  template <typename Record, typename T>
  static RecordField<Record> Field(std::string_view name, T Record::*member) {
    // The member pointer is captured by value, so the entry works for any instance. The success
    // flag from Read is dropped here, because a refused value simply leaves the field alone.
    return {name, [member](const Record& r) { return Write(r.*member); },
            [member](Record& r, const engine::Json& v) { Read(r.*member, v); }};
  }

 private:
  template <typename T>
  static engine::Json Write(const T& value) {
    using namespace serialization_detail;
    if constexpr (HasFields<T>::value) {
      // A nested record becomes a JSON string holding its own text, not a nested object.
      return ToJson(value);
    } else {
      return FieldCodec<T>::Write(value);
    }
  }

  template <typename E>
  static engine::Json Write(const std::vector<E>& list) {
    if constexpr (std::is_same_v<E, engine::Json>) {
      return serialization_detail::FieldCodec<AnyList>::Write(list);
    }
    // Records in a list are stored as their own JSON texts.
    engine::Json array = engine::Json::array();
    // The condition keeps this loop from being compiled for lists of any values, which have
    // already returned above.
    if constexpr (!std::is_same_v<E, engine::Json>) {
      for (const E& element : list) array.push_back(Write(element));
    }
    return array;
  }

  template <typename K, typename W>
  static engine::Json Write(const std::map<K, W>& map) {
    if constexpr (std::is_same_v<W, engine::Json>) {
      static_assert(std::is_same_v<K, std::string>, "a table of any values is keyed by text");
      return serialization_detail::FieldCodec<AnyMap>::Write(map);
    }
    engine::Json object = engine::Json::object();
    if constexpr (!std::is_same_v<W, engine::Json>) {
      // Write is picked again for the value type, so a table of tables works by recursion.
      for (const auto& [key, value] : map) object[serialization_detail::KeyText(key)] = Write(value);
    }
    return object;
  }

  template <typename T>
  static bool Read(T& target, const engine::Json& v) {
    return serialization_detail::FieldCodec<T>::Read(target, v);
  }

  template <typename E>
  static bool Read(std::vector<E>& target, const engine::Json& v) {
    if constexpr (std::is_same_v<E, engine::Json>) {
      return serialization_detail::FieldCodec<AnyList>::Read(target, v);
    } else {
      return ReadRecordList(target, v);
    }
  }

  template <typename E>
  static bool ReadRecordList(std::vector<E>& target, const engine::Json& v) {
    // Field instantiates the reader together with the writer, so a member such as a list of int is
    // rejected at compile time with this message.
    static_assert(serialization_detail::HasFields<E>::value, "a stored list holds records with a field table");
    if (!v.is_array()) return false;
    std::vector<E> list;
    for (const auto& element : v) {
      // A fresh record for each element means a missing member takes the record type's default,
      // not the value of the element before.
      E record{};
      if (!element.is_string() || !FromJson(record, element.get_ref<const std::string&>())) {
        KX::WARN("stored list: an element that is not a record text was skipped");
        continue;
      }
      list.push_back(std::move(record));
    }
    // The target is replaced only once the whole array has been walked. Skipped elements leave no
    // gap: three stored texts with a bad second one give a list of two.
    target = std::move(list);
    return true;
  }

  template <typename K, typename W>
  static bool Read(std::map<K, W>& target, const engine::Json& v) {
    if constexpr (std::is_same_v<W, engine::Json>) {
      return serialization_detail::FieldCodec<AnyMap>::Read(target, v);
    } else {
      return ReadTable(target, v);
    }
  }

  template <typename K, typename W>
  static bool ReadTable(std::map<K, W>& target, const engine::Json& v) {
    if (!v.is_object()) return false;
    std::map<K, W> map;
    for (const auto& [name, value] : v.items()) {
      K key{};
      W entry{};
      // The key is tested first, so a value under an unusable name is not read at all.
      if (!serialization_detail::ParseKey(name, key) || !Read(entry, value)) {
        KX::WARN("stored table: member \"{0}\" could not be read and was skipped", name);
        continue;
      }
      // emplace does not overwrite, so when "7" and "07" both give the key 7, the first one met is
      // kept.
      map.emplace(std::move(key), std::move(entry));
    }
    target = std::move(map);
    return true;
  }
};

// A table of small integers, stored as {"dict": {"12": 345}}.
struct WrappedDict {
  // Keys are limited to 32 bits while values have 64. A name such as "3000000000" does not fit the
  // key and its member is skipped, whereas the same number as a value is kept in full.
  std::map<std::int32_t, std::int64_t> dict;

  static const RecordFields<WrappedDict>& Fields() {
    // Built once on first use and then shared, so the reference returned stays valid for later
    // calls.
    static const RecordFields<WrappedDict> fields{SerializationUtils::Field("dict", &WrappedDict::dict)};
    return fields;
  }
};
