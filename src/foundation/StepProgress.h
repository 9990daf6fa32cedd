#pragma once
// How long work over many items tells how far it has come: done of total steps. The answer
// false means the user stopped it, and the work ends at once; an empty one asks nothing.

#include <QElapsedTimer>

#include <cstdint>
#include <functional>

using TStepProgress = std::function<bool(int64_t done, int64_t total)>;

// Tells progress every so many steps, not at each, and at the last; false once stopped.
class TStepReporter {
public:
    TStepReporter(const TStepProgress& progress, int64_t total) : m_progress(progress), m_total(total) {}
    // Step done (0-based) finished; false when the work is to stop.
    bool Done(int64_t done)
    {
        const int64_t steps = done + 1;
        const bool tells = steps % kEvery == 0 || steps == m_total;
        return !m_progress || !tells || m_progress(steps, m_total);
    }

private:
    static constexpr int64_t kEvery = 256;
    const TStepProgress& m_progress;
    int64_t m_total;
};

// Lets a progress window change a few times a second however often the work reports: each
// change repaints the window, which can take longer than the step it tells of.
class TProgressPacer {
public:
    static constexpr qint64 IntervalMs = 100;
    // True for the first report, the last, and then once an interval.
    bool Due(bool last)
    {
        if (!last && m_shown.isValid() && m_shown.elapsed() < IntervalMs)
            return false;
        m_shown.start();
        return true;
    }

private:
    QElapsedTimer m_shown;
};
