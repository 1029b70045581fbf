#include "framework/data/RefWindTrail.h"

namespace framework {

void RefWindTrail::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Level = GetInt("Level");
    TrailTime = GetFloat("TrailTime");
    StartWidth = GetFloat("StartWidth");
    PeakWidth = GetFloat("PeakWidth");
    EndWidth = GetFloat("EndWidth");
    MoveSpeed = GetFloat("MoveSpeed");
    MinMoveTime = GetFloat("MinMoveTime");
    MaxMoveTime = GetFloat("MaxMoveTime");
    RecycleDelay = GetFloat("RecycleDelay");
    SideOffsetMin = GetFloat("SideOffsetMin");
    SideOffsetMax = GetFloat("SideOffsetMax");
    HeightOffsetMin = GetFloat("HeightOffsetMin");
    HeightOffsetMax = GetFloat("HeightOffsetMax");
    BezierSegmentCount = GetInt("BezierSegmentCount");
    DownArcOffsetMin = GetFloat("DownArcOffsetMin");
    DownArcOffsetMax = GetFloat("DownArcOffsetMax");
    OuterArcMul = GetFloat("OuterArcMul");
    SideAngleMul = GetFloat("SideAngleMul");
    ControlRate1 = GetFloat("ControlRate1");
    ControlRate2 = GetFloat("ControlRate2");
    DownControlMul = GetFloat("DownControlMul");
    HeightControlMul = GetFloat("HeightControlMul");
    WidthStartTime = GetFloat("WidthStartTime");
    WidthPeakTime = GetFloat("WidthPeakTime");
    WidthEndTime = GetFloat("WidthEndTime");
}

}  // namespace framework
