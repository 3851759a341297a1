#include "dbase/ZipArchive.h"

#include "common/TextCodec.h"
#include "dbase/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dbase {
namespace {

QString libzipMessage(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString libzipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = libzipMessage(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void damaged(const QString& archivePath, const QString& detail)
{
    throw Error(QStringLiteral("Архив \"%1\" повреждён или не является ZIP-архивом (%2)")
                    .arg(displayPath(archivePath), detail));
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// An archive open for reading, closed (without writing) when it goes out of scope.
class Reader
{
public:
    explicit Reader(const QString& path) : m_path(path)
    {
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("Архив \"%1\" не найден").arg(displayPath(path)));
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (m_zip == nullptr)
            damaged(path, libzipMessage(code));
    }
    ~Reader() { zip_discard(m_zip); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    QList<ZipEntry> entries() const
    {
        QList<ZipEntry> result;
        const zip_int64_t count = zip_get_num_entries(m_zip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0)
                damaged(m_path, libzipMessage(zip_get_error(m_zip)));
            ZipEntry e;
            e.rawName = QByteArray(st.name);
            e.name = decodeName(zip_uint64_t(i), e.rawName);
            e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
            e.isFolder = e.rawName.endsWith('/');
            result.append(e);
        }
        return result;
    }

    // Streams one entry into out (a file not yet committed); refuses an entry that declares or
    // turns out to hold more than limit bytes.
    void copyTo(zip_uint64_t index, const ZipEntry& entry, QSaveFile& out, qint64 limit) const
    {
        if (entry.size > limit)
            throw Error(tooLarge(entry, limit));
        zip_file_t* file = zip_fopen_index(m_zip, index, 0);
        if (file == nullptr)
            damaged(m_path, libzipMessage(zip_get_error(m_zip)));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> guard(file, zip_fclose);
        std::vector<char> buffer(1 << 16);
        qint64 total = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
            if (got < 0)
                damaged(m_path, libzipMessage(zip_file_get_error(file)));
            if (got == 0)
                break; // libzip has checked the CRC on reaching the end
            total += got;
            if (total > limit)
                throw Error(tooLarge(entry, limit));
            if (out.write(buffer.data(), got) != got)
                throw Error(QStringLiteral("Не удалось записать файл \"%1\" из архива \"%2\": %3")
                                .arg(displayPath(out.fileName()), displayPath(m_path), out.errorString()));
        }
        if (total != entry.size)
            damaged(m_path, QStringLiteral("%1: неверная длина").arg(entry.name));
    }

private:
    QString decodeName(zip_uint64_t index, const QByteArray& raw) const
    {
        if (isAscii(raw))
            return QString::fromLatin1(raw);
        // A name flagged as UTF-8 comes back unchanged in strict mode; an unflagged one is converted.
        const char* strict = zip_get_name(m_zip, index, ZIP_FL_ENC_STRICT);
        if (strict != nullptr && raw == QByteArray(strict))
            return QString::fromUtf8(raw);
        // Unflagged: code page 866 as DOS and Windows archivers write it, unless the bytes are valid
        // UTF-8 of Latin and Cyrillic letters only (cp866 text rarely is).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString asUtf8 = utf8.decode(raw);
        bool plausible = !utf8.hasError();
        for (qsizetype i = 0; i < asUtf8.size() && plausible; ++i) {
            const char16_t c = asUtf8[i].unicode();
            plausible = c < 0x80 || (c >= 0x400 && c <= 0x4FF) || c == u'№';
        }
        return plausible ? asUtf8 : codec::fromCp866(raw);
    }

    QString tooLarge(const ZipEntry& entry, qint64 limit) const
    {
        return QStringLiteral("Файл %1 в архиве \"%2\" больше допустимого размера (%3 МБ) и не распакован")
            .arg(entry.name, displayPath(m_path))
            .arg(limit / (1024 * 1024));
    }

    QString m_path;
    zip_t* m_zip = nullptr;
};

// The entries of one unpacking, each streamed into its own file under folder; committed (renamed
// into place) only when every entry has been read whole.
class Unpacking
{
public:
    Unpacking(const Reader& reader, const QString& archivePath, qint64 entryLimit)
        : m_reader(reader), m_archivePath(archivePath),
          m_limit(entryLimit > 0 ? entryLimit : ZipArchive::defaultEntryLimit(QFileInfo(archivePath).size()))
    {
    }

    void add(zip_uint64_t index, const ZipEntry& entry, const QString& target)
    {
        auto out = std::make_unique<QSaveFile>(target);
        if (!out->open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Не удалось записать файл \"%1\" из архива \"%2\": %3")
                            .arg(displayPath(target), displayPath(m_archivePath), out->errorString()));
        m_reader.copyTo(index, entry, *out, m_limit);
        m_files.push_back(std::move(out));
        m_targets.append(target);
    }

    QStringList commit()
    {
        for (const auto& out : m_files) {
            if (!out->commit())
                throw Error(
                    QStringLiteral("Не удалось записать файл \"%1\" из архива \"%2\": %3")
                        .arg(displayPath(out->fileName()), displayPath(m_archivePath), out->errorString()));
        }
        return m_targets;
    }

private:
    const Reader& m_reader;
    QString m_archivePath;
    qint64 m_limit;
    std::vector<std::unique_ptr<QSaveFile>> m_files;
    QStringList m_targets;
};

void ensureFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку \"%1\"").arg(displayPath(folder)));
}

} // namespace

