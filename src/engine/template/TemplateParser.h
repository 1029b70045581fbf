#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/template/FieldReadContext.h"
#include "engine/template/Template.h"

namespace engine {

class Node;

// Turns the JSON of one template into a prototype tree:
//   { "name": "Item", "active": true, "layer": 8, "tag": "Item", "position": [0, 0, 0],
//     "rotation": [0, 90, 0], "scale": 1 or [1, 1, 1],
//     "components": [ { "class": "Spinner", "enabled": true, "speed": 2, "target": "../Other" } ],
//     "children": [ ... ], "template": "Prefab/Other/Thing" }
// Only "name" is required, and not on an entry that names a nested template (whose root then
// keeps its own name unless the entry gives one).
class TemplateParser {
public:
    TemplateParser(std::string sourcePath, const TemplateSource& nested)
        : context_(std::move(sourcePath)), nested_(nested) {}

    std::unique_ptr<Node> Parse(std::string_view text);

private:
    std::unique_ptr<Node> BuildRoot(const nlohmann::json& entry);
    void BuildChild(const nlohmann::json& entry, Node& parent);
    // The nested template an entry names, or nullptr (logged) when it cannot be placed.
    const Template* NestedOf(const nlohmann::json& entry, std::string_view where);
    void Fill(Node& node, const nlohmann::json& entry);
    void ReadProperties(Node& node, const nlohmann::json& entry) const;
    void ReadComponent(Node& node, const nlohmann::json& entry);
    void Error(std::string_view message) const;

    FieldReadContext context_;
    const TemplateSource& nested_;
};

}  // namespace engine
