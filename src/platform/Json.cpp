/*
 * Holds JSON values in memory, writes them as compact text and reads text back, naming the kind of
 * problem instead of throwing when input is refused. A value carries a type tag and, for texts,
 * lists and objects, a heap block it owns; copying, moving and releasing must keep tag and block
 * in step. Writing walks the value recursively and gives doubles short digits that read back
 * exactly. Reading uses an explicit stack and a depth limit. Input from outside gets a second
 * pass, which tells broken JSON from sound JSON that no value can hold.
 */
#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform::json {

// ---- the value ----

Value::Value(value_t type) : type_(type) {
    // Texts, lists and objects own a heap block from the start, even when empty, so later code may
    // follow the pointer without a null check.
    switch (type) {
        case value_t::string: held_.text = new std::string(); break;
        case value_t::array: held_.elements = new array_t(); break;
        case value_t::object: held_.members = new object_t(); break;
        default: break;
    }
}

Value::Value(std::string text) : type_(value_t::string) { held_.text = new std::string(std::move(text)); }

Value::Value(array_t elements) : type_(value_t::array) { held_.elements = new array_t(std::move(elements)); }

// Guesses between list and object: when each element is a list of two whose first is a text, the
// result is an object. {{"a", 1}, {"b", 2}} becomes an object and {1, 2} a list. An empty list of
// elements passes the test too and gives an empty object.
Value::Value(std::initializer_list<Value> elements) {
    bool pairs = true;
    for (const Value& element : elements) {
        pairs = pairs && element.is_array() && element.size() == 2 && (*element.held_.elements)[0].is_string();
    }
    if (!pairs) {
        *this = Value(array_t(elements));
        return;
    }
    *this = Value(value_t::object);
    for (const Value& element : elements) {
        const array_t& pair = *element.held_.elements;
        // A key given twice keeps its first place and takes the last value, since Member finds the
        // entry already made.
        Member(*pair[0].held_.text) = pair[1];
    }
}

// Skips the guess of the constructor above, for a list that is empty or whose elements happen to
// look like key and value pairs.
Value Value::array(std::initializer_list<Value> elements) { return Value(array_t(elements)); }

// Copying held_ settles the plain kinds; the owning kinds then replace the copied pointer with a
// block of their own, since two values sharing one would both delete it.
Value::Value(const Value& other) : type_(other.type_), held_(other.held_) {
    switch (type_) {
        case value_t::string: held_.text = new std::string(*other.held_.text); break;
        case value_t::array: held_.elements = new array_t(*other.held_.elements); break;
        case value_t::object: held_.members = new object_t(*other.held_.members); break;
        default: break;
    }
}

Value& Value::operator=(const Value& other) {
    // The copy is complete before the old content is released, so a value may be assigned from one
    // of its own elements, and a copy that throws leaves the target as it was.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Release();
        type_ = other.type_;
        held_ = other.held_;
        // The source gives up its block by becoming null; otherwise both values would release the
        // same one.
        other.type_ = value_t::null;
    }
    return *this;
}

// Deletes the block the type tag names. The tag becomes null afterwards, so releasing twice does
// no harm; whoever calls this must set tag and content together again.
void Value::Release() {
    switch (type_) {
        case value_t::string: delete held_.text; break;
        case value_t::array: delete held_.elements; break;
        case value_t::object: delete held_.members; break;
        default: break;
    }
    type_ = value_t::null;
}

std::size_t Value::size() const {
    switch (type_) {
        case value_t::null: return 0;
        case value_t::array: return held_.elements->size();
        case value_t::object: return held_.members->size();
        // A single value counts as one element, and a text counts as one whatever its length.
        default: return 1;
    }
}

// Writing may build the list: a null turns into one, and an index past the end lengthens it to
// index + 1 elements. Index 3 on a list of one leaves four. The value must be a list or null, and
// references taken earlier may not survive the growth.
Value& Value::operator[](std::size_t index) {
    if (is_null()) *this = Value(value_t::array);
    array_t& elements = *held_.elements;
    if (index >= elements.size()) elements.resize(index + 1);
    return elements[index];
}

// Looks the key up from the front, so cost grows with the number of members, and adds a null
// member at the end when it is new. Members thus keep the order they were added in, which is also
// the order they are written in. The value must be an object or null.
Value& Value::Member(std::string_view key) {
    if (is_null()) *this = Value(value_t::object);
    object_t& members = *held_.members;
    for (member_t& member : members) {
        if (member.first == key) return member.second;
    }
    return members.emplace_back(std::string(key), nullptr).second;
}

Value::iterator Value::find(std::string_view key) {
    // Anything but an object gives its own end(), so a caller can compare with end() without
    // checking the kind first.
    if (!is_object()) return end();
    iterator at = begin();
    for (; at != end() && at.key() != key; ++at) {
    }
    return at;
}

