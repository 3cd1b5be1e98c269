/*
 * Feeds literal text straight to Localization's static parsing functions, so no data folder,
 * device or stored language takes part. A table pins how raw bytes become key and value pairs, and
 * a second test follows one tip from its stored form to the two ways it can be displayed.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "localisation/localization.h"

namespace {

using Dictionary = std::unordered_map<std::string, std::string>;

struct ReadCase {
  const char* what;
  std::string text;
  Dictionary expected;
};

TEST(DictionaryReader, ReadsKeyValueLines) {
  // The byte-order mark is a literal of its own because the B of Btn_Yes would otherwise be read
  // as one more hex digit of the escape.
  const ReadCase cases[] = {
      {"trimmed key and value", "  Btn_Yes =  Yes  \n", {{"Btn_Yes", "Yes"}}},
      {"value keeps every later =", "Lbl_Sum = 1 + 1 = 2\n", {{"Lbl_Sum", "1 + 1 = 2"}}},
      {"lines without = are skipped", "# Buttons\nBtn_No = No\n\nplain words\n", {{"Btn_No", "No"}}},
      {"a later line wins", "Btn_Ok = Okay\nBtn_Ok = OK\n", {{"Btn_Ok", "OK"}}},
      {"carriage returns end lines", "A = 1\r\nB = 2\rC = 3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
      {"leading control bytes are skipped", "\t\x01Key = v\n", {{"Key", "v"}}},
      {"an empty value is a value", "Lbl_Empty =\n", {{"Lbl_Empty", ""}}},
      // Editors on other systems write a byte-order mark; it must not join the first key.
      {"byte-order mark", "\xEF\xBB\xBF" "Btn_Yes = Yes\nBtn_No = No\n", {{"Btn_Yes", "Yes"}, {"Btn_No", "No"}}},
      {"UTF-8 values", "Btn_Yes = \xE6\x98\xAF\n", {{"Btn_Yes", "\xE6\x98\xAF"}}},
  };
  // Whole maps are compared, so a stray extra key fails a case just as a wrong value does.
  for (const ReadCase& c : cases) EXPECT_EQ(Localization::ReadDictionary(c.text), c.expected) << c.what;
}

TEST(DictionaryReader, TipsBreakLinesWhereTheyMarkIt) {
  const std::string tip = Localization::ReadDictionary("Lbl_Tips_9 = Artifacts help.\\nGem them.\n").at("Lbl_Tips_9");
  EXPECT_EQ(tip, "Artifacts help.\\nGem them.");
  EXPECT_EQ(Localization::WithLineBreaks(tip), "Artifacts help.\nGem them.");
  EXPECT_EQ(Localization::OnOneLine(tip), "Artifacts help. Gem them.");
  EXPECT_EQ(Localization::OnOneLine("no marks"), "no marks");
  EXPECT_EQ(Localization::WithLineBreaks("\\n\\n"), "\n\n");
}

}  // namespace
