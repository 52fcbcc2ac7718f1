#pragma once
// The engine's demo screen, shown until the game exists: sprites running
// move, rotate, fade and blink sequences, a two-button menu, a label counting
// frames and a bar that fills. Touching the background moves the diamond to
// the finger; the back key ends the run. Its pictures are painted in code.

#include <cstdint>
#include <memory>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

class DemoLayer;
using DemoLayerPtr = std::shared_ptr<DemoLayer>;

class DemoLayer : public Layer {
public:
    static DemoLayerPtr create();

    void update(float dt) override;
    void draw(Canvas& canvas, const Affine& world) override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onBackKey() override;

    uint64_t framesCounted() const { return frames_; }
    const LabelAtlasPtr& frameLabel() const { return label_; }
    const ProgressBarPtr& bar() const { return bar_; }
    const SpritePtr& ball() const { return ball_; }
    const SpritePtr& box() const { return box_; }
    const SpritePtr& diamond() const { return diamond_; }
    const MenuPtr& menu() const { return menu_; }
    int tintIndex() const { return tint_; }

private:
    void setUp();
    void nextTint(MenuItem* sender);
    void restartBar(MenuItem* sender);

    SpritePtr ball_, box_, diamond_;
    LabelAtlasPtr label_;
    ProgressBarPtr bar_;
    MenuPtr menu_;
    uint64_t frames_ = 0;
    int tint_ = 0;
};

}  // namespace engine
