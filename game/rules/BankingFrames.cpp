/*
 * Turns numbered sheet pictures into hidden sprites stacked at one point under a holder, and
 * returns them in frame order so the caller can pick one by index.
 */
#include "game/rules/BankingFrames.h"

#include "engine/actions/Animation.h"

std::vector<std::shared_ptr<engine::Sprite>> addBankingFrames(engine::Node& holder, std::string_view prefix,
                                                              engine::Vec2 at) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    // The engine's numbered-frame look-up, which lists each pattern once.
    const engine::AnimationPtr numbered = engine::Animation::fromPattern(prefix, 4, 0.f);
    for (const engine::SpriteFramePtr& frame : numbered->frames()) {
        auto s = engine::Sprite::createWithFrame(frame);
        s->setPosition(at);
        s->setVisible(false);
        holder.addChild(s);
        // Moved only after addChild has used the pointer.
        out.push_back(std::move(s));
    }
    return out;
}
