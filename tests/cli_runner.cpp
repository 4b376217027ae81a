// Runs one command-line case: a file holding the arguments, the input files,
// and the expected standard output, standard error and exit status of one
// run of the program. Usage: cli_runner PROGRAM CASEFILE
//
// Case file format:
//   # comment lines (only before the first section)
//   args: -r model.txt          arguments; "double quotes" group, "" is an empty argument;
//                               several args lines run the program once with each, and
//                               every run must give the expected outputs and status
//   exit: 0                     expected exit status (default 0)
//   argv0: korvane              argv[0] for the program (default korvane)
//   setup: SHELL COMMAND        run with /bin/sh in the case's directory first (repeatable)
//   skip-if: SHELL COMMAND      after the setup: when it exits 0, the case is skipped (exit 77)
//   stdout-to: PATH             the program's standard output goes to PATH (e.g. /dev/full)
//                               instead of being captured; expect no stdout section then
//   --- file NAME [MODS]        a file created in the case's directory
//   --- stdin [MODS]            standard input (default: empty); "--- stdin closed" closes it
//   --- stdout [MODS]           expected standard output (absent: must be empty)
//   --- stderr [MODS]           expected standard error (absent: must be empty)
// A section holds the lines up to the next line starting with "--- ", each
// with its line end; a line "@include PATH" stands for the contents of that
// file, PATH relative to the case file's folder. MODS:
//   noeol    drop the line end of the section's last line
//   escaped  interpret \n \r \t \0 \\ and \xHH in the section
//   sorted   (stdout/stderr) compare as multisets of lines
//   blocks   (stdout/stderr) compare as multisets of blocks: a block is a line that ends
//            with ':' and the lines after it up to the next such line, those compared
//            as a multiset (a listing of states with their successors, in any order)
//   pattern  (stdout/stderr) each expected line is a regular expression for its actual line
//   ignore   (stdout/stderr) do not compare
//   from=NAME  (stdout/stderr) the expected text is the file NAME of the case's
//            directory as it stands after the setup (for outputs too large to list)

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Section {
    std::string kind;  // file, stdin, stdout, stderr
    std::string name;  // file name for "file"
    std::vector<std::string> mods;
    std::string text;
    bool has(const char* mod) const { return std::find(mods.begin(), mods.end(), mod) != mods.end(); }
    // The value of a modifier written NAME=VALUE, or an empty string.
    std::string value(const std::string& mod) const
    {
        for (const std::string& m : mods)
            if (m.rfind(mod + "=", 0) == 0)
                return m.substr(mod.size() + 1);
        return "";
    }
};

struct Case {
    std::vector<std::vector<std::string>> argSets;
    int exitStatus = 0;
    std::string argv0 = "korvane";
    std::string stdoutTo;  // empty: captured
    std::vector<std::string> setup;
    std::vector<std::string> skipIf;
    std::vector<Section> sections;
};

[[noreturn]] void die(const std::string& message)
{
    std::cerr << "cli_runner: " << message << std::endl;
    std::exit(2);
}

std::vector<std::string> splitArgs(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                args.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        die("unterminated quote in args");
    if (inWord)
        args.push_back(current);
    return args;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x':
            if (i + 2 >= text.size())
                die("bad \\x escape");
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default: die(std::string("unknown escape \\") + c);
        }
    }
    return out;
}

