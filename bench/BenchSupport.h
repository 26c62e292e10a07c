#pragma once
// Small pieces every benchmark program uses.

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace bench_support {

// One temporary folder for the files a benchmark program writes, removed when it ends.
inline QString benchDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench_support
