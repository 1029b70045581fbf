#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Singleton.h"
#include "engine/template/Template.h"

namespace engine {

// Loads content from the asset folder by path without extension ("refdata/floor",
// "Prefab/Item/Item_1_3", "ui/Win_MainWindow"). Anything missing, malformed or outside the folder
// yields nothing and an error naming the path; nothing here throws or crashes.
// The folder is $TORNADO_ASSETS when set, else the repository's assets/ folder, or SetRoot's.
class Resources : public Singleton<Resources> {
public:
    Resources();

    // Also forgets every cached template.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    // The text of path + ".txt", ".tsv", ".json" or ".csv", in that order, or of the bare path.
    // A UTF-8 byte order mark is dropped.
    std::optional<std::string> LoadText(std::string_view path);
    // The template in path + ".json", built once and cached; later calls return the same object
    // until ClearCache. A failed load is remembered too: it is logged once and not retried.
    const Template* LoadTemplate(std::string_view path);
    // Whether Locate would find a file (quietly, except for a rejected path).
    bool Exists(std::string_view path) const;
    // The file for path: the bare path when it is a file, else the first file (by name) in its
    // folder whose name without extension matches. For binary assets (atlases, sounds), which
    // the game asks for on every play: a missing one is reported the first time only.
    std::optional<std::filesystem::path> Locate(std::string_view path) const;
    // Drops cached templates (pointers from LoadTemplate become invalid) and forgets which
    // missing assets were reported.
    void ClearCache();

private:
    std::optional<std::string> Checked(std::string_view path, std::string_view what) const;
    std::optional<std::filesystem::path> Find(const std::string& normalized) const;
    std::unique_ptr<Template> BuildTemplate(const std::string& normalized);

    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates_;  // nullptr: failed
    std::vector<std::string> loading_;  // templates being built, outermost first
    mutable std::unordered_set<std::string> reportedAssets_;  // missing assets already logged
};

}  // namespace engine
