/*
 * Moves the drawing of a shadow from its owner to a second node on the layer. follow adds that
 * twin, whose draw combines the transforms of shadow and owner afresh, while visitWithoutShadow
 * hides the shadow during the owner's visit. Both ask twinDraws, so they agree on who draws it.
 */
#include "game/rules/ShadowTwin.h"

#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"

std::shared_ptr<ShadowTwin> ShadowTwin::follow(engine::Node& layer, const engine::Node& owner,
                                               const std::shared_ptr<engine::Sprite>& shadow) {
    auto twin = std::make_shared<ShadowTwin>();
    // Weak links, so the twin keeps neither owner nor shadow alive; once either is gone, draw does
    // nothing.
    twin->owner_ = owner.weak_from_this();
    twin->shadow_ = shadow;
    twin->setTag(Tag::Effect);
    layer.addChild(twin, ZOrder::Shadow);
    return twin;
}

namespace {
// An owner drawn below the shadows' depth (the landing plane) keeps its shadow itself.
bool twinDraws(const engine::Node& owner) { return owner.zOrder() > ZOrder::Shadow; }
}  // namespace

void ShadowTwin::draw(engine::Canvas& canvas, const engine::Affine& world) {
    auto owner = owner_.lock();
    auto shadow = shadow_.lock();
    if (!owner || !shadow || !owner->isVisible() || !shadow->isVisible() || !owner->hasParent()) return;
    if (!twinDraws(*owner)) return;
    // The twin sits at the layer's origin, so `world` is the layer's own.
    const engine::Affine at = shadow->nodeToParentTransform().then(owner->nodeToParentTransform()).then(world);
    shadow->draw(canvas, at);
}

void ShadowTwin::visitWithoutShadow(engine::Node& owner, engine::Sprite* shadow, engine::Canvas& canvas,
                                    const engine::Affine& parentWorld) {
    const bool shown = shadow && shadow->isVisible() && twinDraws(owner);
    if (shown) shadow->setVisible(false);
    // The qualified call bypasses virtual dispatch, so an owner can use this from its own visit
    // override without recursing.
    owner.engine::Node::visit(canvas, parentWorld);
    if (shown) shadow->setVisible(true);
}
