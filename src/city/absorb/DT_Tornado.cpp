/*
 * Keeps a list of non-owning pointers to caught parts and moves them once per fixed step. Parts
 * come in through TornadoAddItem, or from another tornado through TakeOver, and may leave through
 * Remove in the middle of a step. Outside maxDistance the flight is steered here; inside it the
 * part's own SetIndraft takes over. A ResetAllItem message empties the list. The point helpers
 * derive random positions from the node's position, height and radii.
 */
#include "city/absorb/DT_Tornado.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "city/absorb/DT_Caught.h"
#include "city/absorb/ItemResetProxy.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

namespace {
constexpr float kTinyLength = 1e-5f;
}

DT_Tornado::~DT_Tornado() {
    // Only a tornado whose Start ran has a handler to take back, and the bus may already be gone
    // when the scene is torn down.
    if (registered_ && Send::Exists()) Send::UnregisterMsg(SendType::ResetAllItem, Handler(this, &DT_Tornado::OnResetAllItem));
}

void DT_Tornado::OnEnable() { RefreshRuntimeData(); }

void DT_Tornado::Start() {
    RefreshRuntimeData();
    Send::RegisterMsg(SendType::ResetAllItem, Handler(this, &DT_Tornado::OnResetAllItem));
    registered_ = true;
}

// Brings the derived values in line with the node: unit axis, level, funnel node and central
// point. The level is the single digit at index 10 of the name, so "DT_Tornado3" gives 3; a
// shorter name or another character there leaves level as it was.
void DT_Tornado::RefreshRuntimeData() {
    const float length = rotationAxis.Length();
    // An axis too short to normalise becomes zero, which avoids dividing by almost nothing.
    rotationAxis = length > kTinyLength ? rotationAxis * (1.0f / length) : engine::Vec3{};
    const std::string& name = node().Name();
    if (name.size() > 10 && name[10] >= '0' && name[10] <= '9') level = name[10] - '0';
    rotatoTran = node().Find("RotatoTran");
    RefreshCentralPoint();
}

void DT_Tornado::RefreshCentralPoint() { centralPoint = node().Position() + engine::Vec3::Up() * (height * 0.4f); }

// Recomputes the centre first, so the point follows a tornado that has moved since the last
// refresh. With height 2 and k = 5 the point lies 0.8 + 0.3 = 1.1 above the node.
engine::Vec3 DT_Tornado::IndraftPoint() {
    RefreshCentralPoint();
    const int k = engine::Random::Instance().Range(INDRAFT_HEIGHT_MIN_STEP, INDRAFT_HEIGHT_MAX_STEP);
    return centralPoint + engine::Vec3::Up() * (height * static_cast<float>(k) * INDRAFT_HEIGHT_STEP);
}

// Picks a point well outside the pull radius: with maxDistance 20 it lies 40 to 60 away
// horizontally. The three routes are 120 degrees apart and the jitter is about 20 degrees either
// way, so they never overlap. An index out of range uses angle 0.
engine::Vec3 DT_Tornado::GetRouteCoordinate(int routeIndex, int /*totalRoutes*/) const {
    engine::Random& random = engine::Random::Instance();
    const float base = routeIndex >= 0 && routeIndex < static_cast<int>(ROUTE_ANGLES.size())
                           ? ROUTE_ANGLES[static_cast<size_t>(routeIndex)]
                           : 0.0f;
    const float a = base + random.Range(-0.35f, 0.35f);
    const float d = random.Range(2 * maxDistance, 3 * maxDistance);
    const float h = height * random.Range(0.01f, 0.15f);
    return node().Position() + engine::Vec3{d * std::cos(a), h, d * std::sin(a)};
}

engine::Vec3 DT_Tornado::GetCoordinate() const {
    engine::Random& random = engine::Random::Instance();
    // From a quarter to three quarters of a turn the cosine is not positive, so the point falls on
    // the tornado's negative x side.
    const float a = random.Range(1.5707964f, 4.712389f);
    const float r = random.Range(smallRadius, bigRadius);
    const int k = random.Range(10, 40);
    return node().Position() + engine::Vec3{r * std::cos(a), height * static_cast<float>(k) * 0.01f, r * std::sin(a)};
}

void DT_Tornado::TornadoAddItem(engine::Node* target) {
    if (!target) return;
    auto* caught = target->GetOrAddComponent<DT_Caught>();
    auto* reset = target->GetOrAddComponent<ItemResetProxy>();
    // The home pose is stored before Init gets hold of the part. Adding a part twice repeats both
    // calls but leaves one entry in the list.
    reset->Remember();
    caught->Init(this);
    if (!Contains(caught)) caughtObject.push_back(caught);
}

