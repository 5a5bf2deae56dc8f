/*
 * Fills the global class registry with the engine layer's own component and settings classes, then
 * hands over to the physics, navigation and kit modules so they add theirs. Content refers to
 * classes by name, so this has to run before any asset is read: `Assets::readFile` looks its
 * "type" up in the same registry and refuses a name it can't find.
 */
#include "platform/platform_classes.h"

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
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/sdk/analytics/analytics.h"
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
    FURROW_CLASS(r, Text);
    FURROW_CLASS(r, Button);
    FURROW_CLASS(r, HoldButton);
    FURROW_CLASS(r, Canvas);
    FURROW_CLASS(r, UiRect);
    FURROW_CLASS(r, Image);
    FURROW_CLASS(r, Slider);
    FURROW_CLASS(r, Toggle);
    FURROW_CLASS(r, InputField);
    FURROW_CLASS(r, ScrollView);
    FURROW_CLASS(r, BackAction);
    FURROW_CLASS(r, AudioSource);
    FURROW_CLASS(r, Mesh);
    FURROW_CLASS(r, AnimPlayer);
    FURROW_CLASS(r, ParticleEmitter);
    FURROW_CLASS(r, SelfDestroyingEffect);
    FURROW_CLASS(r, Camera);
    FURROW_CLASS(r, DirectionalLight);
    FURROW_CLASS(r, LocalAnalyticsSettings);
    FURROW_CLASS(r, LocalAdNetworkSettings);
    // These modules keep their own lists. A new class belonging to one of them goes in that
    // module's function, not in the list above.
    registerPhysicsClasses();
    registerNavClasses();
    registerKitClasses();
}

}  // namespace furrow
