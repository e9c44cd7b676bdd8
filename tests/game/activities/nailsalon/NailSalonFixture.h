// The whole game with the nail salon running first, and helpers that play the activity up to
// a step through touches.
#pragma once

#include "tests/support/GameFixture.h"

#include <string>

namespace lagovine {
class GamePlaySceneNailSalon;
}

namespace lagovine::test {

class NailSalonFixture : public GameTest {
protected:
    void SetUp() override;

    [[nodiscard]] GamePlaySceneNailSalon* layer() const;
    [[nodiscard]] const sol::Timeline* timelineOf(const std::string& path, size_t i = 0) const;
    [[nodiscard]] std::string animationOf(const std::string& path, size_t i = 0) const;
    [[nodiscard]] std::string pictureOf(const std::string& path) const;
    [[nodiscard]] int opacityOf(const std::string& path) const;
    [[nodiscard]] int clicks() const;

    // n strokes with the finger already down, alternately 8 points right and left of p.
    void strokes(sol::Vec2 p, int n);
    // Down on colour c (0-4), which puts the brush under the finger; the finger stays down.
    void takeColour(int c);
    // Strokes over zoom nail i until it is finished (the finger already holds the brush).
    void paintNail(int i);

public:
    // The activity played through touches up to the named moment (public so that tables of
    // cases can name them).
    void untilShapesLive();   // category button 0 pulses
    void untilShapesOpen();   // the shape panel is usable
    void untilPolishLive();   // a shape landed, done pressed, button 1 pulses
    void untilPolishOpen();   // the colours are in, the brush can be taken
    void untilStickersLive(); // all five nails painted, button 2 pulses
    void untilStickersOpen();
    void untilStylesLive();
    void untilStylesOpen();

    static constexpr const char* kClick = "sounds/selection.mp3";
};

using NailSalonRules = NailSalonFixture;

// Nail i (0-9) of the girl's picture layer ("shape", "NailPolish", "sticker", "style").
inline std::string nail(const char* layer, int i) {
    return std::string("NailSalon/") + layer + std::to_string(i);
}

} // namespace lagovine::test
