/*
 * Turns tab-separated text into a ParsedTable. ParseTable numbers the lines and feeds them in
 * order to a Parser, which skips the title, stores the column names and then turns each data line
 * into a keyed TableRow. The column names must be in place before the first data line, since they
 * fix the width of every row. Faulty single lines are logged and skipped, while a table without
 * usable column names ends the parse.
 */
#include "framework/data/TableParser.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/Log.h"
#include "framework/data/CellText.h"

namespace framework {

namespace {
std::vector<std::string> ColumnNames(std::string_view line) {
    std::vector<std::string> names;
    // Empty names are kept, because a name's position is also the index of its cell in each row.
    for (std::string_view piece : tabletext::SplitCells(line, '\t')) names.emplace_back(tabletext::TrimCell(piece));
    return names;
}

bool HasAnyName(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return !name.empty(); });
}

// The result has exactly columnCount cells: with 3 columns, a line of 2 pieces gets an empty third
// cell, and a fourth piece is ignored.
std::vector<std::string> RowCells(const std::vector<std::string_view>& pieces, size_t columnCount) {
    std::vector<std::string> cells(columnCount);
    for (size_t i = 0; i < columnCount && i < pieces.size(); ++i) cells[i] = std::string(tabletext::TrimCell(pieces[i]));
    return cells;
}

class Parser {
public:
    Parser(std::string_view tableName, int fieldLine, int contentLine)
        : name_(tableName), fieldLine_(fieldLine), contentLine_(contentLine) {}

    // False once parsing has to stop.
    bool Line(int number, std::string_view line) {
        if (tabletext::IsBlank(line)) return true;
        if (number < fieldLine_) return true;
        if (number == fieldLine_) return FieldLine(line);
        if (number < contentLine_) return true;
        return DataLine(number, line);
    }

    ParsedTable Take() { return std::move(table_); }

private:
    bool FieldLine(std::string_view line) {
        std::vector<std::string> names = ColumnNames(line);
        if (!HasAnyName(names)) {
            engine::Log::Error("ParseTable fieldCnt <= 0, name:" + name_);
            return false;
        }
        // One shared list serves all rows, so a row holds a pointer to the names and not a copy.
        table_.columns = std::make_shared<const std::vector<std::string>>(std::move(names));
        return true;
    }

    bool DataLine(int number, std::string_view line) {
        // Happens when the field line was blank: Line skips it before FieldLine can run, and the
        // first data line then ends the parse.
        if (!table_.columns) {
            engine::Log::Error("ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine_) + "), name: " + name_);
            return false;
        }
        const std::vector<std::string_view> pieces = tabletext::SplitCells(line, '\t');
        const size_t columnCount = table_.columns->size();
        // A single piece is enough only for a table of one column; with 3 columns a line without
        // tabs is logged and skipped.
        if (pieces.size() < 2 && pieces.size() < columnCount) {
            engine::Log::Error("这是一个空行,表:" + name_ + " , 行:" + std::to_string(number));
            return true;
        }
        std::string key(pieces.front());
        // The set takes its own copy of the key, so the string can still be moved into the row
        // entry below.
        if (!keys_.insert(key).second) {
            // Two lines with one key are an authoring slip; the first stays so the later
            // line cannot silently change data, and loading goes on.
            engine::Log::Error("ParseTable repeated key:" + key + ", name:" + name_ + ", line:" + std::to_string(number) +
                               " (the first line with this key is kept)");
            return true;
        }
        table_.rows.emplace_back(std::move(key), TableRow(table_.columns, RowCells(pieces, columnCount)));
        return true;
    }

    std::string name_;
    int fieldLine_;
    int contentLine_;
    ParsedTable table_;
    std::unordered_set<std::string> keys_;
};
}  // namespace

const TableRow* ParsedTable::Find(std::string_view key) const {
    for (const auto& [rowKey, row] : rows) {
        if (rowKey == key) return &row;
    }
    return nullptr;
}

ParsedTable ParseTable(std::string_view tableName, std::string_view text, int fieldLine, int contentLine) {
    Parser parser(tableName, fieldLine, contentLine);
    int number = 0;
    for (std::string_view line : tabletext::SplitNonEmpty(text, '\n')) {
        // Both ways to stop come before a row is stored, so a stopped table has no rows and a null
        // columns pointer.
        if (!parser.Line(++number, line)) break;
    }
    return parser.Take();
}

}  // namespace framework
