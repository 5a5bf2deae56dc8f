// Commands that check what a player hears: which sources play which clips, and how loud.
#include <algorithm>
#include <cmath>

#include "app/runner/script/script_commands.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace furrow {

namespace {

using P = ParamKind;

// The word that names the listener instead of an object.
constexpr const char* kListener = "listener";

// A source counts as heard when it plays and is also in the audio system's list, compared by
// address. Playing alone is not enough: stateOf has a separate wording for a source that plays but
// is not listed.
bool heard(Engine& engine, const AudioSource& s) {
    const auto& sources = audioOf(engine).sources();
    return s.isPlaying() && std::find(sources.begin(), sources.end(), &s) != sources.end();
}

// The order of the tests matters: the second is reached only when heard has said no, so a playing
// source there must be missing from the list.
std::string stateOf(Engine& engine, const AudioSource& s) {
    std::string clip = s.clip ? inQuotes(s.clip->name()) : std::string("no clip");
    if (heard(engine, s)) return "playing " + clip;
    if (s.isPlaying()) return "playing " + clip + " on a disabled source";
    if (s.isPaused()) return "paused on " + clip;
    return "stopped (" + clip + ")";
}

// The sources that play `clip` now, by path.
std::vector<std::string> playing(Engine& engine, const std::string& clip) {
    std::vector<std::string> out;
    for (AudioSource* s : audioOf(engine).sources())
        if (s->isPlaying() && s->clip && s->clip->name() == clip) out.push_back(s->object().path());
    return out;
}

// Builds the failure text for a clip that should play. Sources without a clip are left out, so it
// can say "nothing" while such a source is playing.
std::string allPlaying(Engine& engine) {
    std::string out;
    for (AudioSource* s : audioOf(engine).sources())
        if (s->isPlaying() && s->clip)
            out += (out.empty() ? "" : ", ") + inQuotes(s->clip->name()) + " on " + s->object().path();
    return out.empty() ? "nothing" : out;
}

// The name is tried as an object path first and as a clip name second, so an object hides a clip
// of the same name. For an object its one AudioSource decides; for a clip, any listed source
// playing it does.
bool expectPlaying(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    const std::string& name = a[0].text;
    if (Object* o = c.engine.find(name)) {
        AudioSource* s = o->getComponent<AudioSource>();
        if (!s) return c.fail("object " + inQuotes(name) + " has no AudioSource");
        if (heard(c.engine, *s) == wanted) return true;
        return c.fail(std::string("expected ") + (wanted ? "playing" : "not playing") + ", got " +
                      stateOf(c.engine, *s));
    }
    // An unknown name fails for both commands. Otherwise a misspelt clip would pass
    // expect-not-playing, since nothing plays it.
    if (!AudioLibrary::global().find(name))
        return c.fail("no object with an AudioSource and no clip named " + inQuotes(name));
    std::vector<std::string> on = playing(c.engine, name);
    // With two sources playing the clip, empty is false: that differs from wanted = true and
    // passes, but equals wanted = false and goes on to the failure text listing both paths.
    if (on.empty() != wanted) return true;
    if (wanted)
        return c.fail("expected clip " + inQuotes(name) + " to play, playing now: " + allPlaying(c.engine));
    std::string where;
    for (auto& p : on) where += (where.empty() ? "" : ", ") + p;
    return c.fail("expected clip " + inQuotes(name) + " not to play, it plays on " + where);
}

}  // namespace

std::vector<ScriptCommand> scriptSoundCommands() {
    return {
        {"expect-playing",
         {{"SOURCE_OR_CLIP"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectPlaying(c, a, true); }},
        {"expect-not-playing",
         {{"SOURCE_OR_CLIP"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectPlaying(c, a, false); }},
        {"expect-volume",
         {{"PATH"}, {"VALUE", P::Number, false, {0, 1}}, {"TOLERANCE", P::Number, true, {0, 1}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double actual = 0;
             // The listener word is tested before any lookup, so an object at that very path
             // cannot be checked with this command.
             if (a[0].text == kListener) {
                 actual = audioOf(c.engine).listenerVolume();
             } else {
                 AudioSource* s = c.component<AudioSource>(a[0].text, "AudioSource");
                 if (!s) return false;
                 actual = s->volume;
             }
             // With no TOLERANCE given, an expected 0.5 accepts 0.50005 but not 0.5002. The
             // message repeats the expected value as written, while the actual one is shortened to
             // six digits, so a very small difference may not show in it.
             if (std::fabs(actual - a[1].number) <= numberOr(a[2], 1e-4)) return true;
             return c.fail("expected " + a[1].text + ", got " + shortNumber(actual));
         }},
        {"expect-clip",
         {{"PATH"}, {"CLIP"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             AudioSource* s = c.component<AudioSource>(a[0].text, "AudioSource");
             if (!s) return false;
             // A source without a clip is not refused here but goes through the same comparison,
             // so the failure text can name "no clip" on either side.
             std::string actual = s->clip ? s->clip->name() : "";
             if (actual == a[1].text) return true;
             return c.fail("expected " + (a[1].text.empty() ? "no clip" : inQuotes(a[1].text)) + ", got " +
                           (actual.empty() ? "no clip" : inQuotes(actual)));
         }},
    };
}

}  // namespace furrow
