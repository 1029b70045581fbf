/*
 * Supplies the default surroundings, whose upgrade panel answer is read back from CameraMgr's own
 * isUp.
 */
#include "camera/CameraLink.h"

#include "camera/CameraMgr.h"

namespace camera {

std::unique_ptr<CameraSurroundings> CameraSurroundings::MakeDefault() { return std::make_unique<CameraSurroundings>(); }

bool CameraSurroundings::IsUpgradePanelUp() const { return CameraMgr::Instance().isUp; }

}  // namespace camera
