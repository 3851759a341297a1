// ZIP archives of exchange files: pack files into an archive without folders, list the entries,
// unpack named entries or all of them into a folder. Every failure throws dbase::Error naming the
// archive; an archive that cannot be read is reported as damaged.
//
// Unpacking is bounded: an entry whose declared or actual size exceeds the limit is refused before
// anything is written (by default 100 times the archive, at least 64 MB and at most 2 GB), and
// entries are streamed to disk rather than held in memory.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {

// How names that are not plain ASCII are stored in a new archive.
enum class ZipNameEncoding {
    Utf8,  // UTF-8 with the archive's "UTF-8 name" flag
    Oem866 // code page 866 bytes, as DOS and Windows archivers of the region write them
};

struct ZipEntry
{
    QString name;       // decoded: UTF-8 when flagged, otherwise UTF-8 if valid, else code page 866
    QByteArray rawName; // the bytes stored in the archive
    qint64 size = 0;    // uncompressed
    bool isFolder = false;
};

struct ZipSource
{
    QString filePath;  // the file on disk
    QString entryName; // the name inside the archive; the file's own name when empty
};

class ZipArchive
{
public:
    // Creates the archive anew (replacing a file of the same name) holding the given files, each
    // under a name without folders. Nothing is left behind when packing fails.
    static void pack(const QString& archivePath, const QList<ZipSource>& files,
                     ZipNameEncoding encoding = ZipNameEncoding::Utf8);

    static QList<ZipEntry> entries(const QString& archivePath);

    // The largest entry unpacking accepts from an archive of archiveSize bytes when no limit is
    // given: 100 times the archive, at least 64 MB, at most 2 GB.
    static qint64 defaultEntryLimit(qint64 archiveSize);

    // Unpacks the named entries (found without regard to case) into folder, each written under the
    // name asked for, replacing existing files. A name missing from the archive, a damaged entry or
    // an entry larger than entryLimit bytes (0: defaultEntryLimit) throws, and then nothing is
    // written. Returns the paths written.
    static QStringList unpack(const QString& archivePath, const QStringList& names, const QString& folder,
                              qint64 entryLimit = 0);

    // Unpacks every file entry into folder under its own name; folder parts of entry names are
    // dropped, so nothing is written outside folder. Bounded and all or nothing as unpack. Returns
    // the paths written.
    static QStringList unpackAll(const QString& archivePath, const QString& folder, qint64 entryLimit = 0);
};

} // namespace dbase
