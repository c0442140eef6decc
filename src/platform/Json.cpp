#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::json {

namespace {

// Whole values up to here are written as whole numbers; beyond it as decimals with an exponent.
constexpr float kLargestWholeNumber = 1e15f;

// The library's own error for a number its double cannot hold.
constexpr int kNumberOverflowError = 406;

// The library's reader of a whole value, stopped at the first list or object past `maxDepth`
// levels (the library reads with a stack of its own, not by recursion).
class DepthLimitedReader : public nlohmann::detail::json_sax_dom_parser<Value> {
public:
    DepthLimitedReader(Value& result, int maxDepth) : Reader(result, false), maxDepth_(maxDepth) {}

    bool start_object(std::size_t size) { return Deeper() && Reader::start_object(size); }
    bool start_array(std::size_t size) { return Deeper() && Reader::start_array(size); }
    bool end_object() {
        --depth_;
        return Reader::end_object();
    }
    bool end_array() {
        --depth_;
        return Reader::end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        if (error.id == kNumberOverflowError) numberPastRange_ = true;
        // The library's words for a \u escape of half a surrogate pair.
        if (std::string_view(error.what()).find("surrogate") != std::string_view::npos) halfSurrogate_ = true;
        return Reader::parse_error(position, token, error);
    }

    bool TooDeep() const { return tooDeep_; }
    bool NumberPastRange() const { return numberPastRange_; }
    bool HalfSurrogate() const { return halfSurrogate_; }

private:
    using Reader = nlohmann::detail::json_sax_dom_parser<Value>;

    bool Deeper() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    const int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool numberPastRange_ = false;
    bool halfSurrogate_ = false;
};

Outside Read(std::string_view text, int maxDepth) {
    Outside read;
    Value value;
    DepthLimitedReader reader(value, maxDepth);
    if (Value::sax_parse(text.begin(), text.end(), &reader)) {
        read.value = std::move(value);
        return read;
    }
    read.problem = reader.TooDeep()           ? OutsideProblem::TooDeep
                   : reader.NumberPastRange() ? OutsideProblem::NumberPastRange
                   : reader.HalfSurrogate()   ? OutsideProblem::HalfSurrogate
                                              : OutsideProblem::NotJson;
    return read;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNumberByte(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view token) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < token.size() && IsDigit(token[at])) ++at;
        return at > from;
    };
    if (at < token.size() && token[at] == '-') ++at;
    if (at < token.size() && token[at] == '0') {
        ++at;
    } else if (!digits()) {
        return false;
    }
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (!digits()) return false;
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == token.size();
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of the \u escape at `at` (its backslash), or -1.
int EscapedUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `text` with what no value holds made something one holds: each number (outside texts) past a
// double's range written as 0, each \u escape of half a surrogate pair as \ufffd. What is no JSON
// stays no JSON.
std::string HoldableText(std::string_view text) {
    std::string holdable;
    holdable.reserve(text.size());
    bool inText = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (inText) {
            const int unit = EscapedUnit(text, at);
            if (IsHighSurrogate(unit) && IsLowSurrogate(EscapedUnit(text, at + 6))) {
                holdable.append(text.substr(at, 12));
                at += 12;
            } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
                holdable.append("\\ufffd");
                at += 6;
            } else if (c == '\\' && at + 1 < text.size()) {
                holdable.append(text.substr(at, 2));
                at += 2;
            } else {
                inText = c != '"';
                holdable += c;
                ++at;
            }
            continue;
        }
        if (c != '-' && !IsDigit(c)) {
            inText = c == '"';
            holdable += c;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsNumberByte(text[end])) ++end;
        const std::string_view token = text.substr(at, end - at);
        const bool past = IsJsonNumber(token) && std::isinf(std::strtod(std::string(token).c_str(), nullptr));
        if (past) {
            holdable += '0';
        } else {
            holdable.append(token);
        }
        at = end;
    }
    return holdable;
}

