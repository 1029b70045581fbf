/*
 * Writes the table loader's log lines, for faulty rows and for the end of a load.
 */
#include "framework/data/D2TableMgr.h"

#include "engine/Log.h"

namespace framework {

void D2TableMgr::LogRowError(std::string_view tableName, int number) {
    engine::Log::Error(std::string(tableName) + "表第" + std::to_string(number) +
                       "行解析错误 字段填写错误或是枚举不存在或是存在空行");
}

void D2TableMgr::LogMissingKey(std::string_view className, int number, std::string_view keyName) {
    engine::Log::Error(CellErrorText(className, number, keyName, ""));
}

// The loader passes the size of the record map, so rows sharing a key count once and records from
// earlier loads are included.
void D2TableMgr::LogEnd(std::string_view tableName, size_t count) {
    engine::Log::Info("LoadTable:<" + std::string(tableName) + "> end !!! cnt:" + std::to_string(count));
}

}  // namespace framework
