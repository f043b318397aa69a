// The registry file's text, whatever it holds: it is kept byte for byte, lines
// the parser does not understand included; a value set in it is read back
// after the text is written out and parsed again, every other value stays, and
// so does every line that was there (but one that named the value and could not
// be read); a value set to what it holds leaves the text as it was. A text in an
// encoding it cannot read holds nothing. And a sequence of changes (set, remove,
// add a key) made on one document, as a program makes them, reads back after each
// as the changes say, from the document and from its text read afresh.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/regedit_document.h"

namespace vorlan::fuzz {
namespace {

constexpr std::string_view kRoot = "hkey_current_user";
constexpr size_t kLongestData = 64;

// The text a person sees: UTF-16 with its mark as its characters, one byte each, and those beyond
// one byte as a byte that stands for them all; any other text as it is.
std::string Readable(std::string_view file) {
    if (!file.starts_with("\xff\xfe") || file.size() % 2 != 0) return std::string(file);
    std::string text;
    for (size_t at = 2; at < file.size(); at += 2) text += file[at + 1] == '\0' ? file[at] : '\x7f';
    return text;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
    while (line.starts_with(' ') || line.starts_with('\t')) line.remove_prefix(1);
    return line;
}

std::vector<std::string> LinesOf(std::string_view text) {
    const std::vector<std::string_view> lines = RegeditDocument::LinesOf(text);
    return std::vector<std::string>(lines.begin(), lines.end());
}

bool EndsLine(std::string_view line) { return line.ends_with('\n') || line.ends_with('\r'); }

// The line's name field spells `name` (in any case), followed by "=".
bool NamesValue(std::string_view line, std::string_view name) {
    line = WithoutLeadingBlanks(line);
    std::string quoted = "\"";
    for (char c : name) quoted += c == '\\' || c == '"' ? std::string{'\\', c} : std::string{c};
    quoted += '"';
    for (const std::string& field : {quoted, std::string(name.empty() ? "@" : "")}) {
        if (field.empty() || RegeditDocument::LowerCase(line.substr(0, field.size())) != RegeditDocument::LowerCase(field))
            continue;
        std::string_view rest = line.substr(field.size());
        while (rest.starts_with(' ') || rest.starts_with('\t')) rest.remove_prefix(1);
        if (rest.starts_with('=')) return true;
    }
    return false;
}

// The keys the text names in key lines of its own root, as the document spells them.
std::set<std::string> KeysOf(std::string_view text) {
    std::set<std::string> keys;
    for (std::string line : LinesOf(Readable(text))) {
        line = std::string(WithoutLeadingBlanks(line));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                                 line.back() == '\t'))
            line.pop_back();
        if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
        const std::string inside = line.substr(1, line.size() - 2);
        if (RegeditDocument::LowerCase(inside.substr(0, kRoot.size())) != kRoot) continue;
        std::string_view below = std::string_view(inside).substr(kRoot.size());
        if (!below.empty() && below.front() != '\\') continue;
        if (!below.empty()) below.remove_prefix(1);
        if (const auto path = RegeditDocument::KeyPathOf(below)) keys.insert(RegeditDocument::LowerCase(*path));
    }
    return keys;
}

using Values = std::map<std::string, std::map<std::string, RegistryValue>>;

Values ValuesOf(const RegeditDocument& document, const std::set<std::string>& keys) {
    Values values;
    for (const std::string& key : keys) values[key] = document.valuesOf(key);
    return values;
}

bool SameValue(const RegistryValue& a, const RegistryValue& b) { return a.type == b.type && a.data == b.data; }

bool SameValues(const std::map<std::string, RegistryValue>& a, const std::map<std::string, RegistryValue>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && SameValue(x.second, y.second);
    });
}

// The old lines appear in the new text in their order; a last line without its
// line end may have gained one, in the file's style. One line that names the
// value may have made way for it.
bool KeepsEveryLine(std::string_view before, std::string_view after, std::string_view name) {
    const std::vector<std::string> old = LinesOf(before), now = LinesOf(after);
    auto same = [](const std::string& was, const std::string& is) {
        return is == was ||
               (!EndsLine(was) && (is == was + '\n' || is == was + "\r\n" || is == was + '\r')) ||
               (was.ends_with('\r') && is == was + '\n');
    };
    size_t at = 0;
    bool replaced = false;
    for (const std::string& line : old) {
        if (at < now.size() && same(line, now[at])) {
            ++at;
        } else if (!replaced && NamesValue(line, name)) {
            replaced = true;  // where it stood, the value's line stands now
        } else {
            while (at < now.size() && !same(line, now[at])) ++at;
            if (at++ == now.size()) return false;
        }
    }
    return true;
}

// A value to set, made from the input: its first byte is the type, the bytes
// from the start are the data, the last few make the name.
struct Change {
    std::string key;
    std::string name;
    RegistryValue value;
};

Change ChangeFrom(std::string_view text, const std::set<std::string>& keys) {
    Change change{keys.empty() ? "software\\fuzz" : *keys.begin(), "", {}};
    change.value.type = text.empty() ? 1 : static_cast<uint8_t>(text.front());
    const std::string_view data = text.substr(0, kLongestData);
    change.value.data.assign(data.begin(), data.end());
    change.name = std::string(text.substr(text.size() - std::min<size_t>(text.size(), 6)));
    if (!RegeditDocument::CanStoreName(change.name)) change.name = "Fuzz \"value\" \\";
    return change;
}

