#include "city/CityComponents.h"

#include "city/AniEventProxy.h"
#include "city/AnimationEvent.h"
#include "city/ConfigurableJointChange.h"
#include "city/DT_Caught.h"
#include "city/DT_Tornado.h"
#include "city/ItemEffectProxy.h"
#include "city/ItemMoveProxy.h"
#include "city/ItemProxy.h"
#include "city/ItemResetProxy.h"
#include "city/ItemRotatoProxy.h"
#include "city/MultipleProxy.h"
#include "city/NameProxy.h"
#include "city/PeopleProxy.h"
#include "city/RoadMoveProxy.h"
#include "city/RotateProxy.h"
#include "city/ScaleProxy.h"
#include "city/SpawnScaleAnim.h"
#include "city/TS.h"
#include "city/TornadoSound.h"
#include "city/TornadoView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/template/ComponentRegistry.h"

namespace city {

namespace {

void RegisterAbsorption(engine::ComponentRegistry& registry) {
    registry.Register<ItemEffectProxy>("ItemEffectProxy")
        .Enum("type", &ItemEffectProxy::type,
              {{"Box", SceneItemType::Box},
               {"House", SceneItemType::House},
               {"BoxSlice", SceneItemType::BoxSlice},
               {"Common", SceneItemType::Common},
               {"BigHouse", SceneItemType::BigHouse}})
        .Field("parentItemProxy", &ItemEffectProxy::parentItemProxy)
        .Field("createItemProxy", &ItemEffectProxy::createItemProxy)
        .Field("absorbSpeedMul", &ItemEffectProxy::absorbSpeedMul);
    registry.Register<ItemProxy>("ItemProxy").Field("isMultiple", &ItemProxy::isMultiple);
    registry.Register<ItemResetProxy>("ItemResetProxy");
    registry.Register<ItemRotatoProxy>("ItemRotatoProxy").Field("speed", &ItemRotatoProxy::speed);
    registry.Register<ItemMoveProxy>("ItemMoveProxy").Field("houseOffest", &ItemMoveProxy::houseOffest);
    registry.Register<DT_Caught>("DT_Caught");
    registry.Register<DT_Tornado>("DT_Tornado")
        .Field("maxDistance", &DT_Tornado::maxDistance)
        .Field("tornadoStrength", &DT_Tornado::tornadoStrength)
        .Field("height", &DT_Tornado::height)
        .Field("smallRadius", &DT_Tornado::smallRadius)
        .Field("bigRadius", &DT_Tornado::bigRadius)
        .Field("rotateSpeed", &DT_Tornado::rotateSpeed)
        .Field("doScaleTime", &DT_Tornado::doScaleTime)
        .Field("angleSpeed", &DT_Tornado::angleSpeed)
        .Field("spiralRatio", &DT_Tornado::spiralRatio)
        .Field("rotationAxis", &DT_Tornado::rotationAxis);
    registry.Register<TornadoView>("TornadoView");
    registry.Register<TornadoSound>("TornadoSound")
        .Field("clip", &TornadoSound::clip)
        .Field("volume", &TornadoSound::volume)
        .Field("loop", &TornadoSound::loop);
    registry.Register<SpawnScaleAnim>("SpawnScaleAnim");
}

void RegisterCityLife(engine::ComponentRegistry& registry) {
    registry.Register<PeopleProxy>("PeopleProxy")
        .Field("walkSpeed", &PeopleProxy::walkSpeed)
        .Field("isMove", &PeopleProxy::isMove)
        .Field("tornadoPos", &PeopleProxy::tornadoPos);
    registry.Register<RoadMoveProxy>("RoadMoveProxy")
        .Field("dir", &RoadMoveProxy::dir)
        .Field("borderX", &RoadMoveProxy::borderX)
        .Field("OffestX", &RoadMoveProxy::OffestX)
        .Field("MoveMaterial", &RoadMoveProxy::MoveMaterial)
        .Field("textureScaleX", &RoadMoveProxy::textureScaleX)
        .Field("firstRoadGo", &RoadMoveProxy::firstRoadGo);
    registry.Register<ScaleProxy>("ScaleProxy")
        .Field("scale", &ScaleProxy::scale)
        .Field("delayTime", &ScaleProxy::delayTime)
        .Field("Time", &ScaleProxy::Time);
    registry.Register<NameProxy>("NameProxy")
        .Field("Name", &NameProxy::Name)
        .Field("speed", &NameProxy::speed)
        .Enum("RotatoType", &NameProxy::rotatoType,
              {{"Red", RotatoType::Red}, {"Green", RotatoType::Green}, {"Blue", RotatoType::Blue}, {"Y", RotatoType::Y}});
    registry.Register<RotateProxy>("RotateProxy").Field("speed", &RotateProxy::speed);
    registry.Register<MultipleProxy>("MultipleProxy");
    registry.Register<ItemRandowShowProxy>("ItemRandowShowProxy");
    registry.Register<ConfigurableJointChange>("ConfigurableJointChange");
    registry.Register<engine::ConfigurableJoint>("ConfigurableJoint")
        .Field("connectedBody", &engine::ConfigurableJoint::connectedBody)
        .Enum("projectionMode", &engine::ConfigurableJoint::projectionMode,
              {{"None", engine::JointProjectionMode::None},
               {"PositionAndRotation", engine::JointProjectionMode::PositionAndRotation}});
    registry.Register<AnimationEvent>("AnimationEvent")
        .Field("Times", &AnimationEvent::Times)
        .Field("offset", &AnimationEvent::offset)
        .Field("sitPos", &AnimationEvent::sitPos)
        .Field("dancePos", &AnimationEvent::dancePos);
    registry.Register<AniEventProxy>("AniEventProxy");
    registry.Register<TS>("TS").Field("itemGo", &TS::itemGo).Field("BossRoot", &TS::BossRoot);
}

}  // namespace

void RegisterCityComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    RegisterAbsorption(registry);
    RegisterCityLife(registry);
}

}  // namespace city
