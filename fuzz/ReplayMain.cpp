// Runs a fuzz target's entry point once on every file it is given, or on every file of a
// folder it is given, so the ordinary builds replay the corpus (findings included) as a test.
// libFuzzer brings its own main; this one is linked only where libFuzzer is not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> ReplayInputsOf(const std::filesystem::path& path, std::error_code& error) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(path, error)) {
        if (!error) files.push_back(path);
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Sorted, so a failing replay names the same file on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

bool ReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
        return false;
    }
    // A copy of exactly the file's bytes: a parser that reads past its input shows under ASan.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    size_t replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::vector<std::filesystem::path> files = ReplayInputsOf(argv[i], error);
        if (error) {
            std::fprintf(stderr, "replay: cannot list %s: %s\n", argv[i], error.message().c_str());
            ok = false;
            continue;
        }
        for (const auto& file : files) {
            ok = ReplayFile(file) && ok;
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    if (replayed == 0) {
        std::fprintf(stderr, "replay: no input given\n");
        return 1;
    }
    return ok ? 0 : 1;
}
