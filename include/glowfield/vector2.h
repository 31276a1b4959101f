#pragma once

#include <cmath>

// A point or direction in the plane: two floats with value arithmetic.
//
// Component arithmetic is plain single precision. Length, angle and the
// products widen to double first: the square of a float is exact in double,
// so no finite vector overflows or underflows on the way to its length.
class CVector2 {
public:
    float x;
    float y;

    CVector2() = default; // components left undefined, like a plain float
    constexpr CVector2(float x_, float y_) : x(x_), y(y_) {}

    CVector2 operator+(const CVector2& o) const { return CVector2(x + o.x, y + o.y); }
    CVector2 operator-(const CVector2& o) const { return CVector2(x - o.x, y - o.y); }
    CVector2 operator-() const { return CVector2(-x, -y); }
    CVector2 operator*(float s) const { return CVector2(x * s, y * s); }
    CVector2 operator/(float s) const { return CVector2(x / s, y / s); }

    CVector2& operator+=(const CVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    CVector2& operator-=(const CVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    CVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    CVector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    double LengthSquared() const
    {
        const double dx = x;
        const double dy = y;
        return dx * dx + dy * dy;
    }
    float Length() const { return static_cast<float>(std::sqrt(LengthSquared())); }

    double Dot(const CVector2& o) const
    {
        return static_cast<double>(x) * o.x + static_cast<double>(y) * o.y;
    }
    // z of the 3-D cross product: positive when o lies counter-clockwise in
    // the sense Angle() grows, so (1, 0) x (0, 1) = +1.
    double Cross(const CVector2& o) const
    {
        return static_cast<double>(x) * o.y - static_cast<double>(y) * o.x;
    }

    // Radians from the positive x axis towards the positive y axis.
    float Angle() const;
    // Turns the vector to `angle` radians, keeping its length.
    void SetAngle(float angle);
    // Divides by the length; the zero vector becomes NaN, not zero.
    void Normalize();
};
