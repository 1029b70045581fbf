/*
 * Reads typed values out of one table row. LoadByLine borrows the row and resets the error mark,
 * the readers fetch their text through Cell, and ClearData lets the row go. A reader called
 * outside that span logs an error and answers its neutral value.
 */
#include "framework/data/RefBase.h"

#include "engine/Log.h"

namespace framework {

std::string CellErrorText(std::string_view className, int rowLine, std::string_view column, std::string_view cell) {
    return "表\"" + std::string(className) + "\"：第" + std::to_string(rowLine) + "行第" + std::string(column) +
           "列数据填写错误: " + std::string(cell);
}

void RefBase::LoadByLine(const TableRow& value, int rowLine) {
    // Only the address is kept, so the row must stay alive until ClearData.
    lineValue_ = &value;
    line = rowLine;
    rowError_ = false;
}

// The error mark is left alone, because the loader asks HasRowError after this call.
void RefBase::ClearData() { lineValue_ = nullptr; }

const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell = lineValue_ ? lineValue_->Find(key) : nullptr;
    if (!cell) LogCellError(key, "");
    return cell;
}

void RefBase::LogCellError(std::string_view key, std::string_view cell) const {
    engine::Log::Error(CellErrorText(RefName(), line, key, cell));
}

void RefBase::LogEmptySource(std::string_view text) { engine::Log::Error("原字符串" + std::string(text) + "：为空"); }

void RefBase::LogBadElement(std::string_view text) {
    engine::Log::Error("字符串转换失败,原字符串为" + std::string(text));
}

int32_t RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    // A text that does not parse becomes 0 with no log and no row error, so "12a" and "0" read
    // alike.
    return cell ? tabletext::ParseInt32(*cell).value_or(0) : 0;
}

int64_t RefBase::GetLong(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? tabletext::ParseInt64(*cell).value_or(0) : 0;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? tabletext::ParseFloat(*cell).value_or(0.0f) : 0.0f;
}

double RefBase::GetDouble(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? tabletext::ParseDouble(*cell).value_or(0.0) : 0.0;
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? tabletext::ParseBool(*cell).value_or(false) : false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    // The cell is copied untrimmed, unlike text read through ParseValue, and the copy outlives the
    // row.
    return cell ? *cell : std::string();
}

}  // namespace framework
