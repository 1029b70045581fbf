/*
 * Builds a prototype node tree from template JSON. Parse checks the document, BuildRoot makes the
 * root, and Fill and BuildChild then call each other down the children, with ReadProperties and
 * ReadComponent applying the values. An entry that names a template starts as a clone of that
 * template's root, and its own keys are applied on top. Reference fields may wait in context_,
 * whose fixups run once the tree is complete. Only unusable JSON or a nameless root stops the
 * parse; other problems are logged and the part concerned is skipped or left at its default.
 */
#include "engine/template/TemplateParser.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/template/ComponentRegistry.h"
#include "engine/template/FieldJson.h"
#include "engine/template/NodeCloner.h"

namespace engine {

namespace {
using nlohmann::json;

// Serves only the unknown-key warning. A new property needs an entry here as well as code that
// reads it, or it is applied and still reported as ignored.
constexpr std::array<std::string_view, 10> kNodeKeys = {"name",     "active", "layer",      "tag",      "position",
                                                        "rotation", "scale",  "components", "children", "template"};

bool IsNodeKey(std::string_view key) {
    for (std::string_view known : kNodeKeys) {
        if (known == key) return true;
    }
    return false;
}

// The entry's name when it has a usable one.
const std::string* NameOf(const json& entry) {
    const auto it = entry.find("name");
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return nullptr;
    return &it->get_ref<const std::string&>();
}

// The name for a node that has none of its own: a nested entry is named after its template.
std::string NameFor(const json& entry) {
    // An own name wins over the template's. The result is empty when neither is usable, and
    // callers treat that as nameless.
    if (const std::string* name = NameOf(entry)) return *name;
    const auto it = entry.find("template");
    if (it == entry.end() || !it->is_string()) return {};
    const std::string& path = it->get_ref<const std::string&>();
    const size_t slash = path.find_last_of('/');
    // "Prefab/Other/Thing" gives "Thing", a path without a slash is used whole, and one ending in
    // a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Produces text such as 'layer': expected an integer, got string "ui".
std::string Mismatch(std::string_view key, std::string_view expected, const json& value) {
    return std::string("'").append(key).append("': expected ").append(expected).append(", got ").append(
        field_json::TypeName(value));
}

// Reads a node property through field_json, reporting a value of the wrong shape.
template <class V, class Apply>
void ReadProperty(const FieldReadContext& context, Node& node, const json& entry, std::string_view key, Apply apply) {
    const auto it = entry.find(key);
    // An absent key leaves the node alone, which is how a nested clone keeps the values of its
    // template.
    if (it == entry.end()) return;
    V value{};
    if (field_json::Read(*it, value)) {
        apply(value);
    } else {
        context.Report(LogLevel::Error, node, Mismatch(key, field_json::Expected<V>(), *it));
    }
}
}  // namespace

std::unique_ptr<Node> TemplateParser::Parse(std::string_view text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        Error(std::string("malformed JSON: ") + e.what());
        return nullptr;
    }
    if (!document.is_object()) {
        Error("a template must be a JSON object, got " + field_json::TypeName(document));
        return nullptr;
    }
    std::unique_ptr<Node> root = BuildRoot(document);
    // Runs after the last node exists, because a path may lead to a sibling or child that is built
    // after the component holding it. When there is no root, the waiting fixups are dropped with
    // the parser.
    if (root) context_.RunDeferred();
    return root;
}

std::unique_ptr<Node> TemplateParser::BuildRoot(const json& entry) {
    std::unique_ptr<Node> root;
    if (entry.contains("template")) {
        if (const Template* nested = NestedOf(entry, "the root")) root = NodeCloner::CloneAsPrototype(nested->Root());
    }
    // Reached with no root both for a plain entry and when the nested template could not be had,
    // so the second case still yields a node with the entry's own contents.
    if (!root) {
        const std::string name = NameFor(entry);
        if (name.empty()) {
            Error("the root node has no name");
            return nullptr;
        }
        root = NodeFactory::CreatePrototype(name);
    }
    Fill(*root, entry);
    return root;
}

// Appends one child to `parent`, following the same steps as BuildRoot except that a nameless
// child is reported and skipped instead of ending the parse.
void TemplateParser::BuildChild(const json& entry, Node& parent) {
    Node* node = nullptr;
    if (entry.contains("template")) {
        if (const Template* nested = NestedOf(entry, parent.FullPath())) node = NodeCloner::CloneUnder(nested->Root(), parent);
    }
    if (!node) {
        const std::string name = NameFor(entry);
        if (name.empty()) {
            context_.Report(LogLevel::Error, parent, "a child node has no name, skipped");
            // Leaving before Fill drops the entry's components and children too.
            return;
        }
        node = NodeFactory::CreatePrototypeChild(parent, name);
    }
    Fill(*node, entry);
}

// The entry must contain "template", since the result of find is dereferenced without a check.
// `where` is text because the node itself may not exist yet.
const Template* TemplateParser::NestedOf(const json& entry, std::string_view where) {
    const json& value = *entry.find("template");
    const std::string* path = field_json::AsString(value);
    if (!path) {
        Error(std::string(where) + ": " + Mismatch("template", "a template path", value));
        return nullptr;
    }
    // The lookup function may be empty, in which case calling it would throw; every nested entry
    // then counts as not found.
    const Template* nested = nested_ ? nested_(*path) : nullptr;
    if (!nested) {
        // The source has said why; the caller keeps a plain node so paths around it still resolve.
        Error(std::string(where) + ": nested template '" + *path + "' could not be placed");
        return nullptr;
    }
    return nested;
}

void TemplateParser::Fill(Node& node, const json& entry) {
    // Renames a nested clone, and comes first so that later messages show the final name in the
    // node's path.
    if (const std::string* name = NameOf(entry)) node.SetName(*name);
    ReadProperties(node, entry);
    if (const auto it = entry.find("components"); it != entry.end()) {
        if (!it->is_array()) {
            context_.Report(LogLevel::Error, node, Mismatch("components", "a list", *it));
        } else {
            // Each entry creates a new component. On a nested clone these join the ones already
            // copied and do not override their fields.
            for (const json& component : *it) ReadComponent(node, component);
        }
    }
    if (const auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array()) {
            context_.Report(LogLevel::Error, node, Mismatch("children", "a list", *it));
        } else {
            // Likewise, listed children are added after those a nested clone brought along.
            for (const json& child : *it) {
                if (child.is_object()) {
                    BuildChild(child, node);
                } else {
                    context_.Report(LogLevel::Error, node, "a child entry is not an object, got " + field_json::TypeName(child));
                }
            }
        }
    }
}

