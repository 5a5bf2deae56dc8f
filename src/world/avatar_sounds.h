#pragma once
// The tractor's generated sounds: "tractor_engine" (a loop whose pitch the
// playback rate sets), "tractor_horn" and "tool_rattle" (a loop).

namespace furrow {

void makeAvatarSounds();

}  // namespace furrow
