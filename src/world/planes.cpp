/*
 * Holds the ten jets as optional slots and builds each on first access through operator[], passing
 * the shared random source to its constructor; Exists reports whether that has happened yet.
 */
#include "world/planes.h"

#include <stdexcept>

#include "core/numbers.h"

namespace vorlan {

Plane& PlaneArray::operator[](int index) {
    if (index < 0 || index >= kCount) throw std::out_of_range("jet index outside 0..9");
    auto& plane = planes_[static_cast<size_t>(index)];
    if (!plane) plane.emplace(random_);
    return *plane;
}

bool PlaneArray::Exists(int index) const {
    return index >= 0 && index < kCount && planes_[static_cast<size_t>(index)].has_value();
}

std::optional<int> PlaneIndex(double value) {
    const double index = Nearest(value);
    if (!(index >= 0 && index < PlaneArray::kCount)) return std::nullopt;
    return static_cast<int>(index);
}

}  // namespace vorlan
