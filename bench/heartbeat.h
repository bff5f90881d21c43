#pragma once

// For benchmarks: how long the user-interface thread went without running its event loop.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest gap between ticks of a 1 ms timer on this (the user-interface) thread.
class Heartbeat {
public:
    Heartbeat() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
    }
    void start() {
        _longest = 0;
        _clock.start();
        _last = 0;
        _timer.start();
    }
    // The longest gap since the start or the last lap; the next lap starts now.
    double lap() {
        const qint64 now = _clock.nsecsElapsed();
        const double longest = double(std::max(_longest, now - _last)) / 1e6;
        _longest = 0;
        _last = now;
        return longest;
    }
    double stop() {
        _timer.stop();
        _longest = std::max(_longest, _clock.nsecsElapsed() - _last);
        return double(_longest) / 1e6;
    }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};
