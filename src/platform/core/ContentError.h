#pragma once
// The runtime's two error kinds. Everything a loader or a component refuses about content throws a
// ContentError (or a type derived from it); everything game or tool code does wrong with the runtime throws a
// UsageError. The game's top level tells them apart and prints each with its file.
// Header-only but for the component form, so the modules below core (drawing, recognizer) throw them too.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Component;

// A problem in a content file (scene, template, data asset, animator controller, template XML, picture,
// font): what() is "<file>: <problem>", the problem naming the entry. Content errors are never turned into
// silent defaults; the game's top level reports them.
class ContentError : public std::runtime_error {
public:
    // `file` is the content file at fault, as the message names it; empty only where no file is involved
    // (a scene name that the build list lacks is still the build list's).
    ContentError(std::string file, std::string problem)
        : std::runtime_error(std::string()), file_(std::move(file)), problem_(std::move(problem)),
          message_(file_.empty() ? problem_ : file_ + ": " + problem_) {}
    // A component refusing its editor values: the file is that of the scene holding its object.
    ContentError(const Component& where, std::string problem);
    // For line-based files: what() is "<file>:<line>: <problem>", as compilers write it.
    static ContentError AtLine(std::string file, int line, std::string problem) {
        ContentError e(std::move(file), std::move(problem));
        e.message_ = e.file_ + ":" + std::to_string(line) + ": " + e.problem_;
        return e;
    }

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& File() const { return file_; }
    // The message without the file in front of it.
    const std::string& Problem() const { return problem_; }

    // Puts the place that read the faulty file in front of the message ("Scenes/Park.json: object 'Dog',
    // field 'controller': <inner message>"), keeping the faulty file and the error's own type, so a loader
    // that reads other files adds its context with `catch (ContentError& e) { e.Within(where); throw; }`
    // instead of wrapping the error in a new one.
    void Within(const std::string& where) {
        if (!where.empty()) message_ = where + ": " + message_;
    }

private:
    std::string file_;
    std::string problem_;
    std::string message_;
};

// Where a UsageError was thrown, filled in at the throwing line by default arguments. The web toolchain's
// library has no <source_location>; the builtins behind it are in every compiler we use.
struct SourcePlace {
    const char* file;
    int line;
    static constexpr SourcePlace Current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

// A misuse of the runtime by game code (changing what is being walked, a method name that does not exist,
// an index out of range). Records the runtime source file that caught it.
class UsageError : public std::logic_error {
public:
    explicit UsageError(const std::string& message, SourcePlace where = SourcePlace::Current())
        : std::logic_error(message), file_(SourceFile(where.file)), line_(where.line) {}

    // The runtime's source file that refused the call, from "src/" on ("src/platform/core/Transform.cpp").
    const std::string& File() const { return file_; }
    int Line() const { return line_; }

private:
    // __FILE__ is whatever path the build gave the compiler; from "src/" on it reads the same everywhere.
    static std::string SourceFile(std::string_view path) {
        if (path.starts_with("src/")) return std::string(path);
        std::size_t at = path.rfind("/src/");
        return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
    }

    std::string file_;
    int line_;
};

// One line for a top level that stops on `e`, each kind with its file:
//   "content error: Scenes/Park.scene.json: object 'Dog', field 'speed': expected a number, got a string"
//   "usage error in src/platform/core/Transform.cpp:108: SetParent: 'A' cannot become a child of ..."
//   "error: <anything else>"
inline std::string ErrorReport(const std::exception& e) {
    if (dynamic_cast<const ContentError*>(&e)) return std::string("content error: ") + e.what();
    if (auto* u = dynamic_cast<const UsageError*>(&e))
        return "usage error in " + u->File() + ":" + std::to_string(u->Line()) + ": " + e.what();
    return std::string("error: ") + e.what();
}

} // namespace engine