void TemplateParser::ReadProperties(Node& node, const json& entry) const {
    for (const auto& [key, value] : entry.items()) {
        if (!IsNodeKey(key)) context_.Report(LogLevel::Warning, node, "unknown key '" + key + "' ignored");
    }
    // Only reports: Fill has already applied a usable name. An empty or non-string one leaves the
    // node with its template's name.
    if (const auto it = entry.find("name"); it != entry.end() && !NameOf(entry)) {
        context_.Report(LogLevel::Error, node, Mismatch("name", "a non-empty string", *it));
    }
    ReadProperty<bool>(context_, node, entry, "active", [&](bool v) { node.SetActive(v); });
    ReadProperty<int>(context_, node, entry, "layer", [&](int v) { node.SetLayer(v); });
    ReadProperty<std::string>(context_, node, entry, "tag", [&](std::string v) { node.SetTag(std::move(v)); });
    ReadProperty<Vec3>(context_, node, entry, "position", [&](Vec3 v) { node.SetLocalPosition(v); });
    ReadProperty<Quat>(context_, node, entry, "rotation", [&](Quat v) { node.SetLocalRotation(v); });
    // Handled apart from ReadProperty, which tries a single type, because scale takes either a
    // number or a list.
    if (const auto it = entry.find("scale"); it != entry.end()) {
        Vec3 scale;
        if (it->is_number()) {
            node.SetLocalScale(it->get<float>());
        } else if (field_json::Read(*it, scale)) {
            node.SetLocalScale(scale);
        } else {
            context_.Report(LogLevel::Error, node, Mismatch("scale", "a number or [x, y, z]", *it));
        }
    }
}

void TemplateParser::ReadComponent(Node& node, const json& entry) {
    if (!entry.is_object()) {
        context_.Report(LogLevel::Error, node, "a component entry is not an object, got " + field_json::TypeName(entry));
        return;
    }
    const auto classIt = entry.find("class");
    if (classIt == entry.end() || !classIt->is_string()) {
        context_.Report(LogLevel::Error, node, "a component entry has no \"class\", skipped");
        return;
    }
    // Refers to text inside the document, which Parse keeps alive until the whole tree is built.
    const std::string& className = classIt->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Instance().Find(className);
    if (!type) {
        context_.Report(LogLevel::Error, node, "unknown component class '" + className + "', skipped");
        return;
    }
    // Attached before its fields are read, because the messages and reference paths start from the
    // component's node.
    Component* component = node.AddComponent(type->Create());
    // nlohmann::json keeps object keys sorted, so fields are read in key order and not in the
    // order of the file. A field must not count on another having been read first.
    for (const auto& [key, value] : entry.items()) {
        // "class" and "enabled" are taken before the field lookup, so a registered field with
        // either name is never read from a template.
        if (key == "class") continue;
        if (key == "enabled") {
            if (value.is_boolean()) {
                component->SetEnabled(value.get<bool>());
            } else {
                context_.Report(LogLevel::Error, *component, key, "expected true or false, got " + field_json::TypeName(value));
            }
            continue;
        }
        // The context goes along so that a field can report a bad value or defer its work until
        // the tree is complete.
        if (const ComponentField* field = type->FindField(key)) {
            field->Read(*component, value, context_);
        } else {
            context_.Report(LogLevel::Warning, *component, key, "unknown field ignored");
        }
    }
}

// For problems met when there may be no node to name: the line carries only the source path, and
// callers add a location to the message themselves.
void TemplateParser::Error(std::string_view message) const {
    Log::Error(context_.SourcePath() + ": " + std::string(message));
}

}  // namespace engine
