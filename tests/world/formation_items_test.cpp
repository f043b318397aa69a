#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "world/formation_items.h"

namespace vorlan {
namespace {

std::vector<std::string> Items(const std::string& text) {
    std::istringstream in(text);
    FormationItems items(in);
    std::vector<std::string> all;
    while (const auto item = items.Next()) all.push_back(*item);
    return all;
}

TEST(FormationItems, SplitAtCommasAndLineEndsAndKeepQuotedTextsWhole) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"1, 2,3", {"1", "2", "3"}},
        {"  7\r\n\t8\n9\n", {"7", "8", "9"}},
        {"4, \"Vee, wide\", 5", {"4", "Vee, wide", "5"}},
        {"\"Dive\"\r\n-12.5", {"Dive", "-12.5"}},
        {"1,,2", {"1", "", "2"}},
        {"1,\n\n  2", {"1", "2"}},
        {"1\r2\r\r3", {"1", "2", "3"}},       // a lone CR ends a line too
        {"5  ,\"a\"  , 6\t\n", {"5", "a", "6"}},  // blanks after an item are no part of it
        {"\"x\"junk, 8", {"x", "8"}},       // after the closing quote, up to the separator
        // An unclosed quote ends at the line end; a quote in a plain item is text.
        {"\"open, to the line end\n9", {"open, to the line end", "9"}},
        {"\"open\r\n8, \"shut\"", {"open", "8", "shut"}},
        {"\"two\nlines\",7", {"two", "lines\"", "7"}},
        {"\"", {""}},
        {"\xEF\xBB\xBF" "3, 4", {"3", "4"}},  // the byte order mark of an editor
        {"", {}},
        {" \t\r\n\n ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Items(c.text), c.items) << c.text;
}

// An item that does not start with a number reads as none, not as 0; either
// way the item is used up.
TEST(FormationItems, NumbersAreTheLeadingNumberOfTheirItem) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},          {"-3.25", -3.25},     {"  +7", 7},         {"\"42\"", 42},
        {"5x", 5},           {"12 34", 12},        {"0", 0},            {"1e3", 1000},
        {"1e999", HUGE_VAL}, {"abc", std::nullopt}, {"", std::nullopt},  {"\"Vee\"", std::nullopt},
        {"; comment", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string(c.text) + ",tail");
        FormationItems items(in);
        EXPECT_EQ(items.NextNumber(), c.value) << c.text;
        EXPECT_EQ(items.Next(), std::optional<std::string>("tail")) << c.text;
    }
}

TEST(FormationItems, TheEndIsWhereOnlyBlanksAndLineEndsAreLeft) {
    std::istringstream in("1,\r\n  \n\t");
    FormationItems items(in);
    EXPECT_FALSE(items.AtEnd());
    EXPECT_EQ(items.NextNumber(), std::optional<double>(1));
    EXPECT_TRUE(items.AtEnd());
    EXPECT_EQ(items.Next(), std::nullopt);
    EXPECT_EQ(items.NextNumber(), std::nullopt);
}

TEST(FormationItems, AnOverlongItemIsCutAndTheNextOneStillFollows) {
    std::istringstream in(std::string(100000, '7') + ",\"" + std::string(5000, 'n') + "\",3");
    FormationItems items(in);
    EXPECT_EQ(items.Next()->size(), FormationItems::kLongestItem);
    EXPECT_EQ(items.Next()->size(), FormationItems::kLongestItem);
    EXPECT_EQ(items.NextNumber(), std::optional<double>(3));
}

}  // namespace
}  // namespace vorlan
