// What the test page tells a browser test about the board in play and the decorations, in page
// CSS pixels: each tile's tap target (its four top corners and how wide and high a tap hits it),
// the margin ring, the free part of the screen the board must keep to, and the pictures of the
// decorations and hint markers.
#pragma once

#include <string>

#include "platform/Engine.h"
#include "tests/browser/page/TestQuery.h"

namespace testpage {

// {"tiles":[{"name":"MJ:..","tapW":..,"tapH":..,"corners":[[x,y],..4]}],
//  "margin":[[x,y],..], "area":[left,top,right,bottom] (or null outside the play scene),
//  "pictures":[{"name":"DecorRing","box":[left,top,right,bottom],"turn":degrees}],
//  "safe":[l,t,r,b]}
std::string BoardJson(eng::Engine& engine, const PageTransform& page);

}  // namespace testpage
