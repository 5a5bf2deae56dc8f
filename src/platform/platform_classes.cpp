/*
 * Enters the engine layer's component types in the global class registry, each under a text name,
 * then lets the physics, navigation and kit groups add theirs. Event bindings and asset files find
 * their classes through that registry by name, so this has to run before content that uses these
 * names is read.
 */
#include "platform/platform_classes.h"

#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/anim_player.h"
#include "platform/audio/audio_source.h"
#include "platform/fx/effect_lifetime.h"
#include "platform/fx/particle_emitter.h"
#include "platform/kits/kit_classes.h"
#include "platform/nav/nav_classes.h"
#include "platform/physics/physics_classes.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow {

void registerPlatformClasses() {
    auto& r = ClassRegistry::global();
    // The text is the name content uses, as in the class part of an event's "Class.operation".
    // Changing it breaks files that mention the old name, even if the C++ type stays the same.
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<HoldButton>("HoldButton");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Image>("Image");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<InputField>("InputField");
    r.add<ScrollView>("ScrollView");
    r.add<BackAction>("BackAction");
    r.add<AudioSource>("AudioSource");
    r.add<Mesh>("Mesh");
    r.add<AnimPlayer>("AnimPlayer");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<SelfDestroyingEffect>("SelfDestroyingEffect");
    r.add<Camera>("Camera");
    r.add<DirectionalLight>("DirectionalLight");
    r.add<LocalAnalyticsSettings>("LocalAnalyticsSettings");
    r.add<LocalAdNetworkSettings>("LocalAdNetworkSettings");
    registerPhysicsClasses();
    registerNavClasses();
    registerKitClasses();
}

}  // namespace furrow
