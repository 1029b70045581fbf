/*
 * Fills a mini-game record from one table row. Its Scene text must equal a Scene in the
 * RefMiniGame table, or RefMiniGame::GetRef finds no arena for it.
 */
#include "framework/data/RefTornadoGame.h"

namespace framework {

void RefTornadoGame::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Index", &RefTornadoGame::Index},
        Column{"Name", &RefTornadoGame::Name},
        Column{"Icon", &RefTornadoGame::Icon},
        Column{"UnlockFloor", &RefTornadoGame::UnlockFloor},
        Column{"Scene", &RefTornadoGame::Scene},
        Column{"Time", &RefTornadoGame::Time},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
