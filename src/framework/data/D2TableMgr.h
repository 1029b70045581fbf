#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/data/CellText.h"
#include "framework/data/RefRecord.h"
#include "framework/data/TableParser.h"

namespace framework {

// Turns a table text into the records of a record class.
class D2TableMgr {
public:
    // Rows are numbered from this in reading order, whatever their place in the text.
    static constexpr int kFirstRowNumber = 3;

    // Parses the text and stores one record per row into Record's cacheMap, replacing a
    // record already stored under the same key. A faulty row is logged and skipped.
    template <class Record>
    static void LoadByTable(std::string_view tableName, std::string_view text);

    template <class Record>
    static void LoadByTable(std::string_view text) {
        LoadByTable<Record>(Record::TableName(), text);
    }

private:
    template <class Record>
    static void LoadGenericLineBySelf(std::string_view tableName, const TableRow& row, int number);

    template <class Key>
    static Key ConvertKey(const std::string& cell) {
        if constexpr (std::is_same_v<Key, std::string>) {
            return cell;
        } else {
            static_assert(std::is_same_v<Key, int32_t>, "table keys are int32_t or text");
            return tabletext::ParseInt32(cell).value_or(0);
        }
    }

    static void LogRowError(std::string_view tableName, int number);
    static void LogMissingKey(std::string_view className, int number, std::string_view keyName);
    static void LogEnd(std::string_view tableName, size_t count);
};

template <class Record>
void D2TableMgr::LoadByTable(std::string_view tableName, std::string_view text) {
    const ParsedTable table = ParseTable(tableName, text);
    int number = kFirstRowNumber;
    for (const auto& entry : table.rows) LoadGenericLineBySelf<Record>(tableName, entry.second, number++);
    LogEnd(tableName, Record::cacheMap().size());
}

template <class Record>
void D2TableMgr::LoadGenericLineBySelf(std::string_view tableName, const TableRow& row, int number) {
    Record record;
    const std::string* keyCell = row.Find(record.GetFirstKeyName());
    if (!keyCell) {
        LogMissingKey(Record::kClassName, number, record.GetFirstKeyName());
        LogRowError(tableName, number);
        return;
    }
    const typename Record::KeyType key = ConvertKey<typename Record::KeyType>(*keyCell);
    record.LoadByLine(row, number);
    record.ClearData();
    if (record.HasRowError()) {
        LogRowError(tableName, number);
        return;
    }
    RefCache<Record>::Instance().map.Store(key, std::move(record));
}

}  // namespace framework
