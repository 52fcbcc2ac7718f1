#pragma once
// Opacity changes: FadeTo goes from the current opacity to a value; FadeIn
// goes from 0 to 255 and FadeOut from 255 to 0 whatever the node had.

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    FadeTo(float duration, uint8_t from, uint8_t to, bool fixedStart)
        : FiniteTimeAction(duration), start_(from), end_(to), fixedStart_(fixedStart) {}
    uint8_t start_ = 255;
    uint8_t end_;
    bool fixedStart_ = false;
};

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 0, 255, true) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 255, 0, true) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

}  // namespace engine
