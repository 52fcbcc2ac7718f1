#include "game/rules/CAssess.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/WeakCall.h"
#include "game/state/LanguagePrefix.h"

namespace {
constexpr float kGrowScale = 1.5f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kShrinkSeconds = 0.2f;
}  // namespace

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
    runAction(engine::Sequence::create(engine::ScaleTo::create(kGrowSeconds, kGrowScale),
                                       engine::ScaleTo::create(kShrinkSeconds, 1.f),
                                       engine::CallFunc::create(std::function<void()>(engine::weakCall(this, &CAssess::Callbackremove)))));
}

void CAssess::Callbackremove() { removeFromParent(true); }
