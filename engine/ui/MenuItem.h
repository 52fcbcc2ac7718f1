#pragma once
// A tappable picture inside a Menu. It shows one of three pictures: normal,
// selected (while a finger rests on it) or disabled. A missing selected or
// disabled picture falls back to the normal one. Tapping runs the call-back
// with the item as sender; an item without a call-back is a plain picture
// that still takes the touch (so nothing behind it reacts).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Sprite.h"

namespace engine {

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;

class MenuItem : public Sprite {
public:
    // The sender stays alive for the whole call, even if the call-back removes it.
    using Callback = std::function<void(MenuItem* sender)>;

    static MenuItemPtr create(const std::string& normalFrame, const std::string& selectedFrame,
                              const std::string& disabledFrame, Callback callback = {});
    static MenuItemPtr createWithFrames(SpriteFramePtr normal, SpriteFramePtr selected,
                                        SpriteFramePtr disabled, Callback callback = {});
    // Takes the pictures the sprites show; the sprites themselves are not kept.
    static MenuItemPtr createWithSprites(const SpritePtr& normal, const SpritePtr& selected,
                                         const SpritePtr& disabled, Callback callback = {});

    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }

    // Called by the menu: finger on / off the item, and release on it.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    void setPictures(SpriteFramePtr normal, SpriteFramePtr selected, SpriteFramePtr disabled);
    const SpriteFramePtr& normalPicture() const { return normal_; }
    const SpriteFramePtr& selectedPicture() const { return selectedPic_; }
    const SpriteFramePtr& disabledPicture() const { return disabled_; }

    // Also drops the call-back: it often refers to the layer that owns this
    // widget, and must not keep it alive once the widget is cleaned up.
    void cleanup() override;

protected:
    void runCallback();
    // Shows the picture for the current state.
    void refreshPicture();

private:
    SpriteFramePtr normal_, selectedPic_, disabled_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
