#include "world/formation_items.h"

#include "core/numbers.h"

namespace vorlan {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool EndsItem(int c) { return c == kEnd || c == ',' || IsLineEnd(c); }

void Keep(std::string& item, int c) {
    if (item.size() < FormationItems::kLongestItem) item.push_back(static_cast<char>(c));
}

}  // namespace

FormationItems::FormationItems(std::istream& in) : in_(in.rdbuf()) { SkipByteOrderMark(); }

int FormationItems::Peek() { return in_ ? in_->sgetc() : kEnd; }

// Editors on Windows may start a text file with the UTF-8 mark; it belongs to no item.
void FormationItems::SkipByteOrderMark() {
    for (const int byte : {0xEF, 0xBB, 0xBF}) {
        if (Peek() != byte) return;
        in_->sbumpc();
    }
}

bool FormationItems::AtEnd() {
    while (IsBlank(Peek()) || IsLineEnd(Peek())) in_->sbumpc();
    return Peek() == kEnd;
}

std::optional<std::string> FormationItems::Next() {
    if (AtEnd()) return std::nullopt;
    std::string item = Peek() == '"' ? Quoted() : Plain();
    if (Peek() == ',') in_->sbumpc();
    return item;
}

std::optional<double> FormationItems::NextNumber() {
    const auto item = Next();
    if (!item) return std::nullopt;
    return LeadingNumberIfAny(*item);
}

// Up to the closing quote; anything after it up to the separator is dropped.
// An unclosed quote ends at the line end, so it costs no more than its line.
std::string FormationItems::Quoted() {
    std::string item;
    in_->sbumpc();
    while (Peek() != kEnd && Peek() != '"' && !IsLineEnd(Peek())) Keep(item, in_->sbumpc());
    if (Peek() == '"') in_->sbumpc();
    SkipRestOfItem();
    return item;
}

std::string FormationItems::Plain() {
    std::string item;
    while (!EndsItem(Peek())) Keep(item, in_->sbumpc());
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
    return item;
}

void FormationItems::SkipRestOfItem() {
    while (!EndsItem(Peek())) in_->sbumpc();
}

}  // namespace vorlan
