// The shipped formation file, read item by item with the format's rules: every record is
// whole and within the bounds of the formation tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "saver/formation_items.h"

namespace vorlan {
namespace {

using testing::ReadFormationItems;

struct ItemCase {
    const char* text;
    std::vector<std::string> items;
};

TEST(FormationItemsTest, SplitsAtCommasAndLineEndsAndKeepsQuotedTexts) {
    const ItemCase cases[] = {
        {"1, 2,3", {"1", "2", "3"}},
        {"  7\r\n\t8\n9\n", {"7", "8", "9"}},
        {"4, \"Vee, wide\", 5", {"4", "Vee, wide", "5"}},
        {"\"Dive\"\r\n-12.5", {"Dive", "-12.5"}},
        {"1,,2", {"1", "", "2"}},
        {"1,\n\n  2", {"1", "2"}},
        {"", {}},
    };
    for (const ItemCase& c : cases) EXPECT_EQ(ReadFormationItems(c.text), c.items) << c.text;
}

// A decimal number, the whole item.
std::optional<double> Number(const std::string& item) {
    if (item.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const double value = std::stod(item, &used);
        if (used == item.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool WholeIn(std::optional<double> value, double low, double high) {
    return value && *value == std::floor(*value) && *value >= low && *value <= high;
}

struct Formation {
    int lastJet = 0;
    int lastStep = 0;
    std::string name;
};

// Walks the records, checking each item against the bounds of the tables as it goes.
class RecordChecker {
public:
    explicit RecordChecker(std::vector<std::string> items) : items_(std::move(items)) {}

    bool atEnd() const { return at_ >= items_.size(); }
    const std::set<double>& headingsUsed() const { return headings_; }

    Formation next() {
        Formation formation;
        const auto n = take(), m = take();
        EXPECT_TRUE(WholeIn(n, 0, 9)) << "last jet of record " << records_;
        EXPECT_TRUE(WholeIn(m, 0, 100)) << "last step of record " << records_;
        formation.lastJet = n ? static_cast<int>(*n) : 0;
        formation.lastStep = m ? static_cast<int>(*m) : 0;
        formation.name = atEnd() ? std::string() : items_[at_++];
        EXPECT_FALSE(formation.name.empty()) << "name of record " << records_;
        for (int jet = 0; jet <= formation.lastJet; ++jet)
            for (int axis = 0; axis < 2; ++axis)
                EXPECT_TRUE(WholeIn(take(), 0, 1000)) << formation.name << ": start of jet " << jet;
        for (int step = 0; step <= formation.lastStep; ++step)
            for (int jet = 0; jet <= formation.lastJet; ++jet) checkStep(formation, step, jet);
        ++records_;
        return formation;
    }

private:
    std::optional<double> take() { return atEnd() ? std::nullopt : Number(items_[at_++]); }

    void checkStep(const Formation& formation, int step, int jet) {
        const auto heading = take(), count = take();
        EXPECT_TRUE(WholeIn(heading, 0, 7) || (heading && *heading == 128))
            << formation.name << ": heading of step " << step << ", jet " << jet;
        EXPECT_TRUE(WholeIn(count, 1, 32767)) << formation.name << ": count of step " << step << ", jet " << jet;
        if (heading) headings_.insert(*heading);
    }

    std::vector<std::string> items_;
    size_t at_ = 0;
    int records_ = 0;
    std::set<double> headings_;
};

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path ShippedFormationFile() {
    return std::filesystem::path(VORLAN_BINARY_DIR) / "VorlanSS.ini";
}

TEST(FormationFileTest, EveryRecordIsWholeAndWithinTheTables) {
    const std::filesystem::path path = ShippedFormationFile();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    RecordChecker records(ReadFormationItems(Contents(path)));
    std::vector<Formation> formations;
    while (!records.atEnd() && formations.size() < 20) formations.push_back(records.next());

    EXPECT_TRUE(records.atEnd()) << "items after the 20th record";
    EXPECT_GE(formations.size(), 4u);
    for (const Formation& formation : formations)
        EXPECT_GE(formation.lastJet, 3) << formation.name << " leaves out some of the four jets the defaults fly";
    const std::set<double> everyHeading{0, 1, 2, 3, 4, 5, 6, 7, 128};
    EXPECT_EQ(records.headingsUsed(), everyHeading);
}

}  // namespace
}  // namespace vorlan
