// Reads the items of a formation file: items are separated by commas or line ends, blanks
// before an item are ignored, and a text may stand in double quotes, inside which a comma
// does not end it. Kept with the tests until the saver has its own loader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlan::testing {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

class FormationItems {
public:
    explicit FormationItems(std::string_view text) : text_(text) {}

    // The items in order; a line that holds nothing gives none.
    std::vector<std::string> all() {
        std::vector<std::string> items;
        while (skipToItem()) items.push_back(nextItem());
        return items;
    }

private:
    bool skipToItem() {
        while (at_ < text_.size() && (IsBlank(text_[at_]) || IsLineEnd(text_[at_]))) ++at_;
        return at_ < text_.size();
    }

    std::string nextItem() {
        std::string item = text_[at_] == '"' ? quoted() : plain();
        skipSeparator();
        return item;
    }

    std::string quoted() {
        const size_t close = text_.find('"', at_ + 1);
        const size_t end = close == std::string_view::npos ? text_.size() : close;
        std::string item(text_.substr(at_ + 1, end - at_ - 1));
        at_ = std::min(text_.size(), end + 1);
        while (at_ < text_.size() && text_[at_] != ',' && !IsLineEnd(text_[at_])) ++at_;
        return item;
    }

    std::string plain() {
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && !IsLineEnd(text_[at_])) ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    void skipSeparator() {
        if (at_ < text_.size() && text_[at_] == ',') ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

inline std::vector<std::string> ReadFormationItems(std::string_view text) { return FormationItems(text).all(); }

}  // namespace vorlan::testing