Value::const_iterator Value::find(std::string_view key) const {
    if (!is_object()) return end();
    const_iterator at = begin();
    for (; at != end() && at.key() != key; ++at) {
    }
    return at;
}

std::size_t Value::erase(std::string_view key) {
    if (!is_object()) return 0;
    object_t& members = *held_.members;
    for (auto at = members.begin(); at != members.end(); ++at) {
        if (at->first == key) {
            members.erase(at);
            // Returns at once because erasing has made the loop's iterator invalid. The members
            // after it move up and keep their order.
            return 1;
        }
    }
    return 0;
}

// An iterator is made from two pointers, of which the one for the container's kind is set. For
// null and single values begin() and end() are both default iterators, so there is nothing to
// visit. Growing the container can leave these pointers stale.
Value::iterator Value::begin() {
    if (is_array()) return iterator(held_.elements->data(), nullptr);
    if (is_object()) return iterator(nullptr, held_.members->data());
    return iterator();
}

Value::iterator Value::end() {
    if (is_array()) return iterator(held_.elements->data() + held_.elements->size(), nullptr);
    if (is_object()) return iterator(nullptr, held_.members->data() + held_.members->size());
    return iterator();
}

Value::const_iterator Value::begin() const {
    if (is_array()) return const_iterator(held_.elements->data(), nullptr);
    if (is_object()) return const_iterator(nullptr, held_.members->data());
    return const_iterator();
}

Value::const_iterator Value::end() const {
    if (is_array()) return const_iterator(held_.elements->data() + held_.elements->size(), nullptr);
    if (is_object()) return const_iterator(nullptr, held_.members->data() + held_.members->size());
    return const_iterator();
}

// The element is taken by value, so one of this list's own elements can be pushed: it is copied
// before the list may move its storage.
void Value::push_back(Value element) {
    if (is_null()) *this = Value(value_t::array);
    held_.elements->push_back(std::move(element));
}

bool operator==(const Value& a, const Value& b) {
    using value_t = Value::value_t;
    // Numbers stored as different kinds compare by value, so the whole number 1 equals the decimal
    // 1.0. One decimal on either side is enough to compare both as doubles.
    if (a.is_number() && b.is_number() && a.type_ != b.type_) {
        if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case value_t::null: return true;
        case value_t::boolean: return a.held_.boolean == b.held_.boolean;
        case value_t::number_integer: return a.held_.integer == b.held_.integer;
        case value_t::number_unsigned: return a.held_.whole == b.held_.whole;
        case value_t::number_float: return a.held_.fraction == b.held_.fraction;
        case value_t::string: return *a.held_.text == *b.held_.text;
        case value_t::array: return *a.held_.elements == *b.held_.elements;
        // Members are compared in their stored order, so two objects with the same members in a
        // different order are not equal.
        case value_t::object: return *a.held_.members == *b.held_.members;
        // A discarded value is not equal even to another discarded one.
        case value_t::discarded: return false;
    }
    return false;
}

const Value& Value::Null() {
    // Made on first use and kept until the program ends, so the reference returned does not go
    // stale.
    static const Value null = nullptr;
    return null;
}

const Value::object_t& Value::EmptyObject() {
    static const object_t none;
    return none;
}

namespace {

// Whole values up to here are written as whole numbers; beyond it as decimals with an exponent.
constexpr float kLargestWholeNumber = 1e15f;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Just the four bytes JSON allows between tokens; the C library's isspace would also let through
// vertical tabs and form feeds.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Deliberately loose: it gathers a run such as "1-2" whole, and IsJsonNumber then judges the run.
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
    // A leading zero stands alone: for "01" the reading stops before the 1, and the check at the
    // end refuses the token because bytes are left over.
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

// The -1 of EscapedUnit lies in neither surrogate range, so its result can be passed to these two
// tests unchecked.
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
            // A proper pair is tested first and copied as twelve bytes; were its halves looked at
            // singly, each would be replaced.
            if (IsHighSurrogate(unit) && IsLowSurrogate(EscapedUnit(text, at + 6))) {
                holdable.append(text.substr(at, 12));
                at += 12;
            } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
                holdable.append("\\ufffd");
                // Steps over this half alone, so an escape right behind it is judged afresh.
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
        // Overflow shows as infinity: 1e400 becomes 0, while 1e-400 is merely tiny and stays. A
        // malformed token is kept as it is, for the reader to refuse. The string copy gives strtod
        // the closing zero byte a view lacks.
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
    // The first step passes the opening quote. A backslash takes the next byte with it, so an
    // escaped quote does not close the text; one at the very end runs past it and gives npos.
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
        // One counter serves both bracket kinds, so "[1}" is accepted here and refused when its
        // text is read. Quoted texts are jumped over, which keeps the bracket inside ["]"] from
        // counting.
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
    // A number or word runs up to a space, comma or closing bracket. Only the first byte is
    // checked, so "tru" gets an end here and its refusal later.
    if (first != '-' && !IsDigit(first) && first != 't' && first != 'f' && first != 'n') return std::string_view::npos;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']') ++at;
    return at;
}

