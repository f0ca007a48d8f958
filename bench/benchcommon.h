#pragma once
// What the benchmark programs share: medians, ratios taken in pairs within
// one run, and the load of the machine the figures were taken at.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

template <class T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

// A ratio of two timings made side by side in each run: the median of the
// runs' own ratios (a best of one over a best of the other may pair a
// quiet moment with a busy one), and their range.
class PairedRatio {
public:
    void add(double measured, double bare)
    {
        if (bare > 0)
            ratios_.push_back(measured / bare);
    }
    double median() const { return bench::median(ratios_); }
    double least() const { return ratios_.empty() ? 0 : *std::min_element(ratios_.begin(), ratios_.end()); }
    double most() const { return ratios_.empty() ? 0 : *std::max_element(ratios_.begin(), ratios_.end()); }

private:
    std::vector<double> ratios_;
};

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
inline QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() < 3 ? QStringLiteral("unknown")
                            : QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]);
}

inline void printLoad(const char* when)
{
    std::printf("machine load (1, 5, 15 min) %s: %s\n", when, qPrintable(machineLoad()));
}

} // namespace bench
