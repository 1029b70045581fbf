#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/data/CellText.h"
#include "framework/data/TableEnums.h"
#include "framework/data/TableRow.h"

namespace framework {

// The error for a cell that is missing or holds what its column cannot take:
// the record class, the row's number, the column and the cell text.
std::string CellErrorText(std::string_view className, int rowLine, std::string_view column, std::string_view cell);

// A cell read as a list: the cell split at ";", every piece parsed by RefBase::ParseValue.
template <class T>
inline constexpr bool kIsCellList = false;
template <class T>
inline constexpr bool kIsCellList<std::vector<T>> = true;

// Base of every table record. A record is filled from one row: the loader calls LoadByLine,
// in which the record reads its columns (through its column table, see RefRecord, or with the
// typed readers), then ClearData.
//
// Readers answer a neutral value (0, false, empty) for an empty cell or a text that does not
// parse, and log when the column does not exist. An enumeration name that names no member
// marks the whole row as faulty; the loader then skips it.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase(RefBase&&) = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) = default;
    virtual ~RefBase() = default;

    // The row's number among the table's data rows, counted from 3 in reading order.
    int line = 0;

    // The key column's name.
    virtual std::string_view GetFirstKeyName() const = 0;
    // The record class's name, as the logs show it ("RefWorld").
    virtual std::string_view RefName() const = 0;
    // Derived records call this first, then read their columns.
    virtual void LoadByLine(const TableRow& value, int rowLine);
    // Forgets the row, which does not outlive the loading.
    virtual void ClearData();

    bool HasRowError() const { return rowError_; }

    // The text parsed as T (int32_t, int64_t, float, double, bool, std::string or a named
    // enumeration), after trimming; an empty text is 0 (false, empty) for every type. Nothing
    // when it does not parse.
    template <class T>
    static std::optional<T> ParseValue(std::string_view text);

    // The text split at the separator, every piece parsed by ParseValue. An empty text and
    // pieces that do not parse are logged; the pieces that parse are kept.
    template <class T>
    static std::vector<T> GetList(std::string_view text, char separator);

protected:
    int32_t GetInt(std::string_view key) const;
    int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // Empty cell: the member numbered 0. A name that is no member is a row error.
    template <NamedEnum E>
    E GetEnum(std::string_view key);

    // The cell split at ";"; an empty cell is an empty list.
    template <class T>
    std::vector<T> GetList(std::string_view key) const;

    // The cell read by the reader of the field's type: int32_t, int64_t, float, double, bool,
    // std::string, a named enumeration or a std::vector of one of those.
    template <class Field>
    Field ReadField(std::string_view key);

private:
    // The cell, or nullptr (logged) when the column does not exist.
    const std::string* Cell(std::string_view key) const;
    void LogCellError(std::string_view key, std::string_view cell) const;
    static void LogEmptySource(std::string_view text);
    static void LogBadElement(std::string_view text);

    const TableRow* lineValue_ = nullptr;
    bool rowError_ = false;
};

template <class T>
std::optional<T> RefBase::ParseValue(std::string_view text) {
    text = tabletext::TrimCell(text);
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text.empty()) return false;
        return tabletext::ParseBool(text);
    } else if constexpr (NamedEnum<T>) {
        if (text.empty()) return T{};
        return EnumFromName<T>(text);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (text.empty()) return 0;
        return tabletext::ParseInt32(text);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (text.empty()) return 0;
        return tabletext::ParseInt64(text);
    } else if constexpr (std::is_same_v<T, float>) {
        if (text.empty()) return 0.0f;
        return tabletext::ParseFloat(text);
    } else {
        static_assert(std::is_same_v<T, double>, "tables hold int32_t, int64_t, float, double, bool, text or named enumerations");
        if (text.empty()) return 0.0;
        return tabletext::ParseDouble(text);
    }
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view text, char separator) {
    std::vector<T> values;
    if (text.empty()) {
        LogEmptySource(text);
        return values;
    }
    for (std::string_view piece : tabletext::SplitCells(text, separator)) {
        if (std::optional<T> value = ParseValue<T>(piece)) {
            values.push_back(std::move(*value));
        } else {
            LogBadElement(text);
        }
    }
    return values;
}

template <NamedEnum E>
E RefBase::GetEnum(std::string_view key) {
    const std::string* cell = Cell(key);
    if (!cell) return E{};
    if (cell->empty()) return E{};
    if (std::optional<E> value = EnumFromName<E>(*cell)) return *value;
    LogCellError(key, *cell);
    rowError_ = true;
    return E{};
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return {};
    return GetList<T>(*cell, ';');
}

template <class Field>
Field RefBase::ReadField(std::string_view key) {
    if constexpr (std::is_same_v<Field, int32_t>) {
        return GetInt(key);
    } else if constexpr (std::is_same_v<Field, int64_t>) {
        return GetLong(key);
    } else if constexpr (std::is_same_v<Field, float>) {
        return GetFloat(key);
    } else if constexpr (std::is_same_v<Field, double>) {
        return GetDouble(key);
    } else if constexpr (std::is_same_v<Field, bool>) {
        return GetBool(key);
    } else if constexpr (std::is_same_v<Field, std::string>) {
        return GetString(key);
    } else if constexpr (NamedEnum<Field>) {
        return GetEnum<Field>(key);
    } else {
        static_assert(kIsCellList<Field>,
                      "a column fills an int32_t, int64_t, float, double, bool, text, named enumeration or list field");
        return GetList<typename Field::value_type>(key);
    }
}

}  // namespace framework