void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
}


// ---- writing ----

// The length of the start of a UTF-8 sequence at `at` that could still become one character: 1 to
// 4 for a whole one, less when a byte that cannot follow (or the end) stops it; 0 for a byte that
// can begin none. What cannot be one is written as one U+FFFD per such start.
std::size_t Utf8Prefix(std::string_view text, std::size_t at, bool& whole) {
    const auto lead = static_cast<unsigned char>(text[at]);
    whole = true;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second byte shuts out what UTF-8 forbids: overlong forms after E0 and F0,
        // surrogates after ED, and codes above U+10FFFF after F4.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        whole = false;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool last = at + i >= text.size();
        const auto byte = last ? 0 : static_cast<unsigned char>(text[at + i]);
        if (last || byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            whole = false;
            // The count covers the bytes that still fitted, without the one that broke the
            // sequence. For E2 82 41 it is 2, so the writer puts one U+FFFD and goes on at the 41.
            return i;
        }
    }
    return length;
}

// Writes a quoted JSON text that is well-formed UTF-8 whatever bytes come in: broken sequences
// become U+FFFD, and quotes, backslashes and control bytes are escaped.
void AppendText(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        bool whole = false;
        const std::size_t length = Utf8Prefix(text, at, whole);
        if (!whole) {
            out += "\xEF\xBF\xBD";
            // A byte that can begin nothing has length 0, yet one byte must be passed or the loop
            // would stand still.
            at += length == 0 ? 1 : length;
            continue;
        }
        const char c = text[at];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out.append(text.substr(at, length));
                }
        }
        at += length;
    }
    out += '"';
}

// The exponent of a number written with one: its sign, and two digits at least (1e+05).
void AppendExponent(std::string& out, int exponent) {
    out += exponent < 0 ? '-' : '+';
    const int size = exponent < 0 ? -exponent : exponent;
    if (size < 10) out += '0';
    out += std::to_string(size);
}

// A number f * 2^e, f of 64 bits.
struct Binary {
    std::uint64_t f;
    int e;
};

// The product's upper 64 bits, rounded to the nearest (halves up).
Binary Times(Binary a, Binary b) {
    // Splits both factors into 32-bit halves so that each partial product fits in 64 bits. The
    // carry adds up what falls in the middle, and its 1 << 31 is half of the last bit kept, which
    // does the rounding. Dropping the lower 64 bits is why the exponent grows by 64.
    const std::uint64_t aLow = a.f & 0xFFFFFFFFu, aHigh = a.f >> 32;
    const std::uint64_t bLow = b.f & 0xFFFFFFFFu, bHigh = b.f >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aLow * bHigh, middle2 = aHigh * bLow, high = aHigh * bHigh;
    const std::uint64_t carry = (low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu) + (1ull << 31);
    return {high + (middle1 >> 32) + (middle2 >> 32) + (carry >> 32), a.e + b.e + 64};
}

// Shifts until the top bit is set, leaving the value the same: 1 * 2^0 becomes 2^63 * 2^-63. The
// significand must not be zero, or the loop would not end.
Binary Normalised(Binary x) {
    while ((x.f >> 63) == 0) {
        x.f <<= 1;
        --x.e;
    }
    return x;
}

