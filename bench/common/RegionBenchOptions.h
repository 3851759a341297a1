// The options of the benchmarks over a synthetic region: --forms N (forms per institution, 40 when
// not given) and --keep FOLDER (databases and files are left there to look at, instead of in a
// temporary folder removed at the end).
#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

struct RegionBenchOptions
{
    int forms = 40;
    QString folder; // where the run writes; exists on return

    static RegionBenchOptions parse(const QStringList& args, const QTemporaryDir& temp)
    {
        RegionBenchOptions o;
        QString keep;
        for (int i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == QLatin1String("--forms"))
                o.forms = args[i + 1].toInt();
            else if (args[i] == QLatin1String("--keep"))
                keep = args[i + 1];
        }
        o.folder = keep.isEmpty() ? temp.path() : keep;
        QDir().mkpath(o.folder);
        return o;
    }
};

} // namespace bench
