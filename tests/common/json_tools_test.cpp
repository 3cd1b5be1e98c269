/*
 * Checks the JSON number readers and the log helpers by their exact results. The JSON tests pass
 * parsed values, a null pointer or an object with a key, and compare the number that comes back.
 * The KX tests put their own writer and a fixed clock into engine::LogSink, log through KX and
 * compare the finished line. Writer and clock are shared by the whole process, so each test puts
 * them back before it ends.
 */
#include <gtest/gtest.h>

#include "common/json_tools.h"
#include "common/kx.h"
#include "support/log_capture.h"

namespace {

using engine::Json;

TEST(JSONTools, ReadIntKeepsLow32BitsAndRejectsOtherKinds) {
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1; 2147483648 is 2^31, which sets just the sign
  // bit. The real 2.9 gives 0, not 2, because it is not an integer.
  const struct {
    const char* json;
    std::int32_t expected;
  } cases[] = {
      {"7", 7},         {"-7", -7},       {"4294967297", 1}, {"2147483648", -2147483648},
      {"2.9", 0},       {"\"12\"", 0},    {"null", 0},       {"true", 0},
      {"-4294967295", 1},
  };
  for (const auto& c : cases) {
    const Json value = Json::parse(c.json);
    EXPECT_EQ(JSONTools::ReadInt(&value), c.expected) << c.json;
  }
  EXPECT_EQ(JSONTools::ReadInt(nullptr), 0);
  EXPECT_EQ(JSONTools::ReadInt(Json::parse(R"({"a":3})"), "a"), 3);
  EXPECT_EQ(JSONTools::ReadInt(Json::parse(R"({"a":3})"), "b"), 0);
}

TEST(JSONTools, ReadDoubleLogsForAbsentAndOtherKinds) {
  LogCapture log;
  EXPECT_EQ(JSONTools::ReadDouble(nullptr), 0.0);
  const Json text = "x", integer = 5, real = 2.5;
  EXPECT_EQ(JSONTools::ReadDouble(&text), 0.0);
  EXPECT_EQ(JSONTools::ReadDouble(&integer), 5.0);
  EXPECT_EQ(JSONTools::ReadDouble(&real), 2.5);
  // Four reads log two lines: the null pointer and the text each log one, while the integer 5 is
  // converted silently.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Hm.");
  EXPECT_EQ(log.lines[1], "Hm.2");
}

TEST(KX, WritesSecondsThenMessageAndAssertText) {
  std::vector<std::string> raw;
  auto previous = engine::LogSink::SetWriter([&](engine::LogLevel, std::string_view line) { raw.emplace_back(line); });
  engine::LogSink::SetClock([] { return 1.5; });
  KX::WARN("for key {0} couldn't parse {1}, using default of {2}", "k", "abc", 5);
  KX::ASSERT(true, "never");
  KX::ASSERT(false, "speed is negative");
  // Restored before the ASSERT below, which returns from the test when it fails and would leave a
  // writer pointing at the dead local raw.
  engine::LogSink::SetClock({});
  engine::LogSink::SetWriter(std::move(previous));
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(raw[0], "[1.500] for key k couldn't parse abc, using default of 5");
  EXPECT_EQ(raw[1], "[1.500] assert failed: speed is negative");
}

// The stamp is fixed point with three decimals at every magnitude: a line written in the
// first microsecond of a session reads "[0.000]", not "[4.91e-07]".
TEST(KX, StampsSecondsInFixedPointWithThreeDecimals) {
  const struct {
    double seconds;
    const char* stamp;
  } cases[] = {{4.91e-07, "[0.000]"}, {0.0, "[0.000]"}, {0.0125, "[0.013]"}, {12.5, "[12.500]"},
               {86400.25, "[86400.250]"}, {1.0e7, "[10000000.000]"}};
  for (const auto& c : cases) {
    std::string line;
    auto previous = engine::LogSink::SetWriter([&](engine::LogLevel, std::string_view l) { line = l; });
    engine::LogSink::SetClock([&] { return c.seconds; });
    KX::LOG("x");
    engine::LogSink::SetClock({});
    engine::LogSink::SetWriter(std::move(previous));
    EXPECT_EQ(line, std::string(c.stamp) + " x") << c.seconds;
  }
}

}  // namespace
