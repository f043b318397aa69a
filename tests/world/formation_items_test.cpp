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
        {"\"two\nlines\",7", {"two\nlines", "7"}},
        {"\"x\"junk, 8", {"x", "8"}},       // after the closing quote, up to the separator
        {"\"open, to the end\n9", {"open, to the end\n9"}},
        {"\xEF\xBB\xBF" "3, 4", {"3", "4"}},  // the byte order mark of an editor
        {"", {}},
        {" \t\r\n\n ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Items(c.text), c.items) << c.text;
}

TEST(FormationItems, NumbersAreTheLeadingNumberOfTheirItem) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12}, {"-3.25", -3.25}, {"  +7", 7}, {"\"42\"", 42}, {"5x", 5},
        {"12 34", 12}, {"abc", 0}, {"", 0}, {"1e3", 1000}, {"1e999", HUGE_VAL},
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string(c.text) + ",tail");
        FormationItems items(in);
        EXPECT_EQ(items.NextNumber(), std::optional<double>(c.value)) << c.text;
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
