// Fuzz harness of the ZIP layer: an archive is listed and unpacked into a scratch folder; damaged
// archives must be refused with dbase::Error and nothing may be written outside the folder.
#include "FuzzSupport.h"

#include "dbase/Error.h"
#include "dbase/ZipArchive.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString archive = fuzz::writeInput(data, size, QStringLiteral("input.zip"));
    const QString target = QDir(fuzz::scratchFolder()).filePath(QStringLiteral("out"));
    QDir(target).removeRecursively();
    try {
        (void)dbase::ZipArchive::entries(archive);
        const QStringList written = dbase::ZipArchive::unpackAll(archive, target);
        for (const QString& path : written) {
            // Every file lands directly in the target folder.
            if (QFileInfo(path).absolutePath() != QFileInfo(target).absoluteFilePath())
                std::abort();
        }
        (void)dbase::ZipArchive::unpack(archive, {QStringLiteral("data.dbf"), QStringLiteral("reglpu.dbf")},
                                        target);
    } catch (const dbase::Error&) {
    }
    return 0;
}
