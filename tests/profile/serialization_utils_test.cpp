/*
 * Tests how records are turned into JSON text and back through the field lists they declare.
 * ToJson writes the members in list order. FromJson fills an existing record in place, so a member
 * that is missing from the text or has the wrong type keeps the value it had. The records below
 * start from defaults that make a refused value visible.
 */
#include <gtest/gtest.h>

#include "profile/serialization_utils.h"

namespace {

struct Entry {
  std::string name;
  std::int32_t count = 0;

  // The list is a function-local static, built on first use and shared by later calls. Its order
  // is the order of members in the written text.
  static const RecordFields<Entry>& Fields() {
    static const RecordFields<Entry> fields{SerializationUtils::Field("name", &Entry::name),
                                            SerializationUtils::Field("count", &Entry::count)};
    return fields;
  }
  bool operator==(const Entry&) const = default;
};

struct Sample {
  float speed = 1.0f;
  float scale = 1.0f;
  double ratio = 0.5;
  std::int32_t level = 3;
  std::int64_t big = 0;
  bool on = false;
  std::string label = "x";
  std::vector<Entry> entries;
  AnyList extras;
  std::map<std::int32_t, std::int64_t> table;

  static const RecordFields<Sample>& Fields() {
    using S = SerializationUtils;
    static const RecordFields<Sample> fields{
        S::Field("speed", &Sample::speed), S::Field("scale", &Sample::scale),   S::Field("ratio", &Sample::ratio),
        S::Field("level", &Sample::level), S::Field("big", &Sample::big),       S::Field("on", &Sample::on),
        S::Field("label", &Sample::label), S::Field("entries", &Sample::entries), S::Field("extras", &Sample::extras),
        S::Field("table", &Sample::table)};
    return fields;
  }
};

// A table of any values is stored as it stands; such a field once failed to build at all.
struct Loose {
  AnyMap extras;
  std::int32_t kept = 1;

  static const RecordFields<Loose>& Fields() {
    static const RecordFields<Loose> fields{SerializationUtils::Field("extras", &Loose::extras),
                                            SerializationUtils::Field("kept", &Loose::kept)};
    return fields;
  }
};

TEST(SerializationUtils, ATableOfAnyValuesRoundTripsAndIgnoresOtherTypes) {
  Loose record;
  ASSERT_TRUE(SerializationUtils::FromJson(record, R"({"extras":{"b":[1,"x"],"a":{"n":null}},"kept":2})"));
  EXPECT_EQ(record.extras.size(), 2u);
  EXPECT_EQ(record.extras.at("b"), engine::Json::parse(R"([1,"x"])"));
  // The input gave b before a, but the table is written back with a first.
  EXPECT_EQ(SerializationUtils::ToJson(record), R"({"extras":{"a":{"n":null},"b":[1,"x"]},"kept":2})");

  ASSERT_TRUE(SerializationUtils::FromJson(record, R"({"extras":[1,2]})"));
  EXPECT_EQ(record.extras.size(), 2u);  // not an object: the field keeps its table
}

TEST(SerializationUtils, TakesOnlyValuesOfTheFieldsOwnType) {
  Sample s;
  ASSERT_TRUE(SerializationUtils::FromJson(
      s, R"({"speed":2,"scale":2.5,"ratio":3,"level":7,"big":9000000000,"on":1,"label":5,"Speed":9,"other":1})"));
  // Member names match by exact case: speed takes 2, and the 9 under Speed is ignored.
  EXPECT_EQ(s.speed, 2.0f);
  EXPECT_EQ(s.scale, 1.0f);  // a fraction is not taken by a single-precision field
  EXPECT_EQ(s.ratio, 0.5);   // nor a whole number by a double one
  EXPECT_EQ(s.level, 7);
  EXPECT_EQ(s.big, 9000000000);
  EXPECT_FALSE(s.on);
  EXPECT_EQ(s.label, "x");

  ASSERT_TRUE(SerializationUtils::FromJson(s, R"({"level":9000000000,"ratio":0.25,"on":true})"));
  // 9000000000 does not fit in 32 bits and is clamped to the largest value, 2147483647, while the
  // 64-bit field above took it whole.
  EXPECT_EQ(s.level, 2147483647);
  EXPECT_EQ(s.ratio, 0.25);
  EXPECT_TRUE(s.on);
}

TEST(SerializationUtils, RefusesTextThatIsNotAnObject) {
  for (const char* text : {"", "not json", "[1,2]", "7", "null"}) {
    Sample s;
    // 11 differs from the default of 3, so a failed read that reset the record would show.
    s.level = 11;
    EXPECT_FALSE(SerializationUtils::FromJson(s, text)) << text;
    EXPECT_EQ(s.level, 11);
  }
}

TEST(SerializationUtils, WritesFieldsInOrderAndReadsBackListsOfRecordsAndTables) {
  Sample s;
  s.entries = {{"a", 1}, {"b", 2}};
  s.extras = {1, "two"};
  s.table = {{3, 30}, {-1, 10}};
  const std::string text = SerializationUtils::ToJson(s);
  // Records inside a list are written as strings that hold their own JSON, hence the escaped
  // quotes. Table keys become text but keep numeric order, with -1 before 3.
  EXPECT_EQ(text,
            R"({"speed":1.0,"scale":1.0,"ratio":0.5,"level":3,"big":0,"on":false,"label":"x",)"
            R"("entries":["{\"name\":\"a\",\"count\":1}","{\"name\":\"b\",\"count\":2}"],"extras":[1,"two"],)"
            R"("table":{"-1":10,"3":30}})");
  Sample back;
  ASSERT_TRUE(SerializationUtils::FromJson(back, text));
  EXPECT_EQ(back.entries, s.entries);
  EXPECT_EQ(back.extras, s.extras);
  EXPECT_EQ(back.table, s.table);
}

TEST(SerializationUtils, SkipsListElementsAndTableMembersItCannotRead) {
  Sample s;
  ASSERT_TRUE(SerializationUtils::FromJson(
      s, R"({"entries":["{\"name\":\"a\"}", 5, "not a record"],"table":{"1":2,"x":3,"4":"five","5":6}})"));
  // The 5 is not a string and the last element does not parse, so one entry is left. In the table,
  // x is not a numeric key and five is not a number, which leaves keys 1 and 5.
  ASSERT_EQ(s.entries.size(), 1u);
  EXPECT_EQ(s.entries[0].name, "a");
  EXPECT_EQ(s.table, (std::map<std::int32_t, std::int64_t>{{1, 2}, {5, 6}}));
}

TEST(SerializationUtils, WrappedDictRoundTrips) {
  WrappedDict table;
  table.dict[7] = 100;
  const std::string text = SerializationUtils::ToJson(table);
  EXPECT_EQ(text, R"({"dict":{"7":100}})");
  WrappedDict back;
  ASSERT_TRUE(SerializationUtils::FromJson(back, text));
  EXPECT_EQ(back.dict, table.dict);
}

}  // namespace
