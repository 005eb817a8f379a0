/*
 * Hands the arguments, without the program name, to the tool and returns its exit code.
 */
#include <iostream>

#include "DbTool.h"

int main(int argc, char** argv) {
    return kirva::tools::runDbTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
