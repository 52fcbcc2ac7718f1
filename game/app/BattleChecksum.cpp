// The running battle as one 64-bit number (replay checkpoints) and its
// outcome (the headless autopilot's summary).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/runtime/Director.h"
#include "game/app/NativeEntry.h"
#include "game/app/PilotSeat.h"
#include "game/battle/CGameLayer.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CDumpable.h"
#include "game/state/CGlobalData.h"
#include "game/state/JsonWriter.h"

namespace skybolt {
namespace {

// FNV-1a over bytes: small, fast and stable across runs of one build.
class Fnv64 {
public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(int v) { add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }
    void add(float v) {
        uint32_t bits;  // std::bit_cast is missing from some standard libraries (emscripten's)
        std::memcpy(&bits, &v, sizeof bits);
        add(std::string_view(reinterpret_cast<const char*>(&bits), sizeof bits));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::optional<uint64_t> nativeBattleChecksum() {
    auto layer = runningBattleLayer();
    if (!layer) return std::nullopt;
    Fnv64 h;
    std::string text;
    CGlobalData::getSingleton()->writeJson(text);
    h.add(text);
    text.clear();
    {
        JsonWriter out(text);
        out.beginObject();
        layer->dumpBattle(out);
        out.endObject();
    }
    h.add(text);
    // Every object of the battle: class, tag, position and its own integers (life state, hit points, ...).
    // Pure drawing (Tag::Effect) is left out: it never changes the game.
    layer->forEachChild([&](engine::Node& node) {
        if (node.tag() == Tag::Effect) return;
        h.add(std::string_view(node.className()));
        h.add(node.tag());
        h.add(node.position().x);
        h.add(node.position().y);
        if (auto* d = dynamic_cast<const CDumpable*>(&node)) {
            std::string own;
            JsonWriter out(own);
            out.beginObject();
            d->dumpState(out);
            out.endObject();
            h.add(own);
        }
    });
    return h.value();
}

std::optional<BattleOutcome> nativeBattleOutcome() {
    auto layer = runningBattleLayer();
    if (!layer) return std::nullopt;
    const CGlobalData* g = CGlobalData::getSingleton();
    BattleOutcome o;
    o.level = g->levelNumber;
    o.phase = int(layer->phase());
    o.won = g->levelWon;
    // Finished: the tally done, or the game over (the result shown with the director paused).
    o.over = layer->phase() == BattlePhase::TallyDone ||
             (layer->phase() == BattlePhase::Tally && engine::Director::shared().isPaused());
    o.score = g->score;
    o.destroyedPercent = g->getDesPercentage();
    o.lives = g->lives;
    return o;
}

}  // namespace skybolt
