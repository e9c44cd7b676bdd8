// The grown-up gate in front of every link out of the game: three numbers written as words
// ("seven, two, five"), to be tapped in that order on a keypad of the digits 1 to 9. A grown-up
// who reads answers it at once; a young child cannot read the words, and a wrong tap closes the
// gate with nothing opened, so three keys tapped at random pass once in 729 tries. Every
// question is new. The places of its keys and words are worked out here, in window pixels.
#pragma once

#include <array>
#include <random>
#include <string>

namespace lagovine::hosts {

// A rectangle in window pixels, from its top left corner.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool contains(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

class GrownUpGate {
public:
    static constexpr int kDigits = 3;          // numbers asked for
    static constexpr int kKeySize = 80;        // a key, in design points
    static constexpr int kKeyGap = 10;         // between two keys, in design points
    using Question = std::array<int, kDigits>; // each 1 to 9, no two the same

    // seed: where the questions start; the desktop gives a random one, a test its own.
    explicit GrownUpGate(unsigned seed) : random_(seed) {}

    // A new question, never the one asked just before; nothing answered yet.
    void ask();
    [[nodiscard]] const Question& question() const { return question_; }
    [[nodiscard]] int answered() const { return answered_; }
    // The question as it is written for the grown-up: "seven, two, five".
    [[nodiscard]] std::string inWords() const;

    enum class Answer { Right, Passed, Wrong };
    // A tap on the key of `digit` (0: on no key). Right until the last number, which passes;
    // any other tap is wrong, and the gate is to close with nothing opened.
    Answer tap(int digit);

    // Where things are in a w x h window, which shows the 960 x 640 design area stretched.
    [[nodiscard]] static Box panelBox(int w, int h);
    [[nodiscard]] static Box keyBox(int digit, int w, int h);  // 1 2 3 / 4 5 6 / 7 8 9
    [[nodiscard]] static Box wordBox(int index, int w, int h); // the numbers, top to bottom
    // The digit whose key holds the point, 0 when no key does.
    [[nodiscard]] static int keyAt(int x, int y, int w, int h);

private:
    std::mt19937 random_;
    Question question_{};
    int answered_ = 0;
};

} // namespace lagovine::hosts
