// What the test page tells a browser test about the screen, as JSON: where the tiles are and what
// they show, the texts of the labels and the buttons with their bound operations. Positions are
// CSS pixels of the page, so a test can tap them through the browser's real touch path.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace testpage {

// From drawing-buffer pixels to page CSS pixels.
struct PageTransform {
    float left = 0, top = 0;  // page position of the canvas' top-left corner
    float cssPerPixel = 1;
};

// [{"name":"M...","face":"Sprite/Fruit/fruit_03","x":..,"y":..,"pickable":true}, ...]: every
// active tap target named "Card" of a tile in front of the camera. `pickable` says whether the
// picking ray through that point hits that very target (nothing stands in front of it).
std::string TilesJson(const eng::Engine& engine, const PageTransform& page);

// {"MenuPanel/Canvas/TextTime":"00:12", ...}: every active text label by its path.
std::string LabelsJson(const eng::Engine& engine);

// [{"path":"...","operation":"OnButtonPlay","argument":0,"x":..,"y":..,"w":..,"h":..}, ...]:
// every active button, its rectangle in page CSS pixels.
std::string ButtonsJson(const eng::Engine& engine, const PageTransform& page);

// {"safe":[l,t,r,b],"banner":h,"texts":[{"path","text","x","y","w","h","px"}],
//  "images":[{"path","x","y","w","h","pictureW","pictureH","keepsShape"}]}: the safe area, the
// height of the ad banner's strip at its foot, every text label shown with its font size, and
// every picture of the interface with the size of its picture (`keepsShape`: drawn as large as
// its shape allows within its rectangle), all in page CSS pixels.
std::string LayoutJson(const eng::Engine& engine, const PageTransform& page);

// {"scene":"Menu","frame":123,"time":4.5,"started":true}: `started` is false between a scene's
// building and the frame that runs its behaviours' first steps (the scene is not drawn then).
std::string StateJson(const eng::Engine& engine);

// A JSON string of `s`, and a number with two decimals, as the queries above write them.
std::string JsonString(const std::string& s);
std::string JsonNumber(double v);

}  // namespace testpage
