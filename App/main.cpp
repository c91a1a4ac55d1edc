// Process entry: runs the application against the environment in force (by default the
// development environment, served by the local stand-in) and prints what it loaded.

#include <iostream>

#include "App/AppMain.hpp"

int main() { return nqv::app::runApplication(std::cout, std::cerr); }
