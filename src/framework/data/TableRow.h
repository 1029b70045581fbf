#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// One data line of a table: a cell per column, white space already trimmed. The column names
// are shared by every row of the table.
class TableRow {
public:
    using Columns = std::shared_ptr<const std::vector<std::string>>;

    TableRow(Columns columns, std::vector<std::string> cells);

    // The cell of the column, or nullptr when the table has no column of that name. A column
    // named twice reads the first of them.
    const std::string* Find(std::string_view column) const;

    const std::vector<std::string>& ColumnNames() const { return *columns_; }
    const std::vector<std::string>& Cells() const { return cells_; }

private:
    Columns columns_;
    std::vector<std::string> cells_;
};

}  // namespace framework
