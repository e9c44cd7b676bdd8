// Exact comparisons of what a draw asks for: a frame's draws against the last frame's.
#pragma once

#include "engine/core/Geometry.h"

namespace sol {

inline bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

inline bool sameRect(const Rect& a, const Rect& b) {
    return a.origin == b.origin && a.size == b.size;
}

} // namespace sol