void ZipArchive::pack(const QString& archivePath, const QList<ZipSource>& files, ZipNameEncoding encoding)
{
    // The archive is built in memory and renamed into place by libzip at zip_close; every buffer
    // handed to libzip must live until then.
    if (files.isEmpty())
        throw Error(QStringLiteral("Нет файлов для архива \"%1\"").arg(displayPath(archivePath)));
    std::vector<QByteArray> contents;
    std::vector<QByteArray> names;
    QStringList packed;
    contents.reserve(size_t(files.size()));
    names.reserve(size_t(files.size()));
    for (const ZipSource& source : files) {
        QFile in(source.filePath);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Не удалось открыть файл \"%1\": %2")
                            .arg(displayPath(source.filePath), in.errorString()));
        contents.push_back(in.readAll());
        if (in.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Ошибка чтения файла \"%1\": %2")
                            .arg(displayPath(source.filePath), in.errorString()));
        const QString name =
            source.entryName.isEmpty() ? QFileInfo(source.filePath).fileName() : source.entryName;
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
            throw Error(QStringLiteral("Недопустимое имя \"%1\" для файла в архиве \"%2\"")
                            .arg(name, displayPath(archivePath)));
        for (const QString& earlier : packed) {
            if (earlier.compare(name, Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("Имя \"%1\" повторяется в архиве \"%2\"")
                                .arg(name, displayPath(archivePath)));
        }
        packed.append(name);
        names.push_back(encoding == ZipNameEncoding::Oem866 ? codec::toCp866(name) : name.toUtf8());
    }

    QFile::remove(archivePath);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr)
        throw Error(QStringLiteral("Ошибка создания архива \"%1\": %2")
                        .arg(displayPath(archivePath), libzipMessage(code)));
    auto fail = [&]() {
        const QString message = QStringLiteral("Ошибка создания архива \"%1\": %2")
                                    .arg(displayPath(archivePath), libzipMessage(zip_get_error(zip)));
        zip_discard(zip);
        throw Error(message);
    };
    for (size_t i = 0; i < contents.size(); ++i) {
        zip_source_t* src =
            zip_source_buffer(zip, contents[i].constData(), zip_uint64_t(contents[i].size()), 0);
        if (src == nullptr)
            fail();
        const zip_flags_t nameFlags = isAscii(names[i])                     ? ZIP_FL_ENC_GUESS
                                      : encoding == ZipNameEncoding::Oem866 ? ZIP_FL_ENC_CP437
                                                                            : ZIP_FL_ENC_UTF_8;
        const zip_int64_t index = zip_file_add(zip, names[i].constData(), src, ZIP_FL_OVERWRITE | nameFlags);
        if (index < 0) {
            zip_source_free(src);
            fail();
        }
        // The library's default is the strongest deflate level: seven times slower on a district's
        // figures for an archive only 6 % smaller.
        if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
            fail();
        // Unpacked by other archivers as a plain file rw-r--r--; the library's default, 0666,
        // gives files everyone may change.
        constexpr zip_uint32_t regularFile0644 = 0100644;
        if (zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             regularFile0644 << 16) != 0)
            fail();
    }
    if (zip_close(zip) != 0)
        fail();
}

