/*
 * Parses JSON text into a prototype tree and wraps it with its source path, returning null when
 * parsing yields no root.
 */
#include "engine/template/Template.h"

#include "engine/template/TemplateParser.h"

namespace engine {

std::unique_ptr<Template> Template::FromJson(std::string_view text, std::string sourcePath, const TemplateSource& nested) {
    std::unique_ptr<Node> root = TemplateParser(sourcePath, nested).Parse(text);
    if (!root) return nullptr;
    return std::make_unique<Template>(std::move(sourcePath), std::move(root));
}

}  // namespace engine
