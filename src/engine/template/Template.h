#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

class Template;

// Finds the template a nested entry names ("Prefab/Other/Thing"); nullptr when it cannot be had.
using TemplateSource = std::function<const Template*(std::string_view path)>;

// A prototype node tree read from a template file, ready to be instantiated. Its nodes are not
// live and never run a lifecycle.
class Template {
public:
    Template(std::string sourcePath, std::unique_ptr<Node> root) : sourcePath_(std::move(sourcePath)), root_(std::move(root)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // Builds a template from JSON text. Problems are logged naming `sourcePath`; nullptr when the
    // text is not a template at all (malformed JSON, no root object, a root without a name).
    // Nested "template" entries are looked up through `nested`.
    static std::unique_ptr<Template> FromJson(std::string_view text, std::string sourcePath,
                                              const TemplateSource& nested = {});

    const std::string& SourcePath() const { return sourcePath_; }
    const Node& Root() const { return *root_; }

private:
    std::string sourcePath_;
    std::unique_ptr<Node> root_;
};

}  // namespace engine
