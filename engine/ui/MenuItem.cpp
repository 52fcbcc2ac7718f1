/*
 * Holds up to three pictures and shows the one that fits the enabled and selected flags. The
 * factories all end in createWithFrames, and each change of flag or picture goes through
 * refreshPicture, so the sprite's frame follows the state. Activation runs the call-back only
 * while the item is enabled.
 */
#include "engine/ui/MenuItem.h"

#include "engine/assets/MissingPictures.h"
#include "engine/assets/SpriteFrameCache.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

MenuItemPtr MenuItem::create(const std::string& normalFrame, const std::string& selectedFrame,
                             const std::string& disabledFrame, Callback callback) {
    auto frame = [](const std::string& name) {
        SpriteFramePtr f = SpriteFrameCache::shared().frameByName(name);
        // An empty name means that no picture is wanted, so only a name that was given and not
        // found is reported.
        if (!f && !name.empty()) reportMissingPicture(name);
        return f;
    };
    return createWithFrames(frame(normalFrame), frame(selectedFrame), frame(disabledFrame), std::move(callback));
}

MenuItemPtr MenuItem::createWithFrames(SpriteFramePtr normal, SpriteFramePtr selected,
                                       SpriteFramePtr disabled, Callback callback) {
    auto item = std::make_shared<MenuItem>();
    item->setPictures(std::move(normal), std::move(selected), std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

MenuItemPtr MenuItem::createWithSprites(const SpritePtr& normal, const SpritePtr& selected,
                                        const SpritePtr& disabled, Callback callback) {
    auto frameOf = [](const SpritePtr& s) { return s ? s->displayFrame() : SpriteFramePtr{}; };
    return createWithFrames(frameOf(normal), frameOf(selected), frameOf(disabled), std::move(callback));
}

void MenuItem::setPictures(SpriteFramePtr normal, SpriteFramePtr selected, SpriteFramePtr disabled) {
    normal_ = std::move(normal);
    selectedPic_ = std::move(selected);
    disabled_ = std::move(disabled);
    refreshPicture();
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Clears the selection so that an item enabled again later starts with its normal picture.
    if (!enabled) selected_ = false;
    refreshPicture();
}

void MenuItem::selected() {
    selected_ = true;
    refreshPicture();
}

void MenuItem::unselected() {
    selected_ = false;
    refreshPicture();
}

void MenuItem::activate() {
    if (enabled_) runCallback();
}

void MenuItem::runCallback() {
    if (!callback_) return;
    // Keep the item and the call-back alive even if the call-back drops them.
    std::shared_ptr<Node> keep = weak_from_this().lock();
    // Calling through a copy lets the call-back replace or clear callback_ without destroying the
    // function that is still running.
    Callback cb = callback_;
    cb(this);
}

void MenuItem::refreshPicture() {
    const SpriteFramePtr* pic = &normal_;
    // Disabled comes before selected. A state without its own picture leaves pic on normal_, and
    // if that is null too, the frame shown before is cleared below.
    if (!enabled_ && disabled_) pic = &disabled_;
    else if (enabled_ && selected_ && selectedPic_) pic = &selectedPic_;
    if (*pic) {
        if (!isFrameDisplayed(*pic)) setDisplayFrame(*pic);
    } else if (displayFrame()) {
        setDisplayFrame(nullptr);
    }
}

void MenuItem::cleanup() {
    // From here hasCallback is false, so MenuFocus no longer offers the item and a late activate
    // does nothing.
    callback_ = nullptr;
    Node::cleanup();
}

}  // namespace engine
