/*
 * Times making and destroying a block of 201 nodes, once from a parsed template and once from a
 * node living in the scene. NodeJson writes the block as text, MakeTemplate parses it, and
 * RunCopies runs the make-and-destroy loop for both cases. The component types have to be
 * registered before the template is parsed and copied, and the registry is reset before and after
 * each case.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

namespace {

using namespace engine;

// Written by name in the JSON; the name table in RegisterBenchComponents turns it into a value.
enum class Mood { Calm, Windy, Stormy };

// Mixes plain values, a string and two references, one to a node and one to a component, so a copy
// has pointers to set as well as data to carry over.
struct Spin : Component {
    float speed = 0;
    Vec3 axis;
    std::string label;
    Node* target = nullptr;
    Spin* partner = nullptr;
};

// Adds an enum and two lists to the field kinds, one of them a list of node references.
struct Loot : Component {
    int coins = 0;
    Mood mood = Mood::Calm;
    std::vector<Vec3> drops;
    std::vector<Node*> links;
};

// The class and field names here have to match the keys NodeJson writes. Runs after ResetAll,
// which would otherwise take the registrations away again.
void RegisterBenchComponents() {
    ComponentRegistry::Instance()
        .Register<Spin>("Spin")
        .Field("speed", &Spin::speed)
        .Field("axis", &Spin::axis)
        .Field("label", &Spin::label)
        .Field("target", &Spin::target)
        .Field("partner", &Spin::partner);
    ComponentRegistry::Instance()
        .Register<Loot>("Loot")
        .Field("coins", &Loot::coins)
        .Enum("mood", &Loot::mood, {{"Calm", Mood::Calm}, {"Windy", Mood::Windy}, {"Stormy", Mood::Stormy}})
        .Field("drops", &Loot::drops)
        .Field("links", &Loot::links);
}

// One node entry with a Spin on every node and a Loot on every other one; `fanOut` gives the
// children per level below this one.
std::string NodeJson(const std::string& name, const std::vector<int>& fanOut, size_t depth, int& counter) {
    // The counter is shared by the whole recursion, so nodes are numbered parent first: the root
    // is 0, its first child 1, that child's first child 2. At the end it holds the number of
    // nodes.
    const int index = counter++;
    std::string json = "{\"name\": \"" + name + "\", \"position\": [1, 0, 2], \"rotation\": [0, 30, 0], \"components\": [";
    json += "{\"class\": \"Spin\", \"speed\": 2.5, \"axis\": [0, 1, 0], \"label\": \"n" + std::to_string(index) +
            "\", \"target\": \"..\", \"partner\": \".\"}";
    // Even numbers from 0 to 200 get a Loot: 101 of the 201 nodes.
    if (index % 2 == 0) {
        json += ", {\"class\": \"Loot\", \"coins\": 10, \"mood\": \"Windy\", \"drops\": [[0, 1, 0], [1, 1, 0]], "
                "\"links\": [\".\", \"..\"]}";
    }
    json += "], \"children\": [";
    // The recursion ends where fanOut has no entry left; with {4, 7, 6} the nodes at depth 3 get
    // an empty children list.
    if (depth < fanOut.size()) {
        for (int i = 0; i < fanOut[depth]; ++i) {
            if (i) json += ", ";
            json += NodeJson(std::string("c").append(std::to_string(i)), fanOut, depth + 1, counter);
        }
    }
    return json + "]}";
}

// 1 + 4 + 28 + 168 = 201 nodes over four levels.
std::unique_ptr<Template> MakeTemplate(int& nodes) {
    nodes = 0;
    const std::string json = NodeJson("Block", {4, 7, 6}, 0, nodes);
    return Template::FromJson(json, "bench/Block");
}

// The first two numbers in statm are the total and the resident size in pages. With 4 kB pages,
// 500 resident pages give 2000. If the file cannot be read the result is 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Instantiates and destroys again in a loop; the resident size should not grow.
template <class MakeCopy>
void RunCopies(benchmark::State& state, Scene& scene, int nodes, MakeCopy makeCopy) {
    // The template, and the live source node in the second case, exist already, so their memory is
    // not counted as growth.
    const long before = ResidentKb();
    for (auto _ : state) {
        Node* copy = makeCopy();
        benchmark::DoNotOptimize(copy);
        // Destroying and compacting are inside the timed loop, so the times cover a full round and
        // not just the copying.
        scene.DestroyImmediate(copy);
        // DestroyImmediate leaves holes in the scene's component list; this compacts them.
        scene.FlushDestroyed();
    }
    state.counters["nodes"] = nodes;
    // The rate is scaled by the iterations: 201 nodes in 1000 rounds taking 2 s show as 100500 per
    // second.
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    SingletonRegistry::ResetAll();
    RegisterBenchComponents();
    {
        // The inner block ends the scene and the template before the final ResetAll clears the
        // singletons.
        int nodes = 0;
        const auto block = MakeTemplate(nodes);
        Scene scene;
        RunCopies(state, scene, nodes, [&] { return Instantiate(*block, nullptr, &scene); });
    }
    SingletonRegistry::ResetAll();
}
BENCHMARK(BM_InstantiateTemplate200);

void BM_InstantiateLiveCopy200(benchmark::State& state) {
    SingletonRegistry::ResetAll();
    RegisterBenchComponents();
    {
        int nodes = 0;
        const auto block = MakeTemplate(nodes);
        Scene scene;
        // The source stays in the scene for the whole run and is not destroyed by the loop; just
        // its copies come and go.
        const Node* live = Instantiate(*block, nullptr, &scene);
        RunCopies(state, scene, nodes, [&] { return Instantiate(*live); });
    }
    SingletonRegistry::ResetAll();
}
BENCHMARK(BM_InstantiateLiveCopy200);

}  // namespace
