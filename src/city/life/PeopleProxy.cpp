/*
 * Runs one pedestrian as a small state machine of walking, fleeing and crazy. Awake shows one
 * random child model and draws the first walking distance; each frame Walk and then Flee run, and
 * the isFlee and crazy_ flags decide which of them moves the node. The flee distance follows the
 * number of unlocked floors and is read again on enable and on each floor unlock. Enabling the
 * node returns it to walking.
 */
#include "city/life/PeopleProxy.h"

#include "city/layout/CityUtil.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

namespace {
constexpr std::string_view kBloodPos = "BloodPos";
constexpr float kFleeDistances[] = {2, 4, 6, 8, 10};
}  // namespace

PeopleProxy::~PeopleProxy() {
    // The handler is registered in Awake, so a person that never woke has none to remove; the bus
    // may already be gone at shutdown.
    if (IsAwake() && Send::Exists()) Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &PeopleProxy::OnFloorUnlock));
}

void PeopleProxy::Awake() {
    RangePeople();
    maxDistance = static_cast<float>(engine::Random::Instance().Range(MIN_WALK, MAX_WALK));
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &PeopleProxy::OnFloorUnlock));
}

void PeopleProxy::RangePeople() {
    peopleList.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        // The BloodPos child is not a model: it can't be chosen and keeps its active state.
        if (child->Name() == kBloodPos) continue;
        peopleList.push_back(child);
        child->SetActive(false);
    }
    animator = nullptr;
    if (peopleList.empty()) return;
    // Range leaves out its upper bound, so the index stays inside the list.
    engine::Node* chosen = peopleList[static_cast<size_t>(engine::Random::Instance().Range(0, static_cast<int>(peopleList.size())))];
    chosen->SetActive(true);
    animator = chosen->GetComponentInChildren<engine::Animator>(true);
}

float PeopleProxy::FleeDistanceFor(int unlockedFloors, float current) {
    // The table has one entry per count from 1 to 5: 3 floors give 6, while 0 or 6 floors keep the
    // current distance.
    if (unlockedFloors < 1 || unlockedFloors > 5) return current;
    return kFleeDistances[unlockedFloors - 1];
}

void PeopleProxy::RefreshFleeDis() {
    if (const economy::WorldInfo* world = economy::CurrentWorld()) fleeDis = FleeDistanceFor(world->GetUnlockFloorNum(), fleeDis);
}

void PeopleProxy::OnEnable() {
    RefreshFleeDis();
    isFlee = false;
    crazy_ = false;
    if (animator && animator->HasController()) {
        animator->SetBool("isCrazy", false);
        animator->SetBool("isFlee", false);
        animator->Play("walk");
    }
}

bool PeopleProxy::IsCrazy() const { return crazy_; }

void PeopleProxy::Update(float dt) {
    Walk(dt);
    Flee(dt);
}

void PeopleProxy::Walk(float dt) {
    if (!isMove || isFlee || crazy_) return;
    // Facing the other way makes the step negative, which is why the distance walked adds its
    // absolute value.
    const float step = node().Forward().z * dt * walkSpeed;
    engine::Vec3 position = node().Position();
    position.z += step;
    node().SetPosition(position);
    curDistance += std::abs(step);
    if (curDistance >= maxDistance) {
        node().Rotate({0, 180, 0});
        maxDistance = static_cast<float>(engine::Random::Instance().Range(MIN_WALK, MAX_WALK));
        curDistance = 0;
    }
    // Tested only while walking, so StartFlee runs once per flight and not on each frame of it.
    if (engine::Vec3::Distance(node().Position(), tornadoPos) < fleeDis) StartFlee();
}

void PeopleProxy::StartFlee() {
    // The side of z = -10 picks the heading: a person at z = -4 gets yaw 0, one at z = -12 gets
    // yaw 180.
    node().SetEulerAngles(node().Position().z > -10 ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 180, 0});
    isFlee = true;
    if (animator && animator->HasController()) animator->SetBool("isFlee", true);
}

void PeopleProxy::Flee(float dt) {
    // Nothing here ends the flight; isFlee stays set until SetCrazy or the next enable clears it.
    if (!isFlee) return;
    engine::Vec3 position = node().Position();
    position.z += node().Forward().z * dt * walkSpeed * FLEE_SPEED_MUL;
    node().SetPosition(position);
}

void PeopleProxy::SetCrazy() {
    // With isFlee cleared and crazy_ set, both Walk and Flee return early, so the person stops
    // moving by itself.
    isFlee = false;
    crazy_ = true;
    if (animator && animator->HasController()) {
        animator->SetBool("isFlee", false);
        animator->SetBool("isCrazy", true);
    }
}

void PeopleProxy::SetIdle() {
    if (animator && animator->HasController()) animator->Play("idle1");
}

void PeopleProxy::OnFloorUnlock(const framework::MsgArgs&) { RefreshFleeDis(); }

}  // namespace city
