/*
 * Declares one level's wind-trail settings as plain numbers, nearly all floats, which LoadByLine
 * fills from a table row.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// The wind-trail settings of one city tornado level. Read from "refdata/windtrail".
class RefWindTrail : public RefRecord<RefWindTrail, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefWindTrail";
    // The same text names the column bound to Level in LoadByLine, so renaming that column in the
    // table affects both places.
    static constexpr std::string_view kKeyName = "Level";

    // Its type is the int32_t given to RefRecord as the second template argument; the two have to
    // change together.
    int32_t Level = 0;
    float TrailTime = 0.0f;
    float StartWidth = 0.0f;
    float PeakWidth = 0.0f;
    float EndWidth = 0.0f;
    float MoveSpeed = 0.0f;
    float MinMoveTime = 0.0f;
    float MaxMoveTime = 0.0f;
    float RecycleDelay = 0.0f;
    float SideOffsetMin = 0.0f;
    float SideOffsetMax = 0.0f;
    float HeightOffsetMin = 0.0f;
    float HeightOffsetMax = 0.0f;
    int32_t BezierSegmentCount = 0;
    float DownArcOffsetMin = 0.0f;
    float DownArcOffsetMax = 0.0f;
    float OuterArcMul = 0.0f;
    float SideAngleMul = 0.0f;
    float ControlRate1 = 0.0f;
    float ControlRate2 = 0.0f;
    float DownControlMul = 0.0f;
    float HeightControlMul = 0.0f;
    float WidthStartTime = 0.0f;
    float WidthPeakTime = 0.0f;
    float WidthEndTime = 0.0f;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
