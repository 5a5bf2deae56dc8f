#include "platform/platform_classes.h"

#include "platform/scene/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {

void registerPlatformClasses() {
    auto& r = ClassRegistry::global();
    r.add<Text>("Text");
    r.add<Button>("Button");
}

}  // namespace furrow
