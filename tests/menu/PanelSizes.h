// Shapes a player holds the menu's panels in, and the check that every control under an object
// is big enough to tap and every text big enough to read there (in CSS pixels: the headless
// screen has one pixel per CSS pixel).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"

namespace paneltest {

struct Shape {
    int w, h;
};
inline constexpr Shape kShapes[] = {{390, 844}, {360, 740}, {844, 390}};

inline std::string Name(Shape s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// 44 x 44 upright, 32 x 32 held sideways; text of 11 or more. Returns how many controls it saw.
inline int ExpectTappableAndReadable(eng::Engine& e, const eng::GameObject& root,
                                     const std::string& where) {
    const eng::Screen& screen = e.screen();
    const float least = screen.width > screen.height ? 32 : 44;
    const eng::Rect safe = screen.safeArea();
    int controls = 0;
    std::vector<const eng::GameObject*> stack{&root};
    while (!stack.empty()) {
        const eng::GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (const eng::GameObject* c : o->children())
            stack.push_back(c);
        if (!o->getComponent<eng::UiRect>()) continue;
        const eng::Rect r = eng::ResolveUiRect(*o, screen);
        if (o->getComponent<eng::UiButton>()) {
            ++controls;
            EXPECT_GE(r.w, least) << where << " " << o->name();
            EXPECT_GE(r.h, least) << where << " " << o->name();
            EXPECT_TRUE(r.x >= safe.x && r.y >= safe.y && r.x + r.w <= safe.x + safe.w + 0.5f &&
                        r.y + r.h <= safe.y + safe.h + 0.5f)
                << where << " " << o->name() << " lies on the screen";
        }
        if (auto* t = o->getComponent<eng::UiText>(); t && !t->text.empty()) {
            EXPECT_GE(t->fontSize * eng::UiScale(screen), 11) << where << " " << t->text;
        }
    }
    return controls;
}

}  // namespace paneltest