// 10^k for k = -300, -292, ... 324 (every 8th power): the nearest 64-bit significand and its
// binary exponent.
constexpr Binary kPowersOfTen[] = {
    {0xAB70FE17C79AC6CAull, -1060},
    {0xFF77B1FCBEBCDC4Full, -1034},
    {0xBE5691EF416BD60Cull, -1007},
    {0x8DD01FAD907FFC3Cull, -980},
    {0xD3515C2831559A83ull, -954},
    {0x9D71AC8FADA6C9B5ull, -927},
    {0xEA9C227723EE8BCBull, -901},
    {0xAECC49914078536Dull, -874},
    {0x823C12795DB6CE57ull, -847},
    {0xC21094364DFB5637ull, -821},
    {0x9096EA6F3848984Full, -794},
    {0xD77485CB25823AC7ull, -768},
    {0xA086CFCD97BF97F4ull, -741},
    {0xEF340A98172AACE5ull, -715},
    {0xB23867FB2A35B28Eull, -688},
    {0x84C8D4DFD2C63F3Bull, -661},
    {0xC5DD44271AD3CDBAull, -635},
    {0x936B9FCEBB25C996ull, -608},
    {0xDBAC6C247D62A584ull, -582},
    {0xA3AB66580D5FDAF6ull, -555},
    {0xF3E2F893DEC3F126ull, -529},
    {0xB5B5ADA8AAFF80B8ull, -502},
    {0x87625F056C7C4A8Bull, -475},
    {0xC9BCFF6034C13053ull, -449},
    {0x964E858C91BA2655ull, -422},
    {0xDFF9772470297EBDull, -396},
    {0xA6DFBD9FB8E5B88Full, -369},
    {0xF8A95FCF88747D94ull, -343},
    {0xB94470938FA89BCFull, -316},
    {0x8A08F0F8BF0F156Bull, -289},
    {0xCDB02555653131B6ull, -263},
    {0x993FE2C6D07B7FACull, -236},
    {0xE45C10C42A2B3B06ull, -210},
    {0xAA242499697392D3ull, -183},
    {0xFD87B5F28300CA0Eull, -157},
    {0xBCE5086492111AEBull, -130},
    {0x8CBCCC096F5088CCull, -103},
    {0xD1B71758E219652Cull, -77},
    {0x9C40000000000000ull, -50},
    {0xE8D4A51000000000ull, -24},
    {0xAD78EBC5AC620000ull, 3},
    {0x813F3978F8940984ull, 30},
    {0xC097CE7BC90715B3ull, 56},
    {0x8F7E32CE7BEA5C70ull, 83},
    {0xD5D238A4ABE98068ull, 109},
    {0x9F4F2726179A2245ull, 136},
    {0xED63A231D4C4FB27ull, 162},
    {0xB0DE65388CC8ADA8ull, 189},
    {0x83C7088E1AAB65DBull, 216},
    {0xC45D1DF942711D9Aull, 242},
    {0x924D692CA61BE758ull, 269},
    {0xDA01EE641A708DEAull, 295},
    {0xA26DA3999AEF774Aull, 322},
    {0xF209787BB47D6B85ull, 348},
    {0xB454E4A179DD1877ull, 375},
    {0x865B86925B9BC5C2ull, 402},
    {0xC83553C5C8965D3Dull, 428},
    {0x952AB45CFA97A0B3ull, 455},
    {0xDE469FBD99A05FE3ull, 481},
    {0xA59BC234DB398C25ull, 508},
    {0xF6C69A72A3989F5Cull, 534},
    {0xB7DCBF5354E9BECEull, 561},
    {0x88FCF317F22241E2ull, 588},
    {0xCC20CE9BD35C78A5ull, 614},
    {0x98165AF37B2153DFull, 641},
    {0xE2A0B5DC971F303Aull, 667},
    {0xA8D9D1535CE3B396ull, 694},
    {0xFB9B7CD9A4A7443Cull, 720},
    {0xBB764C4CA7A44410ull, 747},
    {0x8BAB8EEFB6409C1Aull, 774},
    {0xD01FEF10A657842Cull, 800},
    {0x9B10A4E5E9913129ull, 827},
    {0xE7109BFBA19C0C9Dull, 853},
    {0xAC2820D9623BF429ull, 880},
    {0x80444B5E7AA7CF85ull, 907},
    {0xBF21E44003ACDD2Dull, 933},
    {0x8E679C2F5E44FF8Full, 960},
    {0xD433179D9C8CB841ull, 986},
    {0x9E19DB92B4E31BA9ull, 1013},
};
// Entry i of the table holds 10^(-300 + 8i), so index 38 is 10^4. Both constants must match the
// table, as ShortDigits works out its index from them.
constexpr int kFirstPower = -300;
constexpr int kPowerStep = 8;