void CheckChange(const RegeditDocument& document, std::string_view text, std::set<std::string> keys) {
    const Change change = ChangeFrom(text, keys);
    const bool isNew = !document.valuesOf(change.key).contains(RegeditDocument::LowerCase(change.name));
    RegeditDocument changed = document;
    changed.set(change.key, change.name, change.value);
    const std::string written = changed.text();
    const RegeditDocument reread(written);
    Require(written == reread.text(), "a written file reads back byte for byte");

    keys.insert(change.key);
    Values expected = ValuesOf(document, keys);
    expected[change.key][RegeditDocument::LowerCase(change.name)] = change.value;
    const Values found = ValuesOf(reread, keys);
    for (const std::string& key : keys) Require(SameValues(found.at(key), expected.at(key)), "only the value set changed");
    if (isNew) {
        Require(KeepsEveryLine(Readable(document.text()), Readable(written), change.name),
                "a new value keeps every line there was");
    }
}

// The first value the text holds, set to what it holds.
void CheckSameValue(const RegeditDocument& document, const std::set<std::string>& keys) {
    for (const std::string& key : keys) {
        const std::map<std::string, RegistryValue> values = document.valuesOf(key);
        if (values.empty()) continue;
        RegeditDocument same = document;
        same.set(key, values.begin()->first, values.begin()->second);
        Require(same.text() == document.text(), "a value set to what it holds leaves the text alone");
        return;
    }
}

// One change of a sequence, made from one byte of the input: what it does, to which key and name,
// and the value from the bytes at some place in the input.
enum class Step { Set, Remove, AddKey };

struct SequenceState {
    RegeditDocument document;
    Values expected;              // what each key must hold, by lower-cased path and name
    std::set<std::string> added;  // the keys a step set a value in or added

    // The key's values as the document read them, before any step changed it.
    std::map<std::string, RegistryValue>& of(const std::string& key) {
        if (!expected.contains(key)) expected[key] = document.valuesOf(key);
        return expected[key];
    }
};

void CheckReadsAsExpected(const SequenceState& state, const char* property) {
    const std::string written = state.document.text();
    const RegeditDocument reread(written);
    Require(reread.text() == written, "a changed file reads back byte for byte");
    for (const auto& [key, values] : state.expected) {
        Require(SameValues(state.document.valuesOf(key), values), property);
        Require(SameValues(reread.valuesOf(key), values), property);
    }
    for (const std::string& key : state.added) Require(state.document.hasKey(key) && reread.hasKey(key), "a key added stays");
}

void CheckSequence(std::string_view text, const std::set<std::string>& found) {
    SequenceState state{RegeditDocument(text), {}, {}};
    if (!state.document.readable()) {
        for (const std::string& key : found) Require(state.document.valuesOf(key).empty(), "an unreadable text holds nothing");
        return;
    }
    std::vector<std::string> keys(found.begin(), found.end());
    keys.insert(keys.end(), {"software\\fuzz", "software\\fuzz\\deeper", "software\\quentaro\\vorlan screen saver"});
    for (const std::string& key : found) state.of(key);
    const std::string_view script = text.substr(text.size() - std::min<size_t>(text.size(), 12));
    for (size_t n = 0; n < script.size(); ++n) {
        const auto byte = static_cast<uint8_t>(script[n]);
        const auto step = static_cast<Step>(byte % 3);
        const std::string& key = keys[(byte / 3) % keys.size()];
        std::vector<std::string> names = {"PlaneNum", "", "Fuzz \"value\" \\", ChangeFrom(text.substr(n), found).name};
        for (const auto& [known, value] : state.of(key)) {
            if (RegeditDocument::CanStoreName(known)) names.push_back(known);  // as the program may ask for
        }
        const std::string& name = names[(byte / 7 + n) % names.size()];
        switch (step) {
            case Step::Set: {
                const RegistryValue value = ChangeFrom(text.substr(text.size() * n / script.size()), found).value;
                state.document.set(key, name, value);
                state.of(key)[RegeditDocument::LowerCase(name)] = value;
                state.added.insert(key);
                CheckReadsAsExpected(state, "a value set reads back, and every other stays");
                break;
            }
            case Step::Remove: {
                const bool had = state.of(key).erase(RegeditDocument::LowerCase(name)) > 0;
                Require(state.document.remove(key, name) == had, "a value removed was there");
                CheckReadsAsExpected(state, "a value removed is gone, and every other stays");
                break;
            }
            case Step::AddKey:
                state.of(key);
                if (!state.document.hasKey(key)) state.document.addKey(key);
                state.added.insert(key);
                CheckReadsAsExpected(state, "a key added holds what it held");
                break;
        }
    }
}

}  // namespace
}  // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    const std::string_view text = Text(data, size);
    const RegeditDocument document(text);
    if (!text.empty()) Require(document.text() == text, "the file is kept byte for byte");
    if (document.readable()) {
        CheckChange(document, text, KeysOf(text));
        CheckSameValue(document, KeysOf(text));
    }
    CheckSequence(text, KeysOf(text));
    return 0;
}
