/*
 * Maps the wind-trail table onto its record: a compile-time list pairs every column name with a
 * member, and ReadColumns gets that list with the row.
 */
#include "framework/data/RefWindTrail.h"

namespace framework {

void RefWindTrail::LoadByLine(const TableRow& value, int rowLine) {
    // Integer and float members have different pointer types, which a tuple can hold side by side
    // where an array could not. A new setting needs both a member in the class and an entry here;
    // without the entry this list leaves it at its default. TableRow::Find compares names exactly,
    // so "level" does not find a column called "Level".
    static constexpr std::tuple kColumns{
        Column{"Level", &RefWindTrail::Level},
        Column{"TrailTime", &RefWindTrail::TrailTime},
        Column{"StartWidth", &RefWindTrail::StartWidth},
        Column{"PeakWidth", &RefWindTrail::PeakWidth},
        Column{"EndWidth", &RefWindTrail::EndWidth},
        Column{"MoveSpeed", &RefWindTrail::MoveSpeed},
        Column{"MinMoveTime", &RefWindTrail::MinMoveTime},
        Column{"MaxMoveTime", &RefWindTrail::MaxMoveTime},
        Column{"RecycleDelay", &RefWindTrail::RecycleDelay},
        Column{"SideOffsetMin", &RefWindTrail::SideOffsetMin},
        Column{"SideOffsetMax", &RefWindTrail::SideOffsetMax},
        Column{"HeightOffsetMin", &RefWindTrail::HeightOffsetMin},
        Column{"HeightOffsetMax", &RefWindTrail::HeightOffsetMax},
        Column{"BezierSegmentCount", &RefWindTrail::BezierSegmentCount},
        Column{"DownArcOffsetMin", &RefWindTrail::DownArcOffsetMin},
        Column{"DownArcOffsetMax", &RefWindTrail::DownArcOffsetMax},
        Column{"OuterArcMul", &RefWindTrail::OuterArcMul},
        Column{"SideAngleMul", &RefWindTrail::SideAngleMul},
        Column{"ControlRate1", &RefWindTrail::ControlRate1},
        Column{"ControlRate2", &RefWindTrail::ControlRate2},
        Column{"DownControlMul", &RefWindTrail::DownControlMul},
        Column{"HeightControlMul", &RefWindTrail::HeightControlMul},
        Column{"WidthStartTime", &RefWindTrail::WidthStartTime},
        Column{"WidthPeakTime", &RefWindTrail::WidthPeakTime},
        Column{"WidthEndTime", &RefWindTrail::WidthEndTime},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
