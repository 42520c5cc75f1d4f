// CheckText.cpp -- numbers, points and node paths as the level checks' messages write them.
#include "levelcheck/CheckText.h"

#include <cstdio>

#include "engine/scene/Node.h"

namespace Tools::LevelCheck {

// Turns figures, points and nodes into short message text: Text writes a point by calling Number
// for x, y and z, while PathBelow climbs the parent links and puts each name in front.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // "%.2f" puts a point in the text, so stripping zeros stops there: "10.00" becomes "10." and
    // then "10", not "1".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string Text(const Engine::Vector3& v) {
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

std::string PathBelow(const Engine::Node& node, const Engine::Node& root) {
    std::string path;
    for (const Engine::Node* at = &node; at && at != &root; at = at->Parent())
        path = at->Name() + (path.empty() ? "" : "/" + path);
    return path.empty() ? "Level" : path;
}

}  // namespace Tools::LevelCheck
