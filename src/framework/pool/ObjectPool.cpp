/*
 * Requests run through GetGO, which builds the key, asks Reuse for a waiting object and falls back
 * on Create, then poses and activates the result. Recycle takes objects back under their current
 * name, so the name GetGO gave them has to stay unchanged until then. The lists in poolDic hold
 * weak references and may contain objects that died with their scene; Reuse drops those as it
 * meets them.
 */
#include "framework/pool/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/Instantiate.h"
#include "framework/data/LocalAssetMgr.h"

namespace framework {

namespace {
std::string TemplatePath(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : std::string(path) + "/" + std::string(name);
}
}  // namespace

void ObjectPool::Init() { GetTrans(); }

// poolTrans is left alone, so a living "Pool" node stays in use. Objects handed out before can
// still be recycled afterwards, since Recycle makes a missing list anew.
void ObjectPool::Clear() {
    poolDic.clear();
    GODic.clear();
}

engine::Node* ObjectPool::GetTrans() {
    engine::Node* pool = poolTrans.Get();
    // The node is made in the active scene and held weakly: once it is gone or going, the next
    // caller gets a new one in the scene active then.
    if (!pool || pool->IsDestroying()) {
        pool = engine::SceneManager::Instance().Active().CreateNode(std::string(kPoolName));
        poolTrans = pool->Weak();
    }
    return pool;
}

// Must build the same text as GetGO, or PooledCount would look under the wrong key: "CoinFly" with
// the path "Fx" gives "CoinFlyFx(Clone)" with useKey and "CoinFly(Clone)" without.
std::string ObjectPool::KeyOf(std::string_view path, std::string_view templateName, bool useKey) {
    std::string key(templateName);
    if (useKey) key += path;
    key += kCloneSuffix;
    return key;
}

size_t ObjectPool::PooledCount(std::string_view key) const {
    const auto it = poolDic.find(key);
    if (it == poolDic.end()) return 0;
    // Counts only references that still hold; dead ones stay in the list until Reuse pops them.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const auto& ref) { return static_cast<bool>(ref); }));
}

engine::Node* ObjectPool::Get(std::string_view templateName, engine::Node* parentTrans, bool isResetPos) {
    return GetGO({}, templateName, parentTrans, isResetPos, false);
}

engine::Node* ObjectPool::Get(std::string_view templateName, bool isResetPos) {
    return GetGO({}, templateName, GetTrans(), isResetPos, false);
}

engine::Node* ObjectPool::Get(std::string_view path, std::string_view templateName, engine::Node* parentTrans,
                              bool isResetPos) {
    return GetGO(path, templateName, parentTrans, isResetPos, false);
}

engine::Node* ObjectPool::Get(std::string_view path, std::string_view templateName, bool isResetPos) {
    return GetGO(path, templateName, GetTrans(), isResetPos, false);
}

engine::Node* ObjectPool::Get(std::string_view path, std::string_view templateName, bool useKey, bool isResetPos) {
    return GetGO(path, templateName, GetTrans(), isResetPos, useKey);
}

engine::Node* ObjectPool::GetGO(std::string_view path, std::string_view templateName, engine::Node* parentTrans,
                                bool isResetPos, bool useKey) {
    // Built in a kept buffer: taking a pooled object allocates nothing.
    keyBuffer_.assign(templateName);
    if (useKey) keyBuffer_ += path;
    keyBuffer_ += kCloneSuffix;
    // A pooled object was filed under its name, which is this key already.
    engine::Node* o = Reuse(keyBuffer_, parentTrans);
    if (!o) {
        // A copy: the new object's components may take objects from the pool while it is made.
        const std::string key = keyBuffer_;
        o = Create(path, templateName, parentTrans, useKey);
        if (!o) return nullptr;
        // The key is what Recycle files it under, whatever the template's root is called.
        o->SetName(key);
    }
    // An object parked by Recycle is reparented with its world pose kept, so without this reset it
    // comes back at kParkPosition. The scale is left as it was.
    if (isResetPos) {
        o->SetLocalPosition({});
        o->SetLocalRotation(engine::Quat::Identity());
    }
    o->SetActive(true);
    return o;
}

engine::Node* ObjectPool::Reuse(const std::string& key, engine::Node* parentTrans) {
    const auto it = poolDic.find(key);
    if (it == poolDic.end()) return nullptr;
    auto& list = it->second;
    // The last object recycled is the first handed out. It leaves the list before the check, so a
    // dead reference is met only once.
    while (!list.empty()) {
        engine::Node* o = list.back().Get();
        list.pop_back();
        // Pooled objects are never destroyed by the game; one that went with its scene is skipped.
        if (!o || o->IsDestroying()) continue;
        o->SetParent(parentTrans, true);
        return o;
    }
    return nullptr;
}

engine::Node* ObjectPool::Create(std::string_view path, std::string_view name, engine::Node* parentTrans,
                                 bool useKey) {
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
    const engine::Template* source = nullptr;
    // With useKey the path is part of the key, so GODic is left out. Without it the first path
    // that loads settles what a name means: once "Coin" was loaded from "Fx", a request for "Coin"
    // under "UI" loads "Fx/Coin" too.
    if (useKey) {
        source = assets.Load_Prefab(TemplatePath(path, name));
    } else if (const auto cached = GODic.find(name); cached != GODic.end()) {
        source = assets.Load_Prefab(cached->second);
    } else {
        const std::string templatePath = TemplatePath(path, name);
        source = assets.Load_Prefab(templatePath);
        // Remembered only after a successful load, so a wrong path does not bind the name.
        if (source) GODic.emplace(std::string(name), templatePath);
    }
    if (!source) return nullptr;
    return engine::Instantiate(*source, parentTrans);
}

void ObjectPool::Recycle(engine::Node* o, bool changePos, bool isResetParent) {
    if (!o) {
        engine::Log::Error("ObjectPool.Recycle: nothing to recycle");
        return;
    }
    auto& list = poolDic[o->Name()];
    if (std::any_of(list.begin(), list.end(), [o](const auto& ref) { return ref.Get() == o; })) {
        engine::Log::Warning("ObjectPool.Recycle: " + o->Name() + " is already in the pool");
        return;
    }
    list.push_back(o->Weak());
    if (isResetParent) o->SetParent(GetTrans(), true);
    if (changePos) {
        o->SetPosition(kParkPosition);
    } else {
        o->SetActive(false);
    }
}

}  // namespace framework
