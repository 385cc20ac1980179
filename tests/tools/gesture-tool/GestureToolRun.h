#pragma once
// What the gesture-tool tests share: a file read whole, text split into lines, and a fixture that gives
// each test a fresh folder holding content/GestureSet/ and runs the built tool from there.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace gesture_tool_test {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

class ToolFolderTest : public ::testing::Test {
protected:
    // A fresh folder under the temporary directory, named by `prefix`, this process and a count.
    void MakeRoot(const std::string& prefix) {
        static int counter = 0;
        root = fs::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "GestureSet");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs `gesture-tool args` in the folder; its standard error lands in `err`, its output in `out`.
    int Tool(const std::string& args, std::string* out = nullptr) {
        const std::string command =
            "cd '" + root.string() + "' && '" + GESTURE_TOOL_PATH + "' " + args + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        if (out) *out = Slurp(root / "stdout.txt");
        err = Slurp(root / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    fs::path root;
    std::string err;
};

} // namespace gesture_tool_test
