#pragma once

namespace furrow {

class ClassRegistry;

// The player's avatars: the player manager, the tractor's tool set and sound,
// the horn and the keys of the on-screen controls, and their sounds.
void registerAvatarClasses(ClassRegistry& r);

}  // namespace furrow
