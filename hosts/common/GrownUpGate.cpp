#include "hosts/common/GrownUpGate.h"

#include <algorithm>

namespace lagovine::hosts {
namespace {

// The design area's rectangle (points, from the top left) in a w x h window's pixels: edges
// rounded outwards, so nothing is smaller than its size in points.
Box toWindow(int x, int y, int width, int height, int w, int h) {
    const int left = x * w / 960, top = y * h / 640;
    const int right = ((x + width) * w + 959) / 960, bottom = ((y + height) * h + 639) / 640;
    return {left, top, right - left, bottom - top};
}

// In design points: the panel, the keypad on its right, the words down its left.
constexpr int kPanelX = 160, kPanelY = 150, kPanelW = 640, kPanelH = 340;
constexpr int kKeypadX = kPanelX + 350, kKeypadY = kPanelY + 40;
constexpr int kWordX = kPanelX + 40, kWordY = kPanelY + 150, kWordW = 220, kWordH = 46,
              kWordStep = 54;

} // namespace

void GrownUpGate::ask() {
    const Question before = question_;
    do {
        std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(digits.begin(), digits.end(), random_);
        std::copy_n(digits.begin(), kDigits, question_.begin());
    } while (question_ == before);
    answered_ = 0;
}

std::string GrownUpGate::inWords() const {
    static const char* const names[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    std::string out;
    for (int d : question_)
        out += (out.empty() ? "" : ", ") + std::string(names[d]);
    return out;
}

GrownUpGate::Answer GrownUpGate::tap(int digit) {
    if (answered_ >= kDigits || digit != question_[static_cast<size_t>(answered_)])
        return Answer::Wrong;
    return ++answered_ == kDigits ? Answer::Passed : Answer::Right;
}

Box GrownUpGate::panelBox(int w, int h) {
    return toWindow(kPanelX, kPanelY, kPanelW, kPanelH, w, h);
}

Box GrownUpGate::keyBox(int digit, int w, int h) {
    const int column = (digit - 1) % 3, row = (digit - 1) / 3;
    return toWindow(kKeypadX + column * (kKeySize + kKeyGap), kKeypadY + row * (kKeySize + kKeyGap),
                    kKeySize, kKeySize, w, h);
}

Box GrownUpGate::wordBox(int index, int w, int h) {
    return toWindow(kWordX, kWordY + index * kWordStep, kWordW, kWordH, w, h);
}

int GrownUpGate::keyAt(int x, int y, int w, int h) {
    for (int d = 1; d <= 9; ++d)
        if (keyBox(d, w, h).contains(x, y)) return d;
    return 0;
}

} // namespace lagovine::hosts