void DT_Tornado::TornadoRemoveItem(engine::Node* target) {
    if (!target) return;
    if (auto* caught = target->GetComponent<DT_Caught>()) Remove(caught);
}

void DT_Tornado::Remove(DT_Caught* caught) { std::erase(caughtObject, caught); }

bool DT_Tornado::Contains(const DT_Caught* caught) const {
    return std::find(caughtObject.begin(), caughtObject.end(), caught) != caughtObject.end();
}

void DT_Tornado::ClearData() { caughtObject.clear(); }

void DT_Tornado::TakeOver(DT_Tornado& from) {
    if (&from == this) return;
    // Moved out first: Init and the list of `from` must not be walked while they change.
    std::vector<DT_Caught*> parts = std::move(from.caughtObject);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared explicitly.
    from.caughtObject.clear();
    for (DT_Caught* caught : parts) {
        if (!caught->node().ActiveSelf()) continue;
        // The part keeps its reset memory: it still belongs where it was first caught.
        caught->Init(this);
        if (!Contains(caught)) caughtObject.push_back(caught);
    }
}

void DT_Tornado::OnResetAllItem(const framework::MsgArgs&) { ClearData(); }

// Adds a sideways and a bobbing share to the inward direction r, then normalises, so the speed
// does not depend on the mix. For r = (1, 0, 0), t = 0 and spiralRatio 0.6 the sum is (1, 0,
// -0.6), or about (0.86, 0, -0.51) at unit length. When r is vertical there is no tangent and the
// sideways share drops out.
engine::Vec3 DT_Tornado::GetSpiralDirection(engine::Vec3 r, float t) const {
    const engine::Vec3 up = engine::Vec3::Up();
    engine::Vec3 tangent = engine::Vec3::Cross(up, r);
    const float length = tangent.Length();
    tangent = length > kTinyLength ? tangent * (1.0f / length) : engine::Vec3{};
    return (r + tangent * spiralRatio + up * (0.15f * std::sin(3 * t))).Normalized();
}

// The turn of a caught part each step, as Node::Rotate makes it from the Euler angles; kept,
// since every part turns by the same angles.
engine::Quat DT_Tornado::Spin() {
    // spinAngle_ starts as NaN, which equals nothing, so the first call builds the rotation; later
    // calls rebuild it only when angleSpeed has changed.
    if (!(spinAngle_ == angleSpeed)) {
        spin_ = engine::Quat::Euler(angleSpeed, angleSpeed, angleSpeed);
        spinAngle_ = angleSpeed;
    }
    return spin_;
}

void DT_Tornado::FixedUpdate(float dt) {
    // Without a funnel node the lookup is tried again on every step.
    if (!rotatoTran) RefreshRuntimeData();
    const float gameTime = static_cast<float>(engine::Time::Instance().TimeSinceStart());
    // A part may reset (and leave the list) while it is being moved: walk by index and only
    // step past a part that is still where it was.
    for (size_t i = 0; i < caughtObject.size();) {
        DT_Caught* caught = caughtObject[i];
        engine::Node& part = caught->node();
        const engine::Vec3 toPoint = caught->m_absorbPoint - part.Position();
        const float d = toPoint.Length();
        if (d > maxDistance && caught->PullEnabled()) {
            const engine::Vec3 r = d > kTinyLength ? toPoint * (1.0f / d) : engine::Vec3{};
            // The index shifts the phase by 1.7 per part, so neighbours in the list do not bob
            // together. The step length is tornadoStrength * dt, for example 2 * 0.02 = 0.04.
            part.SetPosition(part.Position() +
                             GetSpiralDirection(r, 1.7f * static_cast<float>(i) + gameTime) * (tornadoStrength * dt));
        } else {
            caught->SetIndraft();
        }
        // If the part left the list, the next one has moved into slot i, so i must stay or that
        // part would miss its step. The check also keeps the spin off a part that has just gone
        // home.
        if (i < caughtObject.size() && caughtObject[i] == caught) {
            part.SetLocalRotation(part.LocalRotation() * Spin());
            ++i;
        }
    }
    if (rotatoTran) rotatoTran->Rotate(engine::Vec3::Up() * (rotateSpeed * dt), true);
}

}  // namespace city
