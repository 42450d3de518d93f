/*
 * Measures signed angles between vectors and compares vectors component by component.
 */
#include "core/Vector3Utils.h"

#include <cmath>

namespace arena {

using namespace engine;

float Vector3Utils::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    // The length of n scales only the first argument, so n should have unit length; v1 and v2 need
    // not.
    return std::atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * 57.29578f;
}

bool Vector3Utils::Approximately(Vector3 v1, Vector3 v2, float allowedDifference) {
    return std::fabs(v1.x - v2.x) <= allowedDifference &&
           std::fabs(v1.y - v2.y) <= allowedDifference &&
           std::fabs(v1.z - v2.z) <= allowedDifference;
}

}  // namespace arena
