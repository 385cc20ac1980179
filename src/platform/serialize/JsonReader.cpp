#include "platform/serialize/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, one frame per open array or object, and refuses what the
// format allows but content must not hold. It never recurses, and each event costs the same however
// long the array or object around it is (the library's callback parser rescans the parent container at
// the end of every object, which made an array of N small objects cost N squared).
class Builder {
public:
    explicit Builder(const std::string& file) : file_(file) {}

    Json Take() { return std::move(root_); }

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool v) { return Value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Enter();
            Fail("integer " + std::to_string(v) + " is out of range");
        }
        return Value(Json(v));
    }
    bool number_float(Json::number_float_t v, const std::string&) {
        if (!std::isfinite(v)) {
            Enter();
            Fail("the number is out of range");
        }
        return Value(Json(v));
    }
    bool string(std::string& v) { return Value(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Value(Json(nullptr)); } // JSON text has no binary values
    bool start_object(std::size_t) { return Open(Json::object(), true); }
    bool start_array(std::size_t) { return Open(Json::array(), false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        Frame& f = stack_.back();
        if (f.value->contains(k)) {
            f.key = std::move(k);
            Fail("the key is given twice in one object");
        }
        f.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The library's message quotes the text it last read, which can be a whole damaged line.
        if (e.id == 406)
            Fail("the number is out of range: " + Clip(e.what(), 120)); // 1e400 overflows a double
        Fail("is not valid JSON: " + Clip(e.what(), 160));
    }

    // Where in the document the parser is, as "objects[0].components[2].speed"; empty at the top.
    std::string Where() const {
        std::string path = Clip(Path(), 120);
        return path.empty() ? "" : "field '" + path + "': ";
    }

private:
    struct Frame {
        Json* value = nullptr;
        bool isObject = false;
        std::string key;                                  // objects: the key whose value comes next
        std::size_t index = static_cast<std::size_t>(-1); // arrays: the element being read
    };

    // The next element of the array being read (so errors name it) - objects name theirs by key.
    void Enter() {
        if (!stack_.empty() && !stack_.back().isObject) ++stack_.back().index;
    }
    // Puts a value in its place: the document itself, the array's end or the object's current key.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.isObject) {
            Json& slot = (*f.value)[f.key];
            slot = std::move(v);
            return &slot;
        }
        f.value->push_back(std::move(v));
        return &f.value->back();
    }
    bool Value(Json&& v) {
        Enter();
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& empty, bool isObject) {
        Enter();
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
            Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        // Only the innermost open container grows, so the pointers to the ones around it stay valid.
        Json* placed = Place(std::move(empty));
        stack_.push_back(Frame{placed, isObject, {}, static_cast<std::size_t>(-1)});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    std::string Path() const {
        std::string p;
        for (const Frame& f : stack_) {
            if (f.isObject)
                p += (p.empty() ? "" : ".") + Clip(f.key, 40);
            else if (f.index != static_cast<std::size_t>(-1))
                p += "[" + std::to_string(f.index) + "]";
        }
        return p;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw JsonError(file_, Where() + what); }

    const std::string& file_;
    Json root_;
    std::vector<Frame> stack_;
};

} // namespace

Json ParseJson(std::string_view text, const std::string& file) {
    Builder builder(file);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Take();
}

Json ReadJsonFile(const std::string& fullPath) {
    return ParseJson(ReadTextFile(fullPath), fullPath);
}

std::optional<Json> ReadJsonIfExists(const std::string& relative) {
    std::string full = Resources::FullPath(relative);
    if (!Resources::FileExists(full)) return std::nullopt;
    return ReadJsonFile(full);
}

} // namespace engine
