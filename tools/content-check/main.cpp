// content-check: reads every content file as the game would and lists the problems.
//   content-check [--content DIR] [--help] [--version]
// Output: one line per problem ("error: <file>: <entry>: <what>"), then a summary line.
// Exit codes: 0 no problems, 1 problems found, 2 bad usage, 3 the checker itself failed.
#include <cstdio>
#include <string>

#include "ContentChecker.h"
#include "QuillVersion.h"

namespace {

constexpr const char* kHelp =
    "usage: content-check [--content DIR]\n"
    "Reads every content file as the game would (the build list, scenes, templates, animator controllers,\n"
    "level, dialogue and gesture-set assets with the templates they name, materials, the render pipeline\n"
    "data, input scripts and replays) and lists the problems, one line each, naming the file and the entry.\n"
    "  --content DIR  the content folder to check (default: the one this build was made from)\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "Exit codes: 0 no problems, 1 problems found, 2 bad usage, 3 the checker itself failed.\n";

} // namespace

int main(int argc, char** argv) {
    std::string root = QUILL_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("content-check (Quillora) %s\n", QUILL_VERSION);
            return 0;
        }
        if (a == "--content" && i + 1 < argc) {
            root = argv[++i];
        } else {
            std::fprintf(stderr, "content-check: %s '%s'\n%s",
                         a == "--content" ? "needs a folder after" : "unknown argument", a.c_str(), kHelp);
            return 2;
        }
    }
    ContentChecker::Result r;
    try {
        r = ContentChecker::CheckAll(root);
    } catch (const std::exception& e) { // the checker catches per file; this is a fault of the checker itself
        std::fprintf(stderr, "content-check: internal error: %s\n", e.what());
        return 3;
    }
    for (const auto& p : r.problems)
        std::fprintf(stdout, "error: %s\n", p.c_str());
    std::fprintf(stdout, "content-check: %d files checked, %zu problems\n", r.filesChecked,
                 r.problems.size());
    return r.problems.empty() ? 0 : 1;
}
