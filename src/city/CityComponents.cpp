/*
 * Tells the component registry which city components exist and which of their members a template
 * may set. Each entry ties a text name to a C++ type, and each Field or Enum call ties a text key
 * to a member pointer. The single public function fetches the shared registry and passes it
 * through two helpers, one for absorption and layout and one for city life. Neither helper depends
 * on what the other has registered.
 */
#include "city/CityComponents.h"

#include "city/absorb/ConfigurableJointChange.h"
#include "city/absorb/DT_Caught.h"
#include "city/absorb/DT_Tornado.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/absorb/ItemResetProxy.h"
#include "city/absorb/TS.h"
#include "city/layout/ItemProxy.h"
#include "city/layout/MultipleProxy.h"
#include "city/layout/ScaleProxy.h"
#include "city/layout/SpawnScaleAnim.h"
#include "city/life/AniEventProxy.h"
#include "city/life/AnimationEvent.h"
#include "city/life/ItemRotatoProxy.h"
#include "city/life/NameProxy.h"
#include "city/life/PeopleProxy.h"
#include "city/life/RoadMoveProxy.h"
#include "city/life/RotateProxy.h"
#include "city/view/TornadoSound.h"
#include "city/view/TornadoView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/template/ComponentRegistry.h"

namespace city {

namespace {

void RegisterAbsorption(engine::ComponentRegistry& registry) {
    // An enum is given as text, and each pair maps one spelling to its value. A new SceneItemType
    // value needs its own pair here before a template can name it.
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
    // The keys are data, separate from the C++ names: renaming a member leaves templates working
    // as long as the string stays, while changing the string breaks those that use it.
    registry.Register<ItemProxy>("ItemProxy").Field("isMultiple", &ItemProxy::isMultiple);
    registry.Register<ItemResetProxy>("ItemResetProxy");
    registry.Register<ItemRotatoProxy>("ItemRotatoProxy").Field("speed", &ItemRotatoProxy::speed);
    // The key is spelled as the member is, and templates have to use that same spelling.
    registry.Register<ItemMoveProxy>("ItemMoveProxy").Field("houseOffest", &ItemMoveProxy::houseOffest);
    // No fields are listed because DT_Caught gets its working state in Init, when a tornado takes
    // the object.
    registry.Register<DT_Caught>("DT_Caught");
    // These values reach the caught objects too: DT_Caught multiplies tornadoStrength into its
    // pull speed and uses doScaleTime as the length of its shrink.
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

// Registers the parts that move or animate the city, together with the joint types. Entries
// without fields are still needed, since the entry is what makes the name known.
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
    // An engine type registered beside the city's own, so that templates can describe joints. Only
    // two projection modes have a spelling here, and a ConfigurableJointChange above the joint
    // replaces either with PositionAndRotation when it wakes.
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
    // One registry is shared by the whole program, so this has to run before templates that name
    // these components are built.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    RegisterAbsorption(registry);
    RegisterCityLife(registry);
}

}  // namespace city
