#pragma once

// Qt reports a screen reader as listening (QAccessible::isActive()) only when its
// platform's bridge has found one; the tests' offscreen platform has none. This
// says so in its place, as the AT-SPI bridge does when a reader starts or stops:
// change events then reach the installed update handler, as they would the bus.
namespace ScreenReaderListening {

void set(bool listening);

// Listening for the scope's lifetime.
class Scope {
public:
    Scope() { set(true); }
    ~Scope() { set(false); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace ScreenReaderListening
