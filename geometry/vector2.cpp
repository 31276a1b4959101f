#include <glowfield/vector2.h>

float CVector2::Angle() const
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void CVector2::SetAngle(float angle)
{
    // Take the length before either component changes.
    const double length = Length();
    const double a = angle;
    x = static_cast<float>(std::cos(a) * length);
    y = static_cast<float>(std::sin(a) * length);
}

void CVector2::Normalize()
{
    const float length = Length();
    x /= length;
    y /= length;
}
