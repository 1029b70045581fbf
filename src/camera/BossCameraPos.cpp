/*
 * Answers how the camera should stand in a boss fight for a given number of unlocked floors. Awake
 * turns child components into plain records, the getters all go through Find, and each picks its
 * own fallback when Find has nothing. FindInScene is how other code reaches the component.
 */
#include "camera/BossCameraPos.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace camera {

// Copies field by field, so a field added to both structs is lost unless it is also copied here.
CameraPos CameraPosEntry::ToRecord() const {
    CameraPos pos;
    pos.Index = Index;
    pos.BossCameraPosition = BossCameraPosition;
    pos.FightCameraPosition = FightCameraPosition;
    pos.BossCameraRotato = BossCameraRotato;
    pos.FightCameraRotato = FightCameraRotato;
    pos.Scale = Scale;
    pos.TornadoPosition = TornadoPosition;
    return pos;
}

// Appends without clearing first, and skips children that lack the component.
void BossCameraPos::Awake() {
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        if (const auto* entry = node().Child(i)->GetComponent<CameraPosEntry>()) CameraPosList.push_back(entry->ToRecord());
    }
}

// Exact match only: with entries for 1 and 3, asking for 2 gives nullptr. The pointer refers into
// CameraPosList, so it must not outlive a change to that list.
const CameraPos* BossCameraPos::Find(int floors) const {
    for (const CameraPos& pos : CameraPosList) {
        if (pos.Index == floors) return &pos;
    }
    return nullptr;
}

engine::Vec3 BossCameraPos::GetCameraPos(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->BossCameraPosition : engine::Vec3{};
}

engine::Vec3 BossCameraPos::GetFightCameraPos(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->FightCameraPosition : engine::Vec3{};
}

engine::Vec3 BossCameraPos::GetBossCameraRotato(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->BossCameraRotato : fightView;
}

engine::Vec3 BossCameraPos::GetFightCameraRotato(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->FightCameraRotato : fightView;
}

engine::Vec3 BossCameraPos::GetTornadoPos(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->TornadoPosition : engine::Vec3{};
}

float BossCameraPos::GetTornadoScale(int floors) const {
    const CameraPos* pos = Find(floors);
    return pos ? pos->Scale : 0.0f;
}

BossCameraPos* BossCameraPos::FindInScene() {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        engine::Node* root = scene.Root(i);
        for (BossCameraPos* found : root->GetComponentsInChildren<BossCameraPos>(true)) {
            // A component on an object with another name is passed over.
            if (found->node().Name() == kObjectName) return found;
        }
    }
    return nullptr;
}

}  // namespace camera
