#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// A video entry (kept for the data files; nothing loads it). Read from "refdata/vedio".
class RefVedio : public RefRecord<RefVedio, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefVedio";
    static constexpr std::string_view kKeyName = "ID";

    int32_t ID = 0;
    std::string Icon;
    std::string Desc;
    std::string Prefab;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