// The decimal digits of a positive finite double and the power of ten of the last one: the fewest
// digits that lie within the double's rounding interval (narrowed by the error of the scaling, so
// a few doubles get a digit more than they need), the last one moved towards the double: Loitsch's
// "Grisu2" with a cached power of ten that brings the scaled exponent into [-60, -32].
void ShortDigits(double value, std::string& digits, int& exponent) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr int kSignificandBits = 52;
    constexpr int kBias = 1075;  // 1023 + 52
    // The value is positive, so its sign bit is clear and this shift leaves the exponent field
    // alone. ShortDigits must therefore not be given a negative number.
    const std::uint64_t biased = bits >> kSignificandBits;
    const std::uint64_t fraction = bits & ((1ull << kSignificandBits) - 1);
    // A subnormal has no hidden leading bit and shares the exponent of the smallest normal
    // numbers; the others get the bit added.
    const Binary v = biased == 0 ? Binary{fraction, 1 - kBias}
                                 : Binary{fraction + (1ull << kSignificandBits), static_cast<int>(biased) - kBias};
    // The midpoints to the neighbouring doubles; the one below is nearer at a power of two.
    const Binary upper = Normalised({2 * v.f + 1, v.e - 1});
    // At a power of two the neighbour below is half as far away as the one above, hence the finer
    // step. The smallest normal number is excepted, because the subnormals below it have the same
    // spacing.
    Binary lower = fraction == 0 && biased > 1 ? Binary{4 * v.f - 1, v.e - 2} : Binary{2 * v.f - 1, v.e - 1};
    // Brings the lower bound to the upper one's exponent, so that after scaling by the same power
    // the significands can be subtracted directly.
    lower = {lower.f << (lower.e - upper.e), upper.e};

    constexpr int kAlpha = -60;
    const int wanted = kAlpha - upper.e - 1;
    // Integer division cuts towards zero, which is already the ceiling for a negative product, so
    // 1 is added only for a positive one. For 1.0 upper.e is -63, wanted is 2 and this gives 1.
    const int decimal = (wanted * 78913) / (1 << 18) + static_cast<int>(wanted > 0);  // ceil(wanted * log10(2))
    // Rounds up to the table's next step of eight. For 1.0 it is (300 + 1 + 7) / 8 = 38, the power
    // 10^4, and the exponent starts at -4 to undo that scaling.
    const int index = (-kFirstPower + decimal + (kPowerStep - 1)) / kPowerStep;
    const Binary power = kPowersOfTen[index];
    exponent = -(kFirstPower + index * kPowerStep);

    const Binary w = Times(Normalised(v), power);
    const Binary high = Times(upper, power);
    const Binary low = Times(lower, power);
    // Within one unit of error each: what lies in [low + 1, high - 1] reads back as the double.
    const std::uint64_t top = high.f - 1;
    // Both are measured downwards from the top: range to the lowest value allowed, distance to the
    // double itself. For 1.0 they come to 935 and 624.
    std::uint64_t range = top - (low.f + 1);
    std::uint64_t distance = top - w.f;
    const int shift = -high.e;
    const std::uint64_t one = 1ull << shift;
    // The scaled number is now fixed-point, with shift bits after the point. A shift of at least
    // 32 lets the whole part fit 32 bits, and one of at most 60 leaves room to multiply the
    // fraction by ten.
    auto whole = static_cast<std::uint32_t>(top >> shift);
    std::uint64_t part = top & (one - 1);

    // Moves the last digit down towards w while that stays in range and comes nearer to w.
    const auto roundTowards = [&](std::uint64_t rest, std::uint64_t unit) {
        // rest is how far the digits so far lie below the top, and lowering the last digit adds
        // unit to it. With rest 10, unit 30, distance 50 and range 100, one step reaches 40; a
        // second would reach 70, which is farther from 50, so it stops.
        while (rest < distance && range - rest >= unit &&
               (rest + unit < distance || distance - rest > rest + unit - distance)) {
            --digits.back();
            rest += unit;
        }
    };

    std::uint32_t scale = 1;
    int count = 1;
    // Finds the largest power of ten not above the whole part; the limit of ten digits is tested
    // first and keeps scale * 10 within 32 bits.
    while (count < 10 && whole >= scale * 10u) {
        scale *= 10;
        ++count;
    }
    for (int left = count; left > 0;) {
        digits += static_cast<char>('0' + whole / scale);
        whole %= scale;
        --left;
        const std::uint64_t rest = (std::uint64_t{whole} << shift) + part;
        // What is still left out fits in the interval, so these digits are enough, and each whole
        // digit not written raises the exponent by one. For 1.0 the whole part is 10000: after the
        // digit 1 the rest is 624, within 935, four digits are left and the exponent goes from -4
        // to 0.
        if (rest <= range) {
            exponent += left;
            roundTowards(rest, std::uint64_t{scale} << shift);
            return;
        }
        scale /= 10;
    }
    while (true) {
        // Digits after the point: fraction, range and distance all grow tenfold together, so they
        // stay comparable, while the exponent drops by one per digit.
        part *= 10;
        digits += static_cast<char>('0' + (part >> shift));
        part &= one - 1;
        --exponent;
        range *= 10;
        distance *= 10;
        if (part <= range) break;
    }
    roundTowards(part, one);
}

// A finite double in its short digits (ShortDigits): as a plain decimal while its point lies from
// four places before the first digit to fifteen after it (0.0001, 123.5, 100000000000000.0, with
// ".0" when it is whole), else with an exponent (1e-05, 1.5e+20).
void AppendFraction(std::string& out, double value) {
    // JSON has no notation for infinity or NaN, so they are written as null and do not read back
    // as numbers.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss; it is
    // written as -0.0.
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    // Zero must not reach ShortDigits, whose normalising needs a bit that is set.
    if (value == 0) {
        out += "0.0";
        return;
    }
    std::string digits;
    int last = 0;  // the power of ten of the last digit
    ShortDigits(value, digits, last);
    const int k = static_cast<int>(digits.size());
    // 123.5 has the digits 1235 and last = -1, so k is 4 and point 3: three digits go before the
    // point and one after it.
    const int point = k + last;  // digits before the decimal point
    const int first = point - 1;  // the power of ten of the first digit
    constexpr int kMostBeforePoint = 15;
    constexpr int kMostZerosAfterPoint = 3;
    // A whole number is filled up with zeros, so digits 12 with last = 2 give 1200.0. The ".0"
    // makes the reader take it for a double again and not for a whole number.
    if (k <= point && point <= kMostBeforePoint) {
        out += digits;
        out.append(static_cast<std::size_t>(point - k), '0');
        out += ".0";
    } else if (point > 0 && point <= kMostBeforePoint) {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point), std::string::npos);
    } else if (point <= 0 && -point <= kMostZerosAfterPoint) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'e';
        AppendExponent(out, first);
    }
}

}  // namespace

