/*
 * Creates a rating pop-up with its grow, shrink and remove sequence, and thins out older pop-ups
 * as it enters a layer. createAssess fills in kind and position before createAssessSprite reads
 * them. Older pop-ups are hidden in onEnter, not removed; removal is left to each one's own
 * sequence.
 */
#include "game/rules/CAssess.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/rules/CachedCast.h"
#include "game/state/LanguagePrefix.h"

namespace {
constexpr float kGrowSeconds = 0.1f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kHudBarHeight = 60.f;  // GameBG.png across the top
}  // namespace

engine::Rect CAssess::playArea() {
    return {0.f, 0.f, engine::kScreenSize.width, engine::kScreenSize.height - kHudBarHeight};
}

engine::Vec2 CAssess::drawnInside(engine::Vec2 position, engine::Size size, const engine::Rect& area) {
    const float hw = size.width * kGrowScale * 0.5f, hh = size.height * kGrowScale * 0.5f;
    // If the picture is larger than the area, lo exceeds hi, which std::clamp does not allow, so
    // it is centred instead.
    const auto fit = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
    // A 100-wide picture has hw = 75, so with minX 0 a kill at x = 20 is drawn at x = 75.
    return {fit(position.x, area.minX() + hw, area.maxX() - hw), fit(position.y, area.minY() + hh, area.maxY() - hh)};
}

// Only the newest pop-ups are drawn: this one, and the kMostShown - 1 before it.
void CAssess::onEnter() {
    engine::Sprite::onEnter();
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    std::vector<engine::Node*> shown;
    layer->forEachChild([&](engine::Node& n) {
        if (&n != this && n.isVisible() && cachedCast<CAssess>(n)) shown.push_back(&n);
    });
    const std::size_t keep = kMostShown - 1;
    // With 4 others shown and keep = 2, the first two in walk order are hidden. Adding keep to i
    // avoids the unsigned wrap that size() - keep would give for short lists.
    for (std::size_t i = 0; i + keep < shown.size(); ++i) shown[i]->setVisible(false);
}

std::shared_ptr<CAssess> CAssess::createAssess(ASSESS_DATA data) {
    auto assess = std::make_shared<CAssess>();
    assess->kind_ = data.kind;
    assess->position_ = data.position;
    assess->createAssessSprite();
    return assess;
}

void CAssess::createAssessSprite() {
    char name[48];
    std::snprintf(name, sizeof name, "%sAssess%02d.png", languagePrefix(), kind_ + 1);
    setDisplayFrameByName(name);
    setPosition(position_);
    // Needs the frame set first, since contentSize() depends on it; position() itself stays at the
    // kill point.
    setDrawnPosition(drawnInside(position_, contentSize(), playArea()));
    runAction(engine::Sequence::create(engine::ScaleTo::create(kGrowSeconds, kGrowScale),
                                       engine::ScaleTo::create(kShrinkSeconds, 1.f),
                                       engine::CallFunc::create(std::function<void()>(engine::weakCall(this, &CAssess::Callbackremove)))));
}

void CAssess::Callbackremove() { removeFromParent(true); }
