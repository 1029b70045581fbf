#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/data/TableRow.h"

namespace framework {

// A table text read into rows, in the order of their lines. Row keys (each line's first cell,
// untrimmed) are unique: of two lines with the same first cell the first is kept.
struct ParsedTable {
    TableRow::Columns columns;
    std::vector<std::pair<std::string, TableRow>> rows;

    const TableRow* Find(std::string_view key) const;
};

// Reads a tab-separated table text. Lines are the non-empty pieces between line feeds,
// numbered from 1; a line of only white space is skipped but keeps its number. Lines before
// `fieldLine` are a title, line `fieldLine` names the columns, lines from `contentLine` on are
// data. Problems are logged under `tableName`; whatever could be read is returned.
ParsedTable ParseTable(std::string_view tableName, std::string_view text, int fieldLine = 2, int contentLine = 3);

}  // namespace framework