// Appends a value's text without spaces or line breaks, working on the type tag and held content
// directly. It calls itself for elements and members, so deep nesting costs call stack here,
// unlike in the Reader.
class Writer {
public:
    static void Append(std::string& out, const Value& value) {
        using value_t = Value::value_t;
        switch (value.type_) {
            case value_t::null: out += "null"; break;
            // This mark is not JSON, so text holding it is refused when read back.
            case value_t::discarded: out += "<discarded>"; break;
            case value_t::boolean: out += value.held_.boolean ? "true" : "false"; break;
            case value_t::number_integer: out += std::to_string(value.held_.integer); break;
            case value_t::number_unsigned: out += std::to_string(value.held_.whole); break;
            case value_t::number_float: AppendFraction(out, value.held_.fraction); break;
            case value_t::string: AppendText(out, *value.held_.text); break;
            case value_t::array: {
                out += '[';
                bool first = true;
                for (const Value& element : *value.held_.elements) {
                    if (!first) out += ',';
                    first = false;
                    Append(out, element);
                }
                out += ']';
                break;
            }
            case value_t::object: {
                out += '{';
                bool first = true;
                // Stored order, not sorted, so the same members added in another order give
                // different text.
                for (const auto& [key, member] : *value.held_.members) {
                    if (!first) out += ',';
                    first = false;
                    AppendText(out, key);
                    out += ':';
                    Append(out, member);
                }
                out += '}';
                break;
            }
        }
    }
};

