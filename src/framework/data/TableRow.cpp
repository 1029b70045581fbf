/*
 * Keeps a row's cells lined up with the shared column names and looks cells up by name.
 */
#include "framework/data/TableRow.h"

#include <algorithm>

namespace framework {

TableRow::TableRow(Columns columns, std::vector<std::string> cells)
    : columns_(std::move(columns)), cells_(std::move(cells)) {
    // Pads with empty cells or drops extra ones, so an index found in columns_ is valid in cells_.
    cells_.resize(columns_->size());
}

const std::string* TableRow::Find(std::string_view column) const {
    const auto it = std::find(columns_->begin(), columns_->end(), column);
    if (it == columns_->end()) return nullptr;
    return &cells_[static_cast<size_t>(it - columns_->begin())];
}

}  // namespace framework
