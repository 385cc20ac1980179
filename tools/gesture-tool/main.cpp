// gesture-tool: the gesture template tool for content authors. See docs/gesture-tool.md.
#include "GestureTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return GestureTool(std::cin, std::cout, std::cerr).Run(args);
}
