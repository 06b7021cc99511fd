#pragma once

#include <QString>

// Watches the making of the Qt application of the windows. Without a display Qt says so in several lines
// and aborts the process; while a watch lives, that ends the process instead with one line on standard
// error and status 1. Everything Qt says meanwhile is held back and, when the application was made, handed
// on once the watch ends.
class DisplayWatch {
public:
    explicit DisplayWatch(QString noDisplayMessage);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
};
