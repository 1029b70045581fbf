#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Singleton.h"
#include "engine/scene/Node.h"

namespace framework {

// Keeps released scene objects by name and hands them out again, so the city's items, effects
// and fly texts are not destroyed and re-created all the time. New objects are copies of the
// templates under "Prefab/", each loaded once.
//
// An object's key is its template name + "(Clone)"; with useKey the path goes in between
// ("fence" + "Item/MiniGameItem/LV1_Scenes_4/LV6" + "(Clone)"), so equally named templates of
// different folders keep apart. Every object handed out is named after its key, and Recycle
// files an object under its current name.
//
//     engine::Node* coin = ObjectPool::Instance().Get("Fx", "CoinFly", parent, true);
//     ...
//     ObjectPool::Instance().Recycle(coin);
class ObjectPool : public engine::Singleton<ObjectPool> {
public:
    static constexpr std::string_view kPoolName = "Pool";
    static constexpr std::string_view kCloneSuffix = "(Clone)";
    // Where Recycle with changePos parks an object, out of sight but still active.
    static constexpr engine::Vec3 kParkPosition{0, 1000, 0};

    // Creates the "Pool" object that pooled objects live under by default.
    void Init();
    // Forgets every pooled object and cached template (the objects stay where they are).
    void Clear();

    // Every form ends in GetGO; nullptr when the template is missing (logged by the loader).
    engine::Node* Get(std::string_view templateName, engine::Node* parentTrans, bool isResetPos);
    engine::Node* Get(std::string_view templateName, bool isResetPos);
    engine::Node* Get(std::string_view path, std::string_view templateName, engine::Node* parentTrans,
                      bool isResetPos);
    engine::Node* Get(std::string_view path, std::string_view templateName, bool isResetPos);
    engine::Node* Get(std::string_view path, std::string_view templateName, bool useKey, bool isResetPos);
    // Get("Fx", "Coin") would take "Coin" for isResetPos: a path and a name need the flag too.
    engine::Node* Get(std::string_view, const char*) = delete;
    engine::Node* GetGO(std::string_view path, std::string_view templateName, engine::Node* parentTrans,
                        bool isResetPos, bool useKey);

    // Gives an object back. isResetParent moves it under "Pool" (keeping its world pose);
    // changePos parks it at kParkPosition and leaves it active (cheaper than deactivating
    // objects that come back at once), otherwise it is deactivated. An object already in the
    // pool is refused with a warning: taking it in twice would hand it out twice.
    void Recycle(engine::Node* o, bool changePos = false, bool isResetParent = true);

    // The "Pool" object (created if Init has not run or it was destroyed).
    engine::Node* GetTrans();
    engine::Node* PoolTrans() { return GetTrans(); }

    // The key of a template's objects.
    static std::string KeyOf(std::string_view path, std::string_view templateName, bool useKey);
    // How many objects wait under a key.
    size_t PooledCount(std::string_view key) const;

private:
    engine::Node* Reuse(const std::string& key, engine::Node* parentTrans);
    engine::Node* Create(std::string_view path, std::string_view name, engine::Node* parentTrans, bool useKey);

    std::map<std::string, std::vector<engine::WeakRef<engine::Node>>, std::less<>> poolDic;
    // Template name -> resource path of the template first loaded for it. The engine's loader
    // keeps the template itself; this decides which one a name means.
    std::map<std::string, std::string, std::less<>> GODic;
    engine::WeakRef<engine::Node> poolTrans;
    std::string keyBuffer_;
};

}  // namespace framework
