#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace engine {

class Component;
class Node;

// State shared by the fields of one template while it is read: where it came from (for the
// messages) and the reference fields waiting for the whole tree to exist.
class FieldReadContext {
public:
    using Fixup = std::function<void(FieldReadContext&)>;

    explicit FieldReadContext(std::string sourcePath) : sourcePath_(std::move(sourcePath)) {}

    const std::string& SourcePath() const { return sourcePath_; }

    // Logs "<source>: <node path>: <message>".
    void Report(LogLevel level, const Node& where, std::string_view message) const;
    // Logs "<source>: <node path>: <Class>.<field>: <message>".
    void Report(LogLevel level, const Component& owner, std::string_view field, std::string_view message) const;

    // Runs `fixup` once every node of the tree has been built.
    void Defer(Fixup fixup) { deferred_.push_back(std::move(fixup)); }
    void RunDeferred();

    // The node at `path` from the owner's node, or nullptr with a warning.
    Node* ResolvePath(const Component& owner, std::string_view field, const std::string& path) const;

private:
    std::string sourcePath_;
    std::vector<Fixup> deferred_;
};

}  // namespace engine