QList<ZipEntry> ZipArchive::entries(const QString& archivePath)
{
    return Reader(archivePath).entries();
}

qint64 ZipArchive::defaultEntryLimit(qint64 archiveSize)
{
    constexpr qint64 floor = qint64(64) * 1024 * 1024;
    constexpr qint64 ceiling = qint64(2) * 1024 * 1024 * 1024;
    return std::clamp(archiveSize * 100, floor, ceiling);
}

QStringList ZipArchive::unpack(const QString& archivePath, const QStringList& names, const QString& folder,
                               qint64 entryLimit)
{
    Reader reader(archivePath);
    const QList<ZipEntry> all = reader.entries();
    std::vector<qsizetype> found;
    for (const QString& name : names) {
        // The entry of that name; or one stored inside a folder, as some archivers do. A name
        // with ".." parts or from the root is never taken, and two candidates make the archive
        // ambiguous.
        QList<qsizetype> exact, inFolder;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].isFolder)
                continue;
            QString entryName = all[i].name;
            entryName.replace(u'\\', u'/');
            if (entryName.compare(name, Qt::CaseInsensitive) == 0)
                exact << i;
            else if (entryName.section(u'/', -1).compare(name, Qt::CaseInsensitive) == 0 &&
                     !entryName.startsWith(u'/') && !entryName.split(u'/').contains(QStringLiteral("..")))
                inFolder << i;
        }
        const QList<qsizetype>& candidates = exact.isEmpty() ? inFolder : exact;
        if (candidates.isEmpty())
            throw Error(QStringLiteral("В архиве \"%1\" нет файла %2").arg(displayPath(archivePath), name));
        if (candidates.size() > 1)
            throw Error(QStringLiteral("В архиве \"%1\" файл %2 встречается %3 раза")
                            .arg(displayPath(archivePath), name)
                            .arg(candidates.size()));
        found.push_back(candidates.first());
    }
    // Every entry is read whole before any file is committed, so that a damaged or oversized entry
    // leaves the folder untouched.
    ensureFolder(folder);
    Unpacking unpacking(reader, archivePath, entryLimit);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype index = found[size_t(i)];
        unpacking.add(zip_uint64_t(index), all[index], QDir(folder).filePath(QFileInfo(names[i]).fileName()));
    }
    return unpacking.commit();
}

QStringList ZipArchive::unpackAll(const QString& archivePath, const QString& folder, qint64 entryLimit)
{
    Reader reader(archivePath);
    const QList<ZipEntry> all = reader.entries();
    ensureFolder(folder);
    Unpacking unpacking(reader, archivePath, entryLimit);
    QStringList taken;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].isFolder)
            continue;
        // Only the last part of the name: "../x" or "/etc/x" must not leave the folder.
        QString name = all[i].name;
        name.replace(u'\\', u'/');
        name = name.section(u'/', -1);
        if (name.isEmpty() || name == u"." || name == u"..")
            continue;
        // Two entries of one name: the first is kept, as unpack() takes the first.
        if (taken.contains(name, Qt::CaseInsensitive))
            continue;
        taken.append(name);
        unpacking.add(zip_uint64_t(i), all[i], QDir(folder).filePath(name));
    }
    return unpacking.commit();
}

} // namespace dbase
