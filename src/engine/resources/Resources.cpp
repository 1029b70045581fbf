/*
 * Resolves asset paths against a root folder and reads texts, templates and file locations from
 * it. Each lookup first passes its path through Checked, and the normalized key that comes back
 * serves the disk, the caches and the messages, so "ui//Win" and "ui/Win" share one entry.
 * Building a template can call back into LoadTemplate for nested ones, with loading_ holding the
 * chain under construction. Changing the root empties the caches, since their keys are relative to
 * it.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/BuiltInComponents.h"
#include "engine/Log.h"
#include "engine/resources/AssetPath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::array<std::string_view, 4> kTextExtensions = {".txt", ".tsv", ".json", ".csv"};

fs::path DefaultRoot() {
    const char* fromEnvironment = std::getenv("TORNADO_ASSETS");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment && *fromEnvironment) return fs::path(fromEnvironment);
    return fs::path(TORNADO_DEFAULT_ASSET_DIR);
}

bool IsFile(const fs::path& path) {
    // With an error_code a failed query gives false instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::string> ReadFile(const fs::path& path) {
    if (!IsFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

void DropByteOrderMark(std::string& text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

// With a, b, c loading and b asked for again this gives "b -> c -> b", leaving out the a that only
// led to the cycle.
std::string Chain(const std::vector<std::string>& loading, const std::string& last) {
    std::string text;
    const auto first = std::find(loading.begin(), loading.end(), last);
    for (auto it = first; it != loading.end(); ++it) text += *it + " -> ";
    return text + last;
}
}  // namespace

Resources::Resources() : root_(DefaultRoot()) {}

void Resources::SetRoot(fs::path root) {
    root_ = std::move(root);
    ClearCache();
}

void Resources::ClearCache() {
    templates_.clear();
    reportedAssets_.clear();
}

std::optional<std::string> Resources::Checked(std::string_view path, std::string_view what) const {
    std::string why;
    std::optional<std::string> normalized = NormalizeAssetPath(path, why);
    if (!normalized) {
        Log::Error("Resources: rejected " + std::string(what) + " path '" + std::string(path) + "': " + why);
    }
    return normalized;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::optional<std::string> key = Checked(path, "text");
    if (!key) return std::nullopt;
    for (std::string_view extension : kTextExtensions) {
        // The extension is appended, not replaced, so a key with a dot keeps it: "a.b" tries
        // "a.b.txt".
        if (auto text = ReadFile(root_ / (*key + std::string(extension)))) {
            DropByteOrderMark(*text);
            return text;
        }
    }
    if (auto text = ReadFile(root_ / *key)) {
        DropByteOrderMark(*text);
        return text;
    }
    Log::Error("Resources: text not found: " + *key + " (in " + root_.string() + ")");
    return std::nullopt;
}

const Template* Resources::LoadTemplate(std::string_view path) {
    const std::optional<std::string> key = Checked(path, "template");
    if (!key) return nullptr;
    // A cached nullptr is a load that failed; it is returned here without another attempt or
    // message.
    if (const auto cached = templates_.find(*key); cached != templates_.end()) return cached->second.get();
    // A key still being built has no cache entry yet, so a template that reaches itself would
    // recurse without end but for this check.
    if (std::find(loading_.begin(), loading_.end(), *key) != loading_.end()) {
        Log::Error("Resources: template cycle: " + Chain(loading_, *key));
        return nullptr;
    }
    std::unique_ptr<Template> built = BuildTemplate(*key);
    // Nested loads may have filled the cache meanwhile, so look the slot up only now.
    auto& slot = templates_[*key];
    slot = std::move(built);
    return slot.get();
}

std::unique_ptr<Template> Resources::BuildTemplate(const std::string& key) {
    RegisterBuiltInComponents();
    const std::optional<std::string> text = ReadFile(root_ / (key + ".json"));
    if (!text) {
        Log::Error("Resources: template not found: " + key + " (in " + root_.string() + ")");
        return nullptr;
    }
    // Pushed only after the file was read, so the early return above has nothing to pop. Nested
    // builds pop their own keys, which leaves this one last again.
    loading_.push_back(key);
    std::unique_ptr<Template> built =
        Template::FromJson(*text, key, [this](std::string_view nested) { return LoadTemplate(nested); });
    loading_.pop_back();
    return built;
}

bool Resources::Exists(std::string_view path) const {
    const std::optional<std::string> key = Checked(path, "asset");
    // Asks Find directly, so a miss is neither logged nor marked as reported.
    return key && Find(*key).has_value();
}

std::optional<fs::path> Resources::Locate(std::string_view path) const {
    const std::optional<std::string> key = Checked(path, "asset");
    if (!key) return std::nullopt;
    std::optional<fs::path> found = Find(*key);
    // The insert runs only for a miss, and its second is true only the first time the key goes in.
    if (!found && reportedAssets_.insert(*key).second) {
        Log::Error("Resources: asset not found: " + *key + " (in " + root_.string() + ")");
    }
    return found;
}

std::optional<fs::path> Resources::Find(const std::string& key) const {
    const fs::path bare = root_ / key;
    if (IsFile(bare)) return bare;
    std::error_code error;
    fs::directory_iterator it(bare.parent_path(), error);
    if (error) return std::nullopt;
    const fs::path wanted = bare.filename();
    std::optional<fs::path> best;
    // The increment taking an error_code does not throw, as ++ could; after an error the best
    // match so far still stands.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::path& candidate = it->path();
        // The stem loses only the last extension: "a.b.png" matches the key "a.b", not "a".
        if (candidate.stem() != wanted || !IsFile(candidate)) continue;
        // Directory order is unspecified, so the smallest name wins to keep the choice stable:
        // "hit.ogg" before "hit.wav".
        if (!best || candidate.filename() < best->filename()) best = candidate;
    }
    return best;
}

}  // namespace engine
