/*
 * Checks how NewsManager turns a news reply into the one line the hub shows. NewsText is called on
 * hand-built replies for order, spacing, accepted codes and size. GotTheNews is then driven
 * through its callback to see what a refused or failed reply leads to.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/http_request.h"
#include "online/news_manager.h"

namespace {

using engine::Json;

Json Entry(const std::string& title, const std::string& body) {
  return Json{{"newsTitle", title}, {"newsBody", body}, {"languageShortCode", "en"}};
}

TEST(NewsTest, TwoEntriesAreShownLastFirstWithTheirSpacing) {
  const Json reply = {{"responseCode", "200"}, {"newsItem", Json::array({Entry("A", "a body"), Entry("B", "b body")})}};
  // The line opens with three spaces, then each entry gives title, three spaces, body and eight
  // spaces. B was added last, so it leads.
  EXPECT_EQ(NewsManager::NewsText(reply), std::optional<std::string>("   B   b body        A   a body        "));
}

TEST(NewsTest, OnlyCode200WithEntriesIsNews) {
  struct Case {
    Json code;
    Json items;
    bool news;
  };
  const Json one = Json::array({Entry("T", "B")});
  // "200x" must not pass for its leading digits. In the last case the list is not empty, but a
  // numeric title and a bare string give no usable entry.
  for (const Case& c : {Case{"200", one, true}, Case{200, one, true}, Case{"201", one, false}, Case{nullptr, one, false},
                        Case{"200x", one, false}, Case{"200", Json::array(), false},
                        Case{"200", Json::array({Json{{"newsTitle", 1}}, "x"}), false}}) {
    Json reply = {{"newsItem", c.items}};
    // A null code stands for a reply without the key.
    if (!c.code.is_null()) reply["responseCode"] = c.code;
    EXPECT_EQ(NewsManager::NewsText(reply).has_value(), c.news) << reply.dump();
  }
}

TEST(NewsTest, AHostileReplyIsCutToPlainTextOfBoundedSize) {
  Json items = Json::array();
  for (int i = 0; i < 50; ++i) items.push_back(Entry("T\x1b[2J" + std::to_string(i), std::string(500, 'x') + "\n\r"));
  const auto text = NewsManager::NewsText(Json{{"responseCode", 200}, {"newsItem", items}});
  ASSERT_TRUE(text);
  EXPECT_LE(text->size(), NewsManager::kMaxLineChars);
  EXPECT_EQ(text->find('\x1b'), std::string::npos);
  EXPECT_EQ(text->find('\n'), std::string::npos);
  // The last ten of 50 are 40 to 49, so 39 is the first one left out.
  EXPECT_EQ(text->find("T[2J39"), std::string::npos);  // only the last ten entries count
}

TEST(NewsTest, AFailedReplyShowsATipInstead) {
  NewsManager news;
  std::string shown;
  news.showNewsLine = [&](const std::string& text) { shown = text; };
  const engine::HttpRequest request(engine::HttpRequestSettings{});
  const Json reply = {{"responseCode", "201"}, {"newsItem", Json::array({Entry("T", "B")})}};
  EXPECT_FALSE(news.GotTheNews(request, true, &reply));
  EXPECT_EQ(shown.rfind("        ", 0), 0u);
  // Eight spaces on each side make 16, so a longer line has a tip between them.
  EXPECT_GT(shown.size(), 16u);
  EXPECT_EQ(shown.substr(shown.size() - 8), "        ");
  EXPECT_FALSE(news.GotTheNews(request, false, nullptr));
}

}  // namespace
