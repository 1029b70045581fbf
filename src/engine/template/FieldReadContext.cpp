/*
 * Builds located log lines for template reading and runs the fixups that waited for the tree. The
 * component overload of Report prefixes class and field, then passes the line to the node
 * overload.
 */
#include "engine/template/FieldReadContext.h"

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

void FieldReadContext::Report(LogLevel level, const Node& where, std::string_view message) const {
    std::string line = sourcePath_;
    line += ": ";
    line += where.FullPath();
    line += ": ";
    line += message;
    Log::Instance().Write(level, line);
}

void FieldReadContext::Report(LogLevel level, const Component& owner, std::string_view field,
                              std::string_view message) const {
    std::string subject(ComponentRegistry::Instance().TypeNameOf(owner));
    subject += '.';
    subject += field;
    subject += ": ";
    subject += message;
    Report(level, owner.node(), subject);
}

void FieldReadContext::RunDeferred() {
    // A fixup never defers another, but walk by index so that it could.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, since a Defer from inside the fixup could reallocate the
        // vector and destroy the function while it runs.
        Fixup fixup = std::move(deferred_[i]);
        fixup(*this);
    }
    deferred_.clear();
}

Node* FieldReadContext::ResolvePath(const Component& owner, std::string_view field, const std::string& path) const {
    Node* found = owner.node().Resolve(path);
    // The caller receives nullptr as well, so a bad path costs one reference and not the whole
    // template.
    if (!found) Report(LogLevel::Warning, owner, field, "no node at path '" + path + "', left null");
    return found;
}

}  // namespace engine
