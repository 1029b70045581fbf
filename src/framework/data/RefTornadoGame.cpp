#include "framework/data/RefTornadoGame.h"

namespace framework {

void RefTornadoGame::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Index = GetInt("Index");
    Name = GetString("Name");
    Icon = GetString("Icon");
    UnlockFloor = GetInt("UnlockFloor");
    Scene = GetString("Scene");
    Time = GetFloat("Time");
}

}  // namespace framework
