// The items of a formation file: separated by commas or line ends, blanks
// before an item ignored, a text in double quotes kept whole with its commas
// up to the closing quote or, without one, the line end.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace vorlan {

class FormationItems {
public:
    // Reads from `in` as it goes; a byte order mark at the start is skipped.
    explicit FormationItems(std::istream& in);

    // Whether nothing but blanks and line ends is left.
    bool AtEnd();

    // The next item, or nothing at the end. An item keeps at most
    // kLongestItem characters; the rest of it is read and dropped.
    std::optional<std::string> Next();

    // The next item read as the decimal number it starts with; nothing at
    // the end, or when the item does not start with a number.
    std::optional<double> NextNumber();

    static constexpr size_t kLongestItem = 1024;

private:
    int Peek();
    void SkipByteOrderMark();
    std::string Quoted();
    std::string Plain();
    void SkipRestOfItem();

    std::streambuf* in_;
};

}  // namespace vorlan
