// A JSON value, its reader and its writer: what the game reads (scene.json, the page's saved
// entries) and writes (the page's query replies, analytics lines, the tools' dumps and reports).
//
// A value is null, a switch, a number (a whole one kept exact within 64 bits, else a double), a
// text, a list or an object. An object keeps its keys in the order they were set; Dump writes them
// sorted unless asked to keep that order, and a key set again keeps its place and takes the new
// value. Numbers are written as integers when whole, doubles as the shortest text that reads back
// to the same double (".0" after an integral one, NaN and infinities as null).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Json {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Bool), b_(b) {}
    Json(int v) : Json(static_cast<long long>(v)) {}
    Json(long v) : Json(static_cast<long long>(v)) {}
    Json(long long v) : kind_(Kind::Int), i_(v) {}
    Json(unsigned v) : Json(static_cast<unsigned long long>(v)) {}
    Json(unsigned long v) : Json(static_cast<unsigned long long>(v)) {}
    Json(unsigned long long v);
    Json(double v) : kind_(Kind::Double), d_(v) {}
    Json(float v) : Json(static_cast<double>(v)) {}
    Json(const char* s) : Json(std::string(s)) {}
    Json(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    Json(std::string_view s) : Json(std::string(s)) {}

    static Json Array(std::initializer_list<Json> items = {});
    static Json Object(std::initializer_list<Member> members = {});

    // The text read whole (surrounding white space allowed, a leading UTF-8 byte order mark
    // skipped), or false with `out` null: invalid text, anything after the value, a number beyond
    // a double, or lists and objects nested deeper than kMaxDepth.
    static bool Parse(std::string_view text, Json& out);
    static constexpr int kMaxDepth = 200;

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool IsNull() const { return kind_ == Kind::Null; }
    [[nodiscard]] bool IsBool() const { return kind_ == Kind::Bool; }
    [[nodiscard]] bool IsInteger() const { return kind_ == Kind::Int || kind_ == Kind::Uint; }
    [[nodiscard]] bool IsNumber() const { return IsInteger() || kind_ == Kind::Double; }
    [[nodiscard]] bool IsString() const { return kind_ == Kind::String; }
    [[nodiscard]] bool IsArray() const { return kind_ == Kind::Array; }
    [[nodiscard]] bool IsObject() const { return kind_ == Kind::Object; }

    // The value as that kind; false, 0 or "" when it is another.
    [[nodiscard]] bool AsBool() const { return kind_ == Kind::Bool && b_; }
    [[nodiscard]] double AsDouble() const;
    // Whole numbers as they are, within int64 (a larger unsigned one saturates); 0 otherwise.
    [[nodiscard]] long long AsInt() const;
    [[nodiscard]] const std::string& AsString() const;

    // Entries of a list or members of an object; 0 for every other kind.
    [[nodiscard]] size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    // The i-th entry of a list or the i-th member's value of an object (i < size()).
    [[nodiscard]] const Json& operator[](size_t i) const { return items_[i]; }
    Json& operator[](size_t i) { return items_[i]; }
    // (A literal 0 would otherwise be a key as much as an index.)
    [[nodiscard]] const Json& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
    Json& operator[](int i) { return items_[static_cast<size_t>(i)]; }
    // The i-th key of an object, in the order set.
    [[nodiscard]] const std::string& Key(size_t i) const { return keys_[i]; }
    // The value under key, or null when this is no object or has no such key.
    [[nodiscard]] const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The value under key, added as null when missing; a value that is no object becomes an
    // empty one first.
    Json& operator[](std::string_view key);
    Json& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    // The value under key, or a null one when this is no object or has no such key.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Removes key; false when it was not there.
    bool Erase(std::string_view key);
    // Adds v at the end of a list (a value that is no list becomes an empty one first).
    void PushBack(Json v);

    // The value at a JSON pointer ("/section/key/0", "" the value itself; "~0" and "~1" stand for
    // '~' and '/', an index is decimal without leading zeros); null when it leads nowhere.
    [[nodiscard]] const Json* At(std::string_view pointer) const;
    Json* At(std::string_view pointer);

    // The text of the value: compact with indent < 0, else one entry a line indented by `indent`
    // spaces for each step inwards. Keys sorted unless keepOrder. Texts keep their UTF-8; an invalid byte
    // sequence in one is written as U+FFFD.
    [[nodiscard]] std::string Dump(int indent = -1, bool keepOrder = false) const;

    // Same kind and value; numbers compare by value across their kinds.
    friend bool operator==(const Json& a, const Json& b);

private:
    void DumpTo(std::string& out, int indent, int depth, bool keepOrder) const;

    Kind kind_ = Kind::Null;
    bool b_ = false;
    union {
        long long i_ = 0;
        unsigned long long u_;
        double d_;
    };
    std::string s_;
    std::vector<std::string> keys_;  // an object's, beside its values in items_
    std::vector<Json> items_;
};

// The shortest text that reads back to v, as Dump writes a double ("null" for NaN and infinities).
std::string JsonNumber(double v);

}  // namespace engine
