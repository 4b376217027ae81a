// Differential test: runs korvane on generated input files and compares every
// listing and verdict with the reference checker.
//
//   difftest --korvane PATH [--cases N] [--first I] [--seed S] [--jobs J]
//            [--out DIR] [--sets "-b -c;-x -s"] [--budget RUNS] [--route WAY]
//   difftest --show I [--seed S] [--sets ...]
//
// With --route, PATH is the route driver (tests/route_driver.cpp) and every
// run holds the checks to that way to their verdict.
//
// Case I of seed S is always the same file, so a failure is reproduced by its
// seed and case number (--first I --cases 1). A failing case is written to
// DIR as a case file for cli_runner, shrunk first (with at most RUNS runs of
// the program) for the first ten failures of a run; the exit status is 1 when
// any case failed.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reference/generator.h"
#include "tests/reference/harness.h"

namespace {

using ref::Flags;
using ref::Outcome;

// Every task, with the relation forms, the reordering and both checks.
const char* const kDefaultSets = "-r -P -s -t -c;-b -c;-x -s -t -c;-z -c;-x -b -c;-z -b -s -c";

struct Settings {
    std::string korvane;
    uint64_t seed = 1;
    uint64_t first = 0;
    uint64_t cases = 100;
    unsigned jobs = 1;
    std::string outDir = "difftest-failures";
    std::vector<Flags> sets;
    int budget = 400;
    bool show = false;
    std::string route;  // the route driver's first argument, or none
};

std::vector<Flags> parseSets(const std::string& text)
{
    std::vector<Flags> sets;
    std::istringstream in(text);
    for (std::string set; std::getline(in, set, ';');) {
        Flags flags;
        std::istringstream words(set);
        for (std::string w; words >> w;)
            flags.push_back(w);
        if (!flags.empty())
            sets.push_back(flags);
    }
    return sets;
}

std::string joined(const Flags& flags)
{
    std::string text;
    for (const std::string& f : flags)
        text += (text.empty() ? "" : " ") + f;
    return text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program in `dir`, on the file model.rs written there; its
// output is collected through files. A CPU-time limit ends a run that hangs.
Outcome runKorvane(const std::string& program, const std::string& route, const std::string& dir,
                   const std::string& text, const Flags& flags)
{
    const std::string model = dir + "/model.rs", outPath = dir + "/stdout", errPath = dir + "/stderr";
    {
        std::ofstream file(model, std::ios::binary);
        file << text;
    }
    std::vector<std::string> args = {"korvane"};
    if (!route.empty())
        args.push_back(route);
    args.insert(args.end(), flags.begin(), flags.end());
    args.push_back(model);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        std::perror("difftest: fork");
        std::exit(2);
    }
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        struct rlimit cpu = {60, 60};
        setrlimit(RLIMIT_CPU, &cpu);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            std::perror("difftest: waitpid");
            std::exit(2);
        }
    Outcome outcome;
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

struct Case {
    ref::InputFile file;
    uint64_t style;
};

Case makeCase(uint64_t seed, uint64_t index)
{
    uint64_t s = ref::caseSeed(seed, index);
    // one file in five in the plain layout, the others in a random one
    return {ref::generate(s), s % 5 == 0 ? 0 : s};
}

// Failures shrunk in one run; when a fault makes most cases fail, shrinking
// them all would take long and tell nothing more.
const unsigned kShrunkFailures = 10;
std::atomic<unsigned> failuresSeen{0};

// Checks one case with every option set; returns the report of its first
// failure (empty when it passed) after writing the case.
std::string checkCase(const Settings& settings, const std::string& dir, uint64_t index)
{
    Case c = makeCase(settings.seed, index);
    ref::System sys;
    std::string invalid = ref::interpret(c.file, sys);
    std::string origin = "seed " + std::to_string(settings.seed) + " case " + std::to_string(index);
    if (!settings.route.empty())
        origin += ", route " + settings.route;
    if (!invalid.empty()) {
        ++failuresSeen;
        return "FAIL " + origin + ": the generator wrote an unusable file: " + invalid;
    }

    const std::string text = ref::writeInput(c.file, c.style);
    for (const Flags& flags : settings.sets) {
        Outcome actual = runKorvane(settings.korvane, settings.route, dir, text, flags);
        std::string what = ref::mismatch(ref::expect(sys, flags), actual);
        if (what.empty())
            continue;

        ref::Runner run = [&](const ref::Failure& f) {
            return runKorvane(settings.korvane, settings.route, dir, ref::writeInput(f.file, f.style), f.flags);
        };
        ref::Failure small{c.file, c.style, flags};
        std::string written = origin;
        if (failuresSeen++ < kShrunkFailures) {
            small = ref::shrink(small, run, settings.budget);
            written += ", shrunk";
        }
        Outcome smallActual = run(small);
        std::string path =
            settings.outDir + "/seed" + std::to_string(settings.seed) + "-case" + std::to_string(index) + ".case";
        std::string caseText = ref::regressionCase(small, written, smallActual);
        std::ofstream(path) << caseText;
        return "FAIL " + origin + ": korvane " + joined(flags) + ": " + what + "\n  case: " + path;
    }
    return "";
}

// --show: the case's file and, for each option set, what the reference expects.
void showCase(const Settings& settings, uint64_t index)
{
    Case c = makeCase(settings.seed, index);
    ref::System sys;
    std::string invalid = ref::interpret(c.file, sys);
    std::cout << "=== seed " << settings.seed << " case " << index << ": model.rs\n"
              << ref::writeInput(c.file, c.style) << "\n";
    if (!invalid.empty()) {
        std::cout << "=== unusable: " << invalid << "\n";
        return;
    }
    for (const Flags& flags : settings.sets) {
        ref::Expectation e = ref::expect(sys, flags);
        std::cout << "=== korvane " << joined(flags) << " model.rs (exit " << e.exitStatus << ")\n"
                  << ref::expectedOutput(e) << e.err;
    }
}

[[noreturn]] void usage(const std::string& problem)
{
    std::cerr << "difftest: " << problem << "\n"
              << "usage: difftest --korvane PATH [--cases N] [--first I] [--seed S] [--jobs J] [--out DIR]\n"
              << "                [--sets \"FLAGS;FLAGS...\"] [--budget RUNS] [--route WAY]\n"
              << "       difftest --show I [--seed S] [--sets ...]\n";
    std::exit(2);
}

Settings parseArgs(int argc, char** argv)
{
    Settings s;
    s.sets = parseSets(kDefaultSets);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            usage("missing value after " + arg);
        std::string value = argv[++i];
        try {
            if (arg == "--korvane")
                s.korvane = value;
            else if (arg == "--cases")
                s.cases = std::stoull(value);
            else if (arg == "--first")
                s.first = std::stoull(value);
            else if (arg == "--seed")
                s.seed = std::stoull(value);
            else if (arg == "--jobs")
                s.jobs = std::max(1u, static_cast<unsigned>(std::stoul(value)));
            else if (arg == "--out")
                s.outDir = value;
            else if (arg == "--sets")
                s.sets = parseSets(value);
            else if (arg == "--budget")
                s.budget = std::stoi(value);
            else if (arg == "--route")
                s.route = value;
            else if (arg == "--show") {
                s.show = true;
                s.first = std::stoull(value);
            } else
                usage("unknown option " + arg);
        } catch (const std::exception&) {
            usage("bad value for " + arg + ": " + value);
        }
    }
    if (!s.show && s.korvane.empty())
        usage("--korvane is required");
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    Settings settings = parseArgs(argc, argv);
    if (settings.show) {
        showCase(settings, settings.first);
        return 0;
    }
    std::cout << "difftest: seed " << settings.seed << ", cases " << settings.first << " to "
              << settings.first + settings.cases - 1 << ", " << settings.sets.size() << " option sets, "
              << settings.jobs << " jobs" << std::endl;
    std::string mkdir = "mkdir -p '" + settings.outDir + "'";
    if (std::system(mkdir.c_str()) != 0)
        usage("cannot create " + settings.outDir);

    std::atomic<uint64_t> nextCase{settings.first};
    std::mutex print;
    auto worker = [&] {
        char dirTemplate[] = "/tmp/difftest.XXXXXX";
        const char* dir = mkdtemp(dirTemplate);
        if (dir == nullptr) {
            std::perror("difftest: mkdtemp");
            std::exit(2);
        }
        for (uint64_t i; (i = nextCase++) < settings.first + settings.cases;) {
            std::string report = checkCase(settings, dir, i);
            if (report.empty())
                continue;
            std::lock_guard<std::mutex> lock(print);
            std::cout << report << std::endl;
        }
        for (const char* name : {"/model.rs", "/stdout", "/stderr"})
            unlink((std::string(dir) + name).c_str());
        rmdir(dir);
    };
    std::vector<std::thread> threads;
    for (unsigned j = 0; j < settings.jobs; ++j)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();

    std::cout << "difftest: seed " << settings.seed << ": " << settings.cases << " cases, " << failuresSeen << " failed"
              << std::endl;
    return failuresSeen == 0 ? 0 : 1;
}