// Where the JSON text that starts at `at` (a quote) ends, just past its closing quote; npos when
// it has none.
std::size_t TextEnd(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// Where the JSON value that starts at `at` ends, as far as its first byte, its quotes and its
// brackets tell: its own reading says whether it is JSON. npos when it cannot be a value.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::string_view::npos;
    const char first = text[at];
    if (first == '"') return TextEnd(text, at);
    if (first == '{' || first == '[') {
        std::size_t open = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = TextEnd(text, at);
                if (at == std::string_view::npos) return at;
                continue;
            }
            if (c == '{' || c == '[') ++open;
            if ((c == '}' || c == ']') && --open == 0) return at + 1;
            ++at;
        }
        return std::string_view::npos;
    }
    if (first != '-' && !IsDigit(first) && first != 't' && first != 'f' && first != 'n') return std::string_view::npos;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']') ++at;
    return at;
}

void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
}

}  // namespace

bool IsJsonNoValueHolds(OutsideProblem problem) {
    return problem == OutsideProblem::NumberPastRange || problem == OutsideProblem::HalfSurrogate;
}

Outside ParseOutside(std::string_view text, int maxDepth) {
    Outside read = Read(text, maxDepth);
    if (!IsJsonNoValueHolds(read.problem)) return read;
    // Past where the library stopped, the rest must be JSON too, within the depth.
    const Outside rest = Read(HoldableText(text), maxDepth);
    if (!rest.Ok()) read.problem = rest.problem;
    return read;
}

std::string ProblemText(OutsideProblem problem, int maxDepth) {
    switch (problem) {
        case OutsideProblem::None: return "";
        case OutsideProblem::NotJson: return "it is not JSON";
        case OutsideProblem::TooDeep: return "it is nested deeper than " + std::to_string(maxDepth) + " levels";
        case OutsideProblem::NumberPastRange: return "it holds a number too large for any number the game reads";
        case OutsideProblem::HalfSurrogate: return "it holds a text with half of a UTF-16 surrogate pair";
    }
    return "";
}

OutsideObject ParseOutsideObject(std::string_view text, int maxDepth) {
    OutsideObject object;
    const auto refused = [&object](OutsideProblem problem) {
        object.problem = problem;
        object.members.clear();
        return std::move(object);
    };
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    SkipSpace(text, at);
    if (at == text.size() || text[at] != '{') {
        Outside whole = ParseOutside(text, maxDepth);
        if (!whole.Ok()) return refused(whole.problem);
        object.notAnObject = std::move(whole.value);
        return object;
    }
    if (maxDepth < 1) return refused(OutsideProblem::TooDeep);
    ++at;
    SkipSpace(text, at);
    bool closed = at < text.size() && text[at] == '}';
    if (closed) ++at;
    while (!closed) {
        if (at == text.size() || text[at] != '"') return refused(OutsideProblem::NotJson);
        const std::size_t keyEnd = TextEnd(text, at);
        if (keyEnd == std::string_view::npos) return refused(OutsideProblem::NotJson);
        const Outside key = Read(text.substr(at, keyEnd - at), maxDepth);
        if (!key.Ok()) return refused(OutsideProblem::NotJson);
        at = keyEnd;
        SkipSpace(text, at);
        if (at == text.size() || text[at] != ':') return refused(OutsideProblem::NotJson);
        ++at;
        SkipSpace(text, at);
        const std::size_t valueEnd = ValueEnd(text, at);
        if (valueEnd == std::string_view::npos) return refused(OutsideProblem::NotJson);
        OutsideMember member;
        member.key = key.value.get<std::string>();
        member.text = text.substr(at, valueEnd - at);
        member.value = ParseOutside(member.text, maxDepth - 1);
        if (!member.value.Ok() && !IsJsonNoValueHolds(member.value.problem)) return refused(member.value.problem);
        object.members.push_back(std::move(member));
        at = valueEnd;
        SkipSpace(text, at);
        if (at < text.size() && text[at] == ',') {
            ++at;
            SkipSpace(text, at);
            continue;
        }
        if (at == text.size() || text[at] != '}') return refused(OutsideProblem::NotJson);
        ++at;
        closed = true;
    }
    SkipSpace(text, at);
    if (at != text.size()) return refused(OutsideProblem::NotJson);
    return object;
}

std::string ShortestText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

Value Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (std::trunc(value) == value && std::fabs(value) < kLargestWholeNumber) {
        return static_cast<std::int64_t>(value);
    }
    // The double read from the float's shortest text is written back as that same text.
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

std::string Line(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace platform::json
