/*
 * Builds one JSON text from the engine's shared services and the running scene. dumpState opens
 * the root object, writes the director's counters, then passes the same writer to one helper per
 * section, so the order of those calls is the order of the sections in the output. The nodes come
 * from a depth-first walk that numbers them from 0 and lets a child name its parent by number.
 * What a class adds to its record is found by dynamic_cast, to engine widgets or to the CDumpable
 * and CBattleReporter interfaces.
 */
#include "game/app/StateDump.h"

#include <type_traits>
#include <variant>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/actions/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/Audio.h"
#include "engine/services/Notifications.h"
#include "engine/services/Store.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "game/rules/CBattleReporter.h"
#include "game/rules/CDumpable.h"
#include "game/state/SceneNames.h"
#include "game/state/CGlobalData.h"

namespace skybolt {
namespace {

void writeStore(JsonWriter& out) {
    out.key("store").beginObject();
    for (const auto& [key, value] : engine::Store::shared().entries()) {
        out.key(key);
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Strings are split off at compile time because the string_view conversion would not
            // compile for the other alternatives; those go to the writer's overload for their own
            // type.
            if constexpr (std::is_same_v<T, std::string>) out.value(std::string_view(v));
            else out.value(v);
        }, value);
    }
    out.endObject();
}

void writeAudio(JsonWriter& out) {
    const engine::Audio& audio = engine::Audio::shared();
    out.key("audio").beginObject();
    out.field("music", std::string_view(audio.currentMusic()));
    out.field("playing", audio.isMusicPlaying());
    out.field("paused", audio.isMusicPaused());
    out.field("musicVolume", audio.musicVolume());
    out.field("effectVolume", audio.effectVolume());
    out.key("effects").beginObject();
    for (const auto& [path, count] : audio.effectCounts()) out.field(path, count);
    out.endObject();
    out.key("preloaded").beginArray();
    for (const std::string& path : audio.preloaded()) out.value(std::string_view(path));
    out.endArray();
    out.endObject();
}

void writeNotifications(JsonWriter& out) {
    out.key("notifications").beginObject();
    for (const auto& [name, count] : engine::Notifications::shared().postCounts()) out.field(name, count);
    out.endObject();
}

// Searches the scene's direct children only and stops at the first one that reports a battle.
// Without a scene or a reporter the "battle" key is left out altogether rather than written as
// null, so a reader has to test for its presence.
void writeBattle(JsonWriter& out, const engine::ScenePtr& scene) {
    if (!scene) return;
    const CBattleReporter* reporter = nullptr;
    for (const engine::NodePtr& child : scene->children()) {
        // The assignment is meant: the cast's result stays in `reporter`, which is null again
        // after a search without a match.
        if ((reporter = dynamic_cast<const CBattleReporter*>(child.get()))) break;
    }
    if (!reporter) return;
    out.key("battle").beginObject();
    reporter->dumpBattle(out);
    out.endObject();
}

void pair(JsonWriter& out, const char* name, float a, float b) {
    out.key(name).beginArray().value(a).value(b).endArray();
}

// Writes one record, closes it, then recurses, so the array stays flat and only "parent" shows the
// tree. `nextId` is shared by the whole walk, which makes an id equal to the record's index in the
// array: a root with children A and B, where A has a child C, gives root 0, A 1, C 2, B 3, with
// parent 1 for C and 0 for B.
void writeNode(JsonWriter& out, const engine::Node& node, int parent, bool parentVisible, int& nextId) {
    const int id = nextId++;
    // Effective visibility: a node whose own flag is set is still written as not visible when an
    // ancestor is hidden.
    const bool visible = parentVisible && node.isVisible();
    out.beginObject();
    out.field("id", id);
    out.key("parent");
    if (parent < 0) out.null();
    else out.value(parent);
    out.field("class", node.className());
    out.field("tag", node.tag());
    out.field("z", node.zOrder());
    pair(out, "pos", node.position().x, node.position().y);
    const engine::Rect box = node.worldBoundingBox();
    out.key("box").beginArray().value(box.origin.x).value(box.origin.y).value(box.size.width).value(box.size.height).endArray();
    out.field("visible", visible);
    out.field("opacity", int(node.opacity()));
    const engine::Color3B c = node.color();
    out.key("color").beginArray().value(int(c.r)).value(int(c.g)).value(int(c.b)).endArray();
    out.field("rotation", node.rotation());
    pair(out, "scale", node.scaleX(), node.scaleY());

    // The casts from here on are separate tests, not an else chain, so a node that matches several
    // types gets the fields of each.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node); sprite && !sprite->frameName().empty()) {
        out.field("frame", std::string_view(sprite->frameName()));
    }
    if (auto* label = dynamic_cast<const engine::LabelAtlas*>(&node)) out.field("text", std::string_view(label->string()));
    if (auto* menu = dynamic_cast<const engine::Menu*>(&node)) out.field("enabled", menu->isEnabled());
    if (auto* item = dynamic_cast<const engine::MenuItem*>(&node)) out.field("enabled", item->isEnabled());
    if (auto* toggle = dynamic_cast<const engine::MenuItemToggle*>(&node)) out.field("selected", toggle->selectedIndex());
    if (auto* slider = dynamic_cast<const engine::Slider*>(&node)) {
        out.field("enabled", slider->isEnabled());
        out.field("value", slider->value());
    }
    if (auto* bar = dynamic_cast<const engine::ProgressBar*>(&node)) out.field("percent", bar->percentage());
    if (auto* dumpable = dynamic_cast<const CDumpable*>(&node)) {
        // The nested object keeps the keys a class picks for itself from clashing with the common
        // ones above.
        out.key("state").beginObject();
        dumpable->dumpState(out);
        out.endObject();
    }
    out.endObject();

    for (const engine::NodePtr& child : node.children()) writeNode(out, *child, id, visible, nextId);
}

}  // namespace

void writeNodes(JsonWriter& out, const engine::NodePtr& root) {
    out.beginArray();
    int nextId = 0;
    // The root starts with parent -1, written as null, and with no hidden ancestor. A null root
    // leaves an empty array.
    if (root) writeNode(out, *root, -1, true, nextId);
    out.endArray();
}

std::string dumpState(bool includeGlobal) {
    engine::Director& director = engine::Director::shared();
    const engine::ScenePtr& scene = director.runningScene();
    std::string text;
    JsonWriter out(text);
    out.beginObject();
    out.field("frame", int64_t(director.frameCount()));
    out.field("time", director.totalTime());
    out.field("scene", std::string_view(sceneName(scene.get())));
    out.field("paused", director.isPaused());
    out.field("running", director.isRunning());
    out.field("animating", director.isAnimating());
    out.key("global");
    // The key is written either way; with the flag off its value is null and the singleton is not
    // touched, so the dump does not create it.
    if (includeGlobal) {
        std::string global;
        CGlobalData::getSingleton()->writeJson(global);
        out.raw(global);
    } else {
        out.null();
    }
    // What a long run must not accumulate (the soak run samples these).
    out.key("engine").beginObject();
    out.field("liveNodes", int64_t(engine::Node::liveCount()));
    out.field("scheduled", int64_t(director.scheduler().size()));
    out.field("actions", int64_t(director.actionManager().size()));
    out.endObject();
    writeStore(out);
    writeAudio(out);
    writeNotifications(out);
    writeBattle(out, scene);
    // writeNodes writes a bare array so that it can also be used on its own; the key has to come
    // from here.
    out.key("nodes");
    writeNodes(out, scene);
    out.endObject();
    return text;
}

}  // namespace skybolt
