#include "platform/serialize/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Where the parser is, one frame per open array or object, so errors can name the field.
struct Frame {
    bool isObject = false;
    std::string key;                                  // objects: the key whose value comes next
    std::size_t index = static_cast<std::size_t>(-1); // arrays: the element being read
    std::unordered_set<std::string> keys;             // objects: the keys seen so far
};

class Guard {
public:
    explicit Guard(const std::string& file) : file_(file) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            NextElement();
            if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
                Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            stack_.emplace_back();
            stack_.back().isObject = event == Json::parse_event_t::object_start;
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            stack_.pop_back();
            break;
        case Json::parse_event_t::key: {
            Frame& f = stack_.back();
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second) Fail("the key is given twice in one object");
            break;
        }
        case Json::parse_event_t::value:
            NextElement();
            if (parsed.is_number_float() && !std::isfinite(parsed.get<double>()))
                Fail("the number is out of range");
            if (parsed.is_number_unsigned() &&
                parsed.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                Fail("integer " + std::to_string(parsed.get<std::uint64_t>()) + " is out of range");
            break;
        }
        return true;
    }

    void NextElement() {
        if (!stack_.empty() && !stack_.back().isObject) ++stack_.back().index;
    }
    // Where in the document the parser is, as "objects[0].components[2].speed"; empty at the top.
    std::string Where() const {
        std::string path = Clip(Path(), 120);
        return path.empty() ? "" : "field '" + path + "': ";
    }

private:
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
    std::vector<Frame> stack_;
};

} // namespace

Json ParseJson(std::string_view text, const std::string& file) {
    Guard guard(file);
    try {
        return Json::parse(text.begin(), text.end(), std::ref(guard));
    } catch (const Json::out_of_range& e) {
        // The library refuses a number that overflows a double (1e400) itself.
        throw JsonError(file, guard.Where() + "the number is out of range: " + Clip(e.what(), 120));
    } catch (const Json::exception& e) {
        // The library's message quotes the text it last read, which can be a whole damaged line.
        throw JsonError(file, guard.Where() + "is not valid JSON: " + Clip(e.what(), 160));
    }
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
