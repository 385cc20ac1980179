#pragma once
// ContentValue: one value of a parsed content file, as the field readers see it. It keeps the parser's
// own types out of every header that components and assets include: only the reader's sources know how
// the document is stored. A view, valid while the document it was taken from lives.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ContentValue {
public:
    bool IsNull() const;
    bool IsBool() const;
    // Any integer; IsUnsigned only for one written beyond the signed 64-bit range's positive half.
    bool IsInteger() const;
    bool IsUnsigned() const;
    bool IsNumber() const; // integer or not
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Each assumes the kind its Is... asked.
    bool AsBool() const;
    long long AsInt() const;
    unsigned long long AsUnsigned() const;
    double AsDouble() const;
    std::string AsString() const;

    // Arrays and objects: the number of elements or members; 0 for anything else.
    std::size_t size() const;
    // The element `i` of an array (i < size()).
    ContentValue operator[](std::size_t i) const;
    bool Has(std::string_view key) const; // an object with that member
    // The member `key` of an object that Has it.
    ContentValue operator[](std::string_view key) const;
    ContentValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // The members of an object, in key order.
    std::vector<std::pair<std::string, ContentValue>> Members() const;

    // "a string", "an integer"...: for messages about a value of the wrong kind.
    const char* KindName() const;
    // The value written back as text, for quoting in messages.
    std::string Text() const;

    // Where the value lives in the parser's document; only the reader's sources look inside.
    const void* raw() const { return value_; }
    explicit ContentValue(const void* value) : value_(value) {}

private:
    const void* value_;
};

// A value that keeps its parsed document alive: for what outlives the read of its file (a template's root,
// an entry that every animator copies from). The reader makes them (KeepJson).
class ContentDocument {
public:
    ContentDocument() = default;
    ContentDocument(std::shared_ptr<const void> document, ContentValue root)
        : document_(std::move(document)), root_(root) {}
    ContentValue root() const { return root_; }

private:
    std::shared_ptr<const void> document_;
    ContentValue root_{nullptr};
};

} // namespace engine
