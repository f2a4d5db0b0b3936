// Runs a fuzz target where libFuzzer is not at hand: every seed as it is, then a fixed number of inputs made
// by mutating the seeds with a seeded generator, so a run is repeatable. Arguments as libFuzzer takes them:
// "-runs=N" and "-seed=N" options, then seed files and folders of seed files. A file given alone replays
// that input once, without mutations.
//
// When an input crashes the target, it is written to "crash-input" in the working folder first.

#include "rtl/Files.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::string;

// Longer inputs find nothing the readers' loops do not already meet in short ones.
constexpr std::size_t kMaxLength = 16 * 1024;

// The input being run, for the crash handler.
const Input* current = nullptr;

void WriteCrashInput(int signal) {
    if (current != nullptr) {
        const int file = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0) {
            const ssize_t written = ::write(file, current->data(), current->size());
            static_cast<void>(written);
            ::close(file);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const Input& input) {
    current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    current = nullptr;
}

// Bytes that separate or quote something in one reader or another.
using namespace std::string_view_literals;
constexpr std::string_view kSyntaxBytes = "{}\\[]=;:'\"`-/*\r\n\t \0\xff\xfe\xef\xbb\xbf"sv;

class Mutator {
public:
    Mutator(const std::vector<Input>& seeds, unsigned seed) : seeds_(seeds), random_(seed) {}

    Input Next() {
        Input input = seeds_.empty() ? Input() : seeds_[Below(seeds_.size())];
        for (std::size_t count = 1 + Below(8); count > 0; --count) Mutate(input);
        if (input.size() > kMaxLength) input.resize(kMaxLength);
        return input;
    }

private:
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }

    char RandomByte() {
        return Below(2) == 0 ? kSyntaxBytes[Below(kSyntaxBytes.size())] : static_cast<char>(Below(256));
    }

    // A piece of a seed, so that whole control words, keys and quotes move between inputs.
    Input Piece() {
        if (seeds_.empty()) return Input(1, RandomByte());
        const Input& seed = seeds_[Below(seeds_.size())];
        const std::size_t begin = Below(seed.size() + 1);
        return seed.substr(begin, 1 + Below(16));
    }

    void Mutate(Input& input) {
        const std::size_t at = Below(input.size() + 1);
        switch (Below(7)) {
        case 0:
            if (at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << Below(8)));
            break;
        case 1:
            if (at < input.size()) input[at] = RandomByte();
            break;
        case 2: input.insert(at, 1 + Below(4), RandomByte()); break;
        case 3: input.erase(at, 1 + Below(16)); break;
        case 4: input.insert(at, Piece()); break;
        case 5: input.insert(at, input.substr(at, 1 + Below(64))); break;
        default:
            if (at < input.size()) input.resize(at);
            break;
        }
    }

    const std::vector<Input>& seeds_;
    std::mt19937 random_;
};

} // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    unsigned seed = 1;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("-runs="))
            runs = std::strtol(argv[i] + 6, nullptr, 10);
        else if (argument.starts_with("-seed="))
            seed = static_cast<unsigned>(std::strtoul(argv[i] + 6, nullptr, 10));
        else if (argument.starts_with("-"))
            std::cerr << "ignored option " << argument << '\n';
        else
            paths.emplace_back(argument);
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, WriteCrashInput);

    std::vector<Input> seeds;
    bool folders = false;
    for (const auto& path : paths) {
        if (std::filesystem::is_directory(path)) {
            folders = true;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory order differs between file systems; the run must not.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) seeds.push_back(velmar::ReadFileBytes(file));
        } else {
            seeds.push_back(velmar::ReadFileBytes(path));
        }
    }
    for (const Input& input : seeds) Run(input);
    if (!folders) runs = 0;

    Mutator mutator(seeds, seed);
    for (long i = 0; i < runs; ++i) Run(mutator.Next());
    std::cout << "ran " << seeds.size() << " seeds and " << runs << " mutated inputs (seed " << seed << ")\n";
    return 0;
}
