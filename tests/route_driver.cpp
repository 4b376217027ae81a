// The program with its RSCTL checks held to one way to their verdict, for
// the differential tests:
//
//   route_driver race|reachable|superset KORVANE-ARGUMENTS...
//
// runs as korvane with the remaining arguments. The program proper is
// compiled in here with its entry point renamed.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "checker/mc.h"

#define main korvaneMain
#include "frontend/main.cpp"
#undef main

int main(int argc, char** argv)
{
    const struct {
        const char* name;
        ModelChecker::Route route;
    } routes[] = {{"race", ModelChecker::Route::race},
                  {"reachable", ModelChecker::Route::reachable},
                  {"superset", ModelChecker::Route::superset}};
    for (const auto& r : routes)
        if (argc >= 2 && std::strcmp(argv[1], r.name) == 0) {
            ModelChecker::defaultRoute = r.route;
            argv[1] = argv[0];
            return korvaneMain(argc - 1, argv + 1);
        }
    std::cerr << "usage: route_driver race|reachable|superset KORVANE-ARGUMENTS..." << std::endl;
    return 2;
}
