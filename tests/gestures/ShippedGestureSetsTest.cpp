// The level's gesture sets judge fairly, measured with `gesture-tool rates` on drawings kept for it:
// made-up drawings of every symbol and face part in the styles players use (tests/data/gesture-styles,
// each script varied five times with seed 2), and real people's drawings from the unistroke logs.
// The sets' templates and minimum scores were chosen on other drawings - styles of other seeds, and
// participant s01 - so the people here are s02 and s03 only.
//   - at least 97 % of the drawings of every symbol are accepted as that symbol;
//   - at most 5 % of the drawings of shapes that are none of the symbols are accepted as anything;
//   - at least 95 % of people's circles are accepted as the tape, or as an eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ShippedSet {
    const char* name;
    std::vector<const char*> symbols;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drawings of the given shapes by the participants the sets were not chosen on.
std::string PeoplesDrawings(const std::set<std::string>& shapes) {
    std::vector<std::string> files;
    for (const char* participant : {"s02", "s03"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(QUILL_TEST_DATA_DIR) /
                                                              "unistroke-logs" / participant)) {
            std::string shape = e.path().stem().string(); // "star07" is a star
            while (!shape.empty() && shape.back() >= '0' && shape.back() <= '9')
                shape.pop_back();
            if (e.path().extension() == ".xml" && shapes.count(shape)) files.push_back(e.path().string());
        }
    std::sort(files.begin(), files.end());
    std::string args;
    for (const std::string& f : files)
        args += " '" + f + "'";
    return args;
}

// Runs the tool; its exit code, with what it printed.
int Rates(const std::string& args, std::string* out) {
    const fs::path file = fs::temp_directory_path() / ("shipped-sets-" + std::to_string(::getpid()) + ".txt");
    const std::string command =
        std::string("'") + GESTURE_TOOL_PATH + "' rates " + args + " >'" + file.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    *out = Slurp(file);
    fs::remove(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SetFile(const char* name) {
    return "'" + (fs::path(QUILL_CONTENT_DIR) / "GestureSet" / (std::string(name) + ".json")).string() + "'";
}

class ShippedGestureSets : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedGestureSets, AcceptTheirSymbolsDrawnInManyStylesAndRefuseOtherShapes) {
    std::string args = SetFile(GetParam().name) + " --vary 5 --seed 2";
    for (const char* symbol : GetParam().symbols)
        args += std::string(" --entry ") + symbol + " '" +
                (fs::path(QUILL_TEST_DATA_DIR) / "gesture-styles" / symbol).string() + "'";
    args += " --negative" + PeoplesDrawings({"star", "x", "triangle", "check", "caret", "v", "delete_mark",
                                             "arrow", "left_sq_bracket", "right_sq_bracket"});
    std::string out;
    EXPECT_EQ(Rates(args + " --at-least 97 --at-most 5", &out), 0) << out;
    // Every symbol was measured on its hundred drawings, and the negatives on all of theirs.
    for (const char* symbol : GetParam().symbols)
        EXPECT_NE(out.find(std::string(symbol) + "\t100 drawings\t"), std::string::npos) << symbol << "\n"
                                                                                         << out;
    EXPECT_NE(out.find("negatives\t600 drawings\t"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Level1, ShippedGestureSets,
                         ::testing::Values(ShippedSet{"Scenario_1A", {"Tape", "Cash"}},
                                           ShippedSet{"Scenario_1B", {"Leash", "Meat"}},
                                           ShippedSet{"Scenario_1C", {"Hammer", "Rope"}},
                                           ShippedSet{"Scenario_1D", {"Flower", "Underwear"}},
                                           ShippedSet{"Scenario_1E", {"Heart", "Lightning"}},
                                           ShippedSet{"Scenario_1F", {"Eyes", "Eyebrows", "Mouth"}},
                                           ShippedSet{"Scenario_1G", {"Eyes", "Eyebrows", "Mouth"}}),
                         [](const auto& info) { return std::string(info.param.name).substr(9); });

// The sets in which a circle stands for something: the tape in 1A, an eye in the face scenes.
struct CircleSet {
    const char* name;
    const char* circleIs;
};

class ShippedCircles : public ::testing::TestWithParam<CircleSet> {};

TEST_P(ShippedCircles, TakePeoplesCirclesForWhatACircleStandsFor) {
    std::string out;
    EXPECT_EQ(Rates(SetFile(GetParam().name) + " --entry " + GetParam().circleIs +
                        PeoplesDrawings({"circle"}) + " --at-least 95",
                    &out),
              0)
        << out;
    EXPECT_NE(out.find(std::string(GetParam().circleIs) + "\t60 drawings\t"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Level1, ShippedCircles,
                         ::testing::Values(CircleSet{"Scenario_1A", "Tape"}, CircleSet{"Scenario_1F", "Eyes"},
                                           CircleSet{"Scenario_1G", "Eyes"}),
                         [](const auto& info) { return std::string(info.param.name).substr(9); });

} // namespace
