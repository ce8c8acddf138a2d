// Serves events without pausing until a condition holds or time runs out.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

template <typename Condition>
bool serve_events_until(Condition done, int timeout_ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}
