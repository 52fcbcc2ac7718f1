#pragma once
// Draws a shadow that belongs to an object drawn high up (a child of it, moved
// and hidden with it) at the shadows' depth of the battle layer instead, so
// that shots passing over the shadow are not darkened by it. The owner skips
// the shadow in its own drawing (`visitWithoutShadow`); the twin, a drawing-only
// node on the layer (Tag::Effect), draws it where it is, as it is.

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

class ShadowTwin : public engine::Node {
public:
    // Adds a twin of `shadow` (a child of `owner`) to `layer` at ZOrder::Shadow.
    static std::shared_ptr<ShadowTwin> follow(engine::Node& layer, const engine::Node& owner,
                                              const std::shared_ptr<engine::Sprite>& shadow);

    void draw(engine::Canvas& canvas, const engine::Affine& world) override;

    // The owner's own visit with its shadow left out.
    static void visitWithoutShadow(engine::Node& owner, engine::Sprite* shadow, engine::Canvas& canvas,
                                   const engine::Affine& parentWorld);

private:
    std::weak_ptr<const engine::Node> owner_;
    std::weak_ptr<engine::Sprite> shadow_;
};
