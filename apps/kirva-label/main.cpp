/*
 * Drops the program name and returns runLabelTool's result as exit code.
 */
#include <iostream>

#include "LabelTool.h"

int main(int argc, char** argv) {
    return kirva::tools::runLabelTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
