#include "engine/template/Instantiate.h"

#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/NodeCloner.h"
#include "engine/template/Template.h"

namespace engine {

namespace {
struct WorldPose {
    Vec3 position;
    Quat rotation;
};

// The scene the copy goes into; nullptr (logged) when parent and scene disagree.
Scene* TargetScene(const Node& source, Node* parent, Scene* scene) {
    if (parent) {
        if (!parent->IsLive()) {
            Log::Error("Instantiate: parent " + parent->FullPath() + " of a copy of " + source.Name() + " is not in a scene");
            return nullptr;
        }
        if (scene && scene != parent->GetScene()) {
            Log::Error("Instantiate: parent " + parent->FullPath() + " is not in the scene asked for");
            return nullptr;
        }
        return parent->GetScene();
    }
    if (scene) return scene;
    return &SceneManager::Instance().Active();
}

Node* CopyInto(const Node& source, Node* parent, Scene* scene, std::optional<WorldPose> pose) {
    Scene* target = TargetScene(source, parent, scene);
    if (!target) return nullptr;
    std::unique_ptr<Node> copy = NodeCloner::CloneAsPrototype(source);
    copy->SetName(source.Name() + "(Clone)");
    if (pose) {
        // The copy has no parent yet, so place it in the parent's frame by hand, before Awake runs.
        copy->SetLocalPosition(parent ? parent->InverseTransformPoint(pose->position) : pose->position);
        copy->SetLocalRotation(parent ? parent->Rotation().Inverse() * pose->rotation : pose->rotation);
    }
    return target->Adopt(std::move(copy), parent);
}
}  // namespace

Node* Instantiate(const Template& source, Node* parent, Scene* scene) {
    return CopyInto(source.Root(), parent, scene, std::nullopt);
}

Node* Instantiate(const Template& source, Vec3 position, Quat rotation, Node* parent, Scene* scene) {
    return CopyInto(source.Root(), parent, scene, WorldPose{position, rotation});
}

// A given parent decides the scene; otherwise the copy goes next to a live source.
Node* Instantiate(const Node& source, Node* parent) {
    return CopyInto(source, parent, parent ? nullptr : source.GetScene(), std::nullopt);
}

Node* Instantiate(const Node& source, Vec3 position, Quat rotation, Node* parent) {
    return CopyInto(source, parent, parent ? nullptr : source.GetScene(), WorldPose{position, rotation});
}

}  // namespace engine
