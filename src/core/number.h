#pragma once

#include <QMetaType>
#include <QtGlobal>
#include <cmath>
#include <limits>

// A JSON number as the backend sent it. Integers and reals print differently
// (12 vs 12.0), so records keep which kind they were given.
class Number {
public:
    constexpr Number() = default;
    static constexpr Number integer(qint64 v) { Number n; n.m_integer = true; n.m_int = v; n.m_real = double(v); return n; }
    static constexpr Number real(double v) { Number n; n.m_integer = false; n.m_real = v; n.m_int = 0; return n; }

    constexpr bool isInteger() const { return m_integer; }
    constexpr bool isReal() const { return !m_integer; }
    // A real outside the integer range (or NaN) saturates instead of being undefined.
    qint64 toInteger() const
    {
        if (m_integer)
            return m_int;
        if (!(m_real == m_real))
            return 0;
        if (m_real >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (m_real <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return qint64(m_real);
    }
    constexpr double toDouble() const { return m_integer ? double(m_int) : m_real; }
    bool isZero() const { return toDouble() == 0.0; }

    // Same kind and same value.
    constexpr bool operator==(const Number &o) const
    {
        return m_integer == o.m_integer && (m_integer ? m_int == o.m_int : m_real == o.m_real);
    }

private:
    bool m_integer = true;
    qint64 m_int = 0;
    double m_real = 0.0;
};

Q_DECLARE_METATYPE(Number)