Case readCase(const std::string& path)
{
    const std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        die("cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string all = buffer.str();

    Case result;
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        std::string line = end == std::string::npos ? all.substr(pos) : all.substr(pos, end - pos + 1);
        pos = end == std::string::npos ? all.size() : end + 1;
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\n')
            bare.pop_back();

        if (bare.rfind("--- ", 0) == 0) {
            std::istringstream words(bare.substr(4));
            Section section;
            words >> section.kind;
            if (section.kind == "file" && !(words >> section.name))
                die("file section without a name");
            std::string mod;
            while (words >> mod)
                section.mods.push_back(mod);
            if (section.kind != "file" && section.kind != "stdin" && section.kind != "stdout" &&
                section.kind != "stderr")
                die("unknown section " + section.kind);
            result.sections.push_back(section);
            current = &result.sections.back();
            continue;
        }
        if (current != nullptr) {
            if (bare.rfind("@include ", 0) == 0) {
                std::ifstream included(folder + "/" + bare.substr(9), std::ios::binary);
                if (!included)
                    die("cannot include " + bare.substr(9));
                std::stringstream contents;
                contents << included.rdbuf();
                current->text += contents.str();
            } else {
                current->text += line;
            }
            continue;
        }
        if (bare.empty() || bare[0] == '#')
            continue;
        size_t colon = bare.find(':');
        if (colon == std::string::npos)
            die("unexpected header line: " + bare);
        std::string key = bare.substr(0, colon);
        std::string value = bare.substr(colon + 1);
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        if (key == "args")
            result.argSets.push_back(splitArgs(value));
        else if (key == "exit")
            result.exitStatus = std::stoi(value);
        else if (key == "stdout-to")
            result.stdoutTo = value;
        else if (key == "argv0")
            result.argv0 = value;
        else if (key == "setup")
            result.setup.push_back(value);
        else if (key == "skip-if")
            result.skipIf.push_back(value);
        else
            die("unknown header key " + key);
    }
    if (result.argSets.empty())
        result.argSets.emplace_back();
    for (Section& section : result.sections) {
        if (section.has("escaped"))
            section.text = unescape(section.text);
        if (section.has("noeol") && !section.text.empty() && section.text.back() == '\n')
            section.text.pop_back();
    }
    return result;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        die("cannot write " + path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string visible(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Returns an empty string when the output matches, else a description.
std::string compare(const Section* expected, const std::string& actual)
{
    std::string want = expected == nullptr ? "" : expected->text;
    if (expected != nullptr && expected->has("ignore"))
        return "";
    if (expected != nullptr && expected->has("sorted")) {
        std::vector<std::string> a = splitLines(want), b = splitLines(actual);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b ? "" : "lines differ (compared as sets of lines)";
    }
    if (expected != nullptr && expected->has("blocks")) {
        auto blocksOf = [](const std::string& text) {
            std::vector<std::vector<std::string>> blocks;
            for (const std::string& line : splitLines(text)) {
                if (blocks.empty() || (!line.empty() && line.back() == ':'))
                    blocks.emplace_back();
                blocks.back().push_back(line);
            }
            for (std::vector<std::string>& block : blocks)
                std::sort(block.begin() + 1, block.end());
            std::sort(blocks.begin(), blocks.end());
            return blocks;
        };
        return blocksOf(want) == blocksOf(actual) ? "" : "blocks differ (compared as sets of blocks)";
    }
    if (expected != nullptr && expected->has("pattern")) {
        std::vector<std::string> a = splitLines(want), b = splitLines(actual);
        if (a.size() != b.size())
            return "expected " + std::to_string(a.size()) + " lines, got " + std::to_string(b.size());
        for (size_t i = 0; i < a.size(); ++i)
            if (!std::regex_match(b[i], std::regex(a[i])))
                return "line " + std::to_string(i + 1) + " does not match /" + a[i] + "/";
        return "";
    }
    if (want == actual)
        return "";
    size_t i = 0;
    while (i < want.size() && i < actual.size() && want[i] == actual[i])
        ++i;
    return "first difference at byte " + std::to_string(i);
}

// Runs the program once in the case's directory with the given arguments and
// compares what it did with the expected outputs and status; prints what
// differs, naming the arguments when the case has several sets.
bool runAndCompare(const std::string& program, const Case& testCase, const std::vector<std::string>& args,
                   const std::string& dir, const Section* stdinSection, const Section* stdoutSection,
                   const Section* stderrSection)
{
    pid_t child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        if (stdinSection != nullptr && stdinSection->has("closed")) {
            close(0);
        } else {
            int in = open(".stdin", O_RDONLY);
            dup2(in, 0);
            close(in);
        }
        int out = testCase.stdoutTo.empty() ? open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                            : open(testCase.stdoutTo.c_str(), O_WRONLY);
        int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        std::vector<char*> childArgs;
        childArgs.push_back(const_cast<char*>(testCase.argv0.c_str()));
        for (const std::string& arg : args)
            childArgs.push_back(const_cast<char*>(arg.c_str()));
        childArgs.push_back(nullptr);
        execv(program.c_str(), childArgs.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::string actualOut = readFile(dir + "/.stdout");
    std::string actualErr = readFile(dir + "/.stderr");

    bool ok = true;
    std::string problem = compare(stdoutSection, actualOut);
    if (!problem.empty()) {
        ok = false;
        std::cout << "stdout: " << problem << "\n--- expected stdout\n"
                  << visible(stdoutSection ? stdoutSection->text : "") << "\n--- actual stdout\n"
                  << visible(actualOut) << "\n";
    }
    problem = compare(stderrSection, actualErr);
    if (!problem.empty()) {
        ok = false;
        std::cout << "stderr: " << problem << "\n--- expected stderr\n"
                  << visible(stderrSection ? stderrSection->text : "") << "\n--- actual stderr\n"
                  << visible(actualErr) << "\n";
    }
    if (exitStatus != testCase.exitStatus) {
        ok = false;
        std::cout << "exit status: expected " << testCase.exitStatus << ", got " << exitStatus << "\n";
    }
    if (!ok && testCase.argSets.size() > 1) {
        std::cout << "--- with args:";
        for (const std::string& arg : args)
            std::cout << " " << arg;
        std::cout << "\n";
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        die("usage: cli_runner PROGRAM CASEFILE");
    std::string program = argv[1];
    if (program[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            die("getcwd failed");
        program = std::string(cwd) + "/" + program;
    }
    Case testCase = readCase(argv[2]);

    char dirTemplate[] = "/tmp/korvane-cli-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr)
        die("mkdtemp failed");
    const std::string dir = dirTemplate;

    const Section* stdinSection = nullptr;
    Section* stdoutSection = nullptr;
    Section* stderrSection = nullptr;
    for (Section& section : testCase.sections) {
        if (section.kind == "file")
            writeFile(dir + "/" + section.name, section.text);
        else if (section.kind == "stdin")
            stdinSection = &section;
        else if (section.kind == "stdout")
            stdoutSection = &section;
        else if (section.kind == "stderr")
            stderrSection = &section;
    }
    for (const std::string& command : testCase.setup) {
        std::string line = "cd '" + dir + "' && " + command;
        if (std::system(line.c_str()) != 0)
            die("setup failed: " + command);
    }
    for (const std::string& command : testCase.skipIf) {
        std::string line = "cd '" + dir + "' && " + command;
        if (std::system(line.c_str()) == 0) {
            std::cout << "skipped: " << command << "\n";
            std::string cleanup = "rm -rf '" + dir + "'";
            if (std::system(cleanup.c_str()) != 0)
                std::cerr << "cli_runner: could not remove " << dir << std::endl;
            return 77;
        }
    }
    for (Section* section : {stdoutSection, stderrSection}) {
        if (section == nullptr || section->value("from").empty())
            continue;
        const std::string path = dir + "/" + section->value("from");
        if (access(path.c_str(), R_OK) != 0)
            die("no expected-output file " + section->value("from") + " after the setup");
        section->text = readFile(path);
    }
    writeFile(dir + "/.stdin", stdinSection == nullptr ? "" : stdinSection->text);

    bool ok = true;
    for (const std::vector<std::string>& args : testCase.argSets)
        ok = runAndCompare(program, testCase, args, dir, stdinSection, stdoutSection, stderrSection) && ok;
    if (ok) {
        std::string cleanup = "rm -rf '" + dir + "'";
        if (std::system(cleanup.c_str()) != 0)
            std::cerr << "cli_runner: could not remove " << dir << std::endl;
    } else {
        std::cout << "case directory kept: " << dir << "\n";
    }
    return ok ? 0 : 1;
}
