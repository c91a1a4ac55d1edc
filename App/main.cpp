// Process entry: runs the application against the environment in force (by default the
// development environment, served by the local stand-in), shows its screen in the terminal and
// takes the viewer's commands from standard input.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "App/AppMain.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return nqv::app::runApplication(arguments, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}