namespace {

// ---- reading ----

void AppendUtf8(std::string& out, std::uint32_t code) {
    // Takes a code point, not a UTF-16 unit: Escape joins surrogate pairs before calling. 0xE9
    // takes the second branch and becomes C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// JSON text read left to right with a stack of the lists and objects still open, no recursion;
// the first problem met ends the reading.
class Reader {
public:
    // Only a view of the text is kept, so the text must outlive the reader. The position is not
    // reset either, so each text needs a reader of its own.
    Reader(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    OutsideProblem Read(Value& root) {
        // A leading EF is accepted only as part of a full UTF-8 byte order mark, which is skipped.
        if (!text_.empty() && text_[0] == '\xEF') {
            if (text_.compare(0, 3, "\xEF\xBB\xBF") != 0) return OutsideProblem::NotJson;
            at_ = 3;
        }
        // These pointers stay valid because a container gains a new element only when it is the
        // innermost one open. Any child that growth might move has been closed and taken off by
        // then.
        std::vector<Value*> open;  // the lists and objects being read, the outermost first
        Value* slot = &root;       // where the next value goes
        while (true) {
            SkipSpace(text_, at_);
            const char first = at_ < text_.size() ? text_[at_] : '\0';
            if (first == '{' || first == '[') {
                // Counts the containers already open: with a limit of 1, [1] is read and [[1]] is
                // too deep. The check comes before the new one is made.
                if (static_cast<int>(open.size()) >= maxDepth_) return OutsideProblem::TooDeep;
                ++at_;
                *slot = Value(first == '{' ? Value::value_t::object : Value::value_t::array);
                open.push_back(slot);
                SkipSpace(text_, at_);
                // A closing bracket straight after the opening one is allowed only here, for an
                // empty container. In "[1,]" the comma has already asked for another value, so the
                // bracket is refused.
                if (!Take(first == '{' ? '}' : ']')) {
                    if (!Next(*slot, slot)) return problem_;
                    continue;
                }
                open.pop_back();
            } else if (!Scalar(*slot)) {
                return problem_;
            }
            // After a value: what ends here is closed, up to a comma before the next.
            while (true) {
                SkipSpace(text_, at_);
                // A zero byte ends the text as its end does (a C string's end): what follows it is not read.
                if (open.empty()) {
                    return at_ == text_.size() || text_[at_] == '\0' ? OutsideProblem::None : OutsideProblem::NotJson;
                }
                Value& container = *open.back();
                if (Take(',')) {
                    if (!Next(container, slot)) return problem_;
                    break;
                }
                if (!Take(container.is_object() ? '}' : ']')) return OutsideProblem::NotJson;
                // Loops again without a new value, so a run such as "]]}" closes one container per
                // turn.
                open.pop_back();
            }
        }
    }

private:
    bool Take(char c) {
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool Word(std::string_view word) {
        // Does not look at what follows the word. "truex" is still refused, because after a value
        // only a comma, a closing bracket or the end will do.
        if (text_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }

    // Notes the reason and gives false, so a failing step can end in one return and Read can hand
    // problem_ on.
    bool Refuse(OutsideProblem problem) {
        problem_ = problem;
        return false;
    }

    // The place of the next element of a list, or of the member of an object whose key comes next.
    bool Next(Value& container, Value*& slot) {
        // A list gets its new element before anything is read into it; an object's key and colon
        // are read first, so a missing colon adds no member.
        if (container.is_array()) {
            slot = &container.emplace_back();
            return true;
        }
        SkipSpace(text_, at_);
        if (at_ == text_.size() || text_[at_] != '"') return Refuse(OutsideProblem::NotJson);
        std::string key;
        if (!Text(key)) return false;
        SkipSpace(text_, at_);
        if (!Take(':')) return Refuse(OutsideProblem::NotJson);
        slot = &container[key];
        return true;
    }

    bool Scalar(Value& value) {
        if (at_ == text_.size()) return Refuse(OutsideProblem::NotJson);
        const char first = text_[at_];
        if (first == '"') {
            std::string text;
            if (!Text(text)) return false;
            value = Value(std::move(text));
            return true;
        }
        if (first == '-' || IsDigit(first)) return ReadNumber(value);
        if (Word("true")) {
            value = true;
        } else if (Word("false")) {
            value = false;
        } else if (!Word("null")) {
            return Refuse(OutsideProblem::NotJson);
        }
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number within 64 bits (unsigned when
    // positive) as a whole number, any other as a double.
    bool ReadNumber(Value& value) {
        const std::size_t start = at_;
        const bool negative = Take('-');
        const auto digits = [this] {
            const std::size_t from = at_;
            while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
            return at_ > from;
        };
        // After a leading 0 no further digits are taken. "01" therefore ends as the number 0, and
        // the 1 left behind is refused by Read.
        if (!Take('0') && !digits()) return Refuse(OutsideProblem::NotJson);
        bool whole = true;
        if (Take('.')) {
            if (!digits()) return Refuse(OutsideProblem::NotJson);
            whole = false;
        }
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (!digits()) return Refuse(OutsideProblem::NotJson);
            whole = false;
        }
        const std::string_view token = text_.substr(start, at_ - start);
        if (whole) {
            std::uint64_t size = 0;
            bool fits = true;
            for (const char c : token.substr(negative ? 1 : 0)) {
                const auto digit = static_cast<std::uint64_t>(c - '0');
                // Tests for overflow before multiplying. Once a digit does not fit, fits stays
                // false and the wrapped size is not used.
                fits = fits && size <= (UINT64_MAX - digit) / 10;
                size = size * 10 + digit;
            }
            if (fits && !negative) {
                value = size;
                return true;
            }
            // Only negative numbers get this far with fits still true. Their limit is one higher
            // than INT64_MAX, because the lowest 64-bit number is -2^63.
            if (fits && size <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
                // Negates size - 1 and then takes off 1, because 2^63 itself has no positive
                // int64_t form. For 5 that is -4 - 1 = -5. The text -0 becomes a signed zero.
                value = size == 0 ? std::int64_t{0} : -static_cast<std::int64_t>(size - 1) - 1;
                return true;
            }
        }
        // Reached by decimals and by whole numbers beyond 64 bits, which may lose their last
        // digits as doubles.
        const double number = std::strtod(std::string(token).c_str(), nullptr);
        if (!std::isfinite(number)) return Refuse(OutsideProblem::NumberPastRange);
        value = number;
        return true;
    }

    // A text, from its opening quote at at_: its escapes read, its bytes well-formed UTF-8.
    bool Text(std::string& out) {
        ++at_;
        while (true) {
            if (at_ == text_.size()) return Refuse(OutsideProblem::NotJson);
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            // JSON demands that control bytes in a text be escaped, so a raw line break or tab is
            // refused.
            if (static_cast<unsigned char>(c) < 0x20) return Refuse(OutsideProblem::NotJson);
            bool whole = false;
            const std::size_t length = Utf8Prefix(text_, at_, whole);
            // Stricter than writing: a broken sequence is refused here, where AppendText would put
            // U+FFFD in its place.
            if (!whole) return Refuse(OutsideProblem::NotJson);
            out.append(text_.substr(at_, length));
            at_ += length;
        }
    }

    bool Escape(std::string& out) {
        if (at_ + 1 >= text_.size()) return Refuse(OutsideProblem::NotJson);
        const char kind = text_[at_ + 1];
        static constexpr std::string_view kShort = "\"\\/bfnrt";
        static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
        // The two strings run in parallel: n is at index 5 of the first, and index 5 of the second
        // is the line feed. The u is in neither and goes on to the code unit below.
        if (const std::size_t which = kShort.find(kind); which != std::string_view::npos) {
            out += kMeant[which];
            at_ += 2;
            return true;
        }
        const int unit = EscapedUnit(text_, at_);
        if (unit < 0) return Refuse(OutsideProblem::NotJson);
        at_ += 6;
        if (IsLowSurrogate(unit)) return Refuse(OutsideProblem::HalfSurrogate);
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(out, static_cast<std::uint32_t>(unit));
            return true;
        }
        if (text_.compare(at_, 2, "\\u") != 0) return Refuse(OutsideProblem::HalfSurrogate);
        const int low = EscapedUnit(text_, at_);
        if (low < 0) return Refuse(OutsideProblem::NotJson);
        if (!IsLowSurrogate(low)) return Refuse(OutsideProblem::HalfSurrogate);
        at_ += 6;
        // Each half carries ten bits, and the pair counts on from 0x10000. D83D and DE00 give
        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                            (static_cast<std::uint32_t>(low) - 0xDC00));
        return true;
    }

    std::string_view text_;
    const int maxDepth_;
    std::size_t at_ = 0;
    OutsideProblem problem_ = OutsideProblem::NotJson;
};

Outside Read(std::string_view text, int maxDepth) {
    Outside read;
    Value value;
    read.problem = Reader(text, maxDepth).Read(value);
    // The value is handed over only on success, so one half built before a problem is dropped.
    if (read.Ok()) read.value = std::move(value);
    return read;
}

}  // namespace

// These two problems mean the grammar was kept but the content fits no value. The others mean the
// text is broken or too deep.
bool IsJsonNoValueHolds(OutsideProblem problem) {
    return problem == OutsideProblem::NumberPastRange || problem == OutsideProblem::HalfSurrogate;
}

Outside ParseOutside(std::string_view text, int maxDepth) {
    Outside read = Read(text, maxDepth);
    // A clean read or a plain refusal is final. The two other problems stop the reader early, so
    // the text behind them has not been checked yet.
    if (!IsJsonNoValueHolds(read.problem)) return read;
    // Past where the library stopped, the rest must be JSON too, within the depth.
    const Outside rest = Read(HoldableText(text), maxDepth);
    // [1e400, x] first stops at the number; rewritten as [0, x] it turns out not to be JSON, and
    // that replaces the first problem. [1e400] alone passes the second reading and keeps it. No
    // value is returned in either case.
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

// Walks the outermost object itself and reads each member separately, so one that no value can
// hold does not cost the others. {"a": 1e400, "b": 2} gives two members, a with its problem and b
// with 2. A repeated key gives a member each time.
OutsideObject ParseOutsideObject(std::string_view text, int maxDepth) {
    OutsideObject object;
    const auto refused = [&object](OutsideProblem problem) {
        object.problem = problem;
        // A refusal leaves no members behind, so a caller cannot take the first part of a broken
        // object for the whole.
        object.members.clear();
        return std::move(object);
    };
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    SkipSpace(text, at);
    if (at == text.size() || text[at] != '{') {
        // Gets the text from its beginning, since the reader skips a byte order mark and spaces by
        // itself.
        Outside whole = ParseOutside(text, maxDepth);
        if (!whole.Ok()) return refused(whole.problem);
        object.notAnObject = std::move(whole.value);
        return object;
    }
    // The outer object uses up one level, which is also why its members are read with maxDepth -
    // 1.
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
        // Any trouble in a key, half a surrogate pair included, refuses the whole object as not
        // JSON, for there would be no name to file the member under.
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
        // A member that is sound JSON but cannot be held is kept with its problem; broken or too
        // deep text refuses the object.
        if (!member.value.Ok() && !IsJsonNoValueHolds(member.value.problem)) return refused(member.value.problem);
        object.members.push_back(std::move(member));
        at = valueEnd;
        SkipSpace(text, at);
        if (at < text.size() && text[at] == ',') {
            ++at;
            // After a comma the loop demands a quote again, so a trailing comma before the closing
            // brace is refused.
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
    // NaN equals nothing, itself included, so the comparison in the loop could not end on it.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    // Tries more digits until the text reads back as the same float; nine significant digits are
    // enough for any. 0.1f is done at the first try with "0.1".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

Value Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Whole floats below the limit fit std::int64_t, so the cast is exact: 3.0f is written as 3
    // and not 3.0. Negative zero becomes plain 0.
    if (std::trunc(value) == value && std::fabs(value) < kLargestWholeNumber) {
        return static_cast<std::int64_t>(value);
    }
    // The double read from the float's shortest text is written back as that same text.
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

// The result has no line break in it, because the writer adds none and escapes those inside texts.
std::string Line(const Value& value) {
    std::string line;
    Writer::Append(line, value);
    return line;
}

}  // namespace platform::json
