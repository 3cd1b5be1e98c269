/*
 * Checks how a prize is drawn from a weighted table and how the table is read from JSON. Draw() is
 * given its random number as u, so each case has one fixed answer. FromJson() keeps the entries it
 * understands and reports the others as errors; the last test runs the shipped table through it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/resources.h"
#include "ui/gatcha_data.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

GatchaDataSet Entry(GatchaType type, std::int32_t amount, std::int32_t weight, bool active = true) {
  return GatchaDataSet{type, amount, weight, active};
}

struct DrawCase {
  const char* what;
  std::vector<GatchaDataSet> table;
  double u;
  GatchaType expected;
  std::int32_t expectedAmount;
};

TEST(CardDrawTable, DrawsByWeightOverTheActiveEntries) {
  using enum GatchaType;
  // A draw walks the list, taking each weight off r until it goes below 0. Two weights of
  // 2147483647 and one of 1 sum to 4294967295, which would wrap to -1 in 32 bits; near 1, r is
  // 4294967294, and the walk leaves 2147483647, 0 and then -1 at the last entry.
  const DrawCase cases[] = {
      // W = 4, r = 1: the first leaves 0, the second 0, the third -3.
      {"weights 1, 0, 3 at 0.3", {Entry(COINS, 10, 1), Entry(SCORE_BONUS, 20, 0), Entry(HeadStart, 1, 3)}, 0.3,
       HeadStart, 1},
      {"weights 1, 0, 3 at 0", {Entry(COINS, 10, 1), Entry(SCORE_BONUS, 20, 0), Entry(HeadStart, 1, 3)}, 0.0, COINS, 10},
      {"just below 1 takes the last", {Entry(COINS, 10, 1), Entry(ThirdEye, 1, 3)}, 0.9999999999, ThirdEye, 1},
      {"an inactive entry is never drawn", {Entry(COINS, 10, 5, false), Entry(StumbleProof, 1, 1)}, 0.0, StumbleProof, 1},
      {"a negative weight counts as none", {Entry(COINS, 10, -7), Entry(BigHeadStart, 1, 2)}, 0.0, BigHeadStart, 1},
      {"the sum does not wrap", {Entry(COINS, 1, kMax), Entry(COINS, 2, kMax), Entry(ThirdEye, 1, 1)}, 0.9999999999,
       ThirdEye, 1},
      {"no entries", {}, 0.5, EMPTY, 0},
      {"all inactive", {Entry(COINS, 10, 4, false)}, 0.5, EMPTY, 0},
      {"all weights zero or negative", {Entry(COINS, 10, 0), Entry(COINS, 10, -3)}, 0.5, EMPTY, 0},
  };
  for (const DrawCase& c : cases) {
    GatchaData data;
    data.gatchaList = c.table;
    const GatchaDataSet drawn = data.Draw(c.u);
    EXPECT_EQ(drawn.type, c.expected) << c.what;
    EXPECT_EQ(drawn.amount, c.expectedAmount) << c.what;
  }
}

TEST(CardDrawTable, ReadsEntriesByNameAndLeavesOutWhatIsNoPrize) {
  const auto json = engine::ParseJson(R"({"gatchaList": [
      {"type": "COINS", "amount": 250, "randomWeight": 30},
      {"type": "GOLD_BAR", "amount": 1, "randomWeight": 5},
      {"amount": 1},
      {"type": "ThirdEye", "amount": 1, "randomWeight": 2, "active": false}]})");
  ASSERT_TRUE(json);
  std::vector<std::string> errors;
  const GatchaData data = GatchaData::FromJson(*json, &errors);
  ASSERT_EQ(data.gatchaList.size(), 2u);
  EXPECT_EQ(data.gatchaList[0].type, GatchaType::COINS);
  EXPECT_EQ(data.gatchaList[0].amount, 250);
  EXPECT_EQ(data.gatchaList[0].randomWeight, 30);
  EXPECT_TRUE(data.gatchaList[0].active) << "active unless it says otherwise";
  EXPECT_FALSE(data.gatchaList[1].active);
  ASSERT_EQ(errors.size(), 2u);
  // Entries are counted from 0, so entry 1 is the unknown GOLD_BAR. The other error is the entry
  // without a type.
  EXPECT_NE(errors[0].find("entry 1"), std::string::npos) << errors[0];

  // Cleared so that the count below belongs to this call alone.
  errors.clear();
  EXPECT_TRUE(GatchaData::FromJson(engine::Json::array(), &errors).gatchaList.empty());
  EXPECT_EQ(errors.size(), 1u) << "a file without the list says so";
}

TEST(CardDrawTable, TheShippedTableReadsWholeAndCanDealEveryKind) {
  const auto text = engine::Resources::Shared().LoadText(GatchaData::kResource);
  ASSERT_TRUE(text);
  const auto json = engine::ParseJson(*text);
  ASSERT_TRUE(json);
  std::vector<std::string> errors;
  const GatchaData data = GatchaData::FromJson(*json, &errors);
  // The message is evaluated only when the check fails, and then the list has a first element, so
  // front() is not called on an empty one.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // One slot for each kind, indexed by the enum's value. Values have to lie in 0 to 6, so a new
  // kind needs a larger size here.
  std::vector<bool> dealt(7, false);
  for (const GatchaDataSet& set : data.gatchaList) {
    // The same test a draw applies: an inactive entry or a weight of 0 or less can never be dealt.
    if (set.active && set.randomWeight > 0) dealt[static_cast<std::size_t>(set.type)] = true;
  }
  for (std::size_t kind = 0; kind < dealt.size(); ++kind) {
    EXPECT_TRUE(dealt[kind]) << GatchaTypeName(static_cast<GatchaType>(kind));
  }
}

}  // namespace
