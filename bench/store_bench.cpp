/*
 * Measures a key-value store four ways: committing a frame of changes to disk, making such changes
 * in memory, and reading one int or one string back. Only the commit benchmark opens the store, on
 * a temporary folder that is removed when its owner goes out of scope. Key names are built before
 * the timed loops, so their cost stays out of the results.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// A save folder of its own for one benchmark, removed afterwards.
class BenchDir {
public:
    explicit BenchDir(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("tornado-store-bench-" + name + "-" + std::to_string(getpid()))) {
        // Clears what an earlier process with the same id may have left, so the store starts
        // without old data.
        fs::remove_all(path_);
    }
    ~BenchDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

std::vector<std::string> Keys(const std::string& prefix, int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

// A busy frame: 50 keys changed (20 ints, 15 floats, 15 texts), committed on a real file.
void BM_StoreCommitFrame50(benchmark::State& state) {
    // Declared before the store, so on each way out the store is destroyed first and the folder
    // removed last.
    BenchDir dir("commit");
    KeyValueStore store;
    if (!store.Open(dir.Path())) {
        state.SkipWithError("cannot open the save");
        return;
    }
    const auto ints = Keys("building.hp.", 20);
    const auto floats = Keys("tornado.size.", 15);
    const auto texts = Keys("district.name.", 15);
    std::vector<std::string> textValues;
    for (int i = 0; i < 64; ++i) textValues.push_back("district of the frame " + std::to_string(i));

    int frame = 0;
    for (auto _ : state) {
        // The sets are kept out of the timing, which is meant to cover CommitFrame alone.
        state.PauseTiming();
        ++frame;
        for (const auto& key : ints) store.SetInt(key, frame);
        for (const auto& key : floats) store.SetFloat(key, static_cast<float>(frame) * 0.5f);
        // Neighbouring frames pick different texts, so the keys really change: frame 64 takes
        // entry 0, frame 65 entry 1.
        const std::string& text = textValues[static_cast<size_t>(frame) % textValues.size()];
        for (const auto& key : texts) store.SetString(key, text);
        state.ResumeTiming();
        store.CommitFrame();
    }
    if (store.PendingChanges() != 0) state.SkipWithError("a commit failed");
    store.Close();
}
BENCHMARK(BM_StoreCommitFrame50);

// The same 50 changes as the game makes them during a frame, without the commit.
void BM_StoreSet50(benchmark::State& state) {
    KeyValueStore store;
    const auto ints = Keys("building.hp.", 20);
    const auto floats = Keys("tornado.size.", 15);
    const auto texts = Keys("district.name.", 15);
    const std::string text = "district of the frame";
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& key : ints) store.SetInt(key, frame);
        for (const auto& key : floats) store.SetFloat(key, static_cast<float>(frame));
        // Odd frames store the full text and even ones drop its first letter, so no set repeats
        // the value held, and the views spare building a string each frame.
        const std::string_view value = frame % 2 ? std::string_view(text) : std::string_view(text).substr(1);
        for (const auto& key : texts) store.SetString(key, value);
    }
}
BENCHMARK(BM_StoreSet50);

void BM_StoreGetCachedInt(benchmark::State& state) {
    KeyValueStore store;
    // Other keys go in first, so the timed lookup is not made in a store of one entry.
    for (const auto& key : Keys("building.hp.", 200)) store.SetInt(key, 7);
    store.SetInt("player.coins", 123456);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("player.coins", 0));
}
BENCHMARK(BM_StoreGetCachedInt);

void BM_StoreGetCachedString(benchmark::State& state) {
    KeyValueStore store;
    for (const auto& key : Keys("building.hp.", 200)) store.SetInt(key, 7);
    store.SetString("player.name", "Twister");
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("player.name"));
}
BENCHMARK(BM_StoreGetCachedString);

}  // namespace
