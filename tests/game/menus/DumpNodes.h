#pragma once
// Reads the nodes of an automation dump the way a script would: each node's
// class, tag, picture, on-screen box, visibility and enabled state. The dump
// writes every node as one object starting with "id", so the array is cut there.

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

struct DumpNode {
    std::string cls;
    int tag = -1;
    std::string frame;
    engine::Rect box;
    bool visible = false;
    bool enabled = true;
    std::string state;  // the node's own "state" object, as text

    engine::Vec2 centre() const { return {box.midX(), box.midY()}; }
    // What a player can tap: drawn and accepting taps.
    bool tappable() const { return visible && enabled; }
};

inline std::vector<DumpNode> dumpNodes(const std::string& dump) {
    std::vector<DumpNode> nodes;
    const std::size_t start = dump.find("\"nodes\":[");
    if (start == std::string::npos) return nodes;
    static const std::regex cls(R"re("class":"([^"]*)")re"), tag(R"re("tag":(-?\d+))re"),
        frame(R"re("frame":"([^"]*)")re"), box(R"re("box":\[([-\d.e+]+),([-\d.e+]+),([-\d.e+]+),([-\d.e+]+)\])re"),
        visible(R"re("visible":(true|false))re"), enabled(R"re("enabled":(true|false))re");
    std::size_t at = dump.find("{\"id\":", start);
    while (at != std::string::npos) {
        const std::size_t next = dump.find("{\"id\":", at + 1);
        const std::string text = dump.substr(at, next == std::string::npos ? std::string::npos : next - at);
        DumpNode n;
        std::smatch m;
        if (std::regex_search(text, m, cls)) n.cls = m[1];
        if (std::regex_search(text, m, tag)) n.tag = std::stoi(m[1]);
        if (std::regex_search(text, m, frame)) n.frame = m[1];
        if (std::regex_search(text, m, box))
            n.box = {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
        if (std::regex_search(text, m, visible)) n.visible = m[1] == "true";
        if (std::regex_search(text, m, enabled)) n.enabled = m[1] == "true";
        if (const std::size_t s = text.find("\"state\":{"); s != std::string::npos) {
            const std::size_t open = s + 8;
            int depth = 0;
            std::size_t end = open;
            for (; end < text.size(); ++end) {
                if (text[end] == '{') ++depth;
                else if (text[end] == '}' && --depth == 0) break;
            }
            n.state = text.substr(open, end - open + 1);
        }
        nodes.push_back(std::move(n));
        at = next;
    }
    return nodes;
}
