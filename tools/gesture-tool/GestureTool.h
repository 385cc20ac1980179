#pragma once
// The commands of gesture-tool (see docs/gesture-tool.md). Exit codes: 0 ok, 1 a drawing was not
// accepted (classify) or the check failed (check), 2 bad usage or a file that cannot be read.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/recognizer/Point.h"

class GestureTool {
public:
    GestureTool(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

    // args excludes the program name.
    int Run(const std::vector<std::string>& args);

private:
    int Classify(const std::vector<std::string>& args);
    int Points(const std::vector<std::string>& args);
    int Check(const std::vector<std::string>& args);
    int Record(const std::vector<std::string>& args);
    int Accuracy(const std::vector<std::string>& args);
    int Vary(const std::vector<std::string>& args);    // GestureToolDrawings.cpp
    int Measure(const std::vector<std::string>& args); // GestureToolDrawings.cpp
    int Rates(const std::vector<std::string>& args);   // GestureToolRates.cpp
    int Pack(const std::vector<std::string>& args);    // GestureToolRates.cpp
    int Bench(const std::vector<std::string>& args);
    int Usage(const std::string& problem);
    // Points for record: "X Y STROKE" lines on standard input, or a scripted input file played frame by
    // frame.
    std::vector<engine::recognizer::Point> ReadPointLines();
    std::vector<engine::recognizer::Point> ReadScriptedPoints(const std::string& path, int fps);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    std::string contentRoot_;
};
