#include "dbase/ZipArchive.h"

#include "common/TextCodec.h"
#include "dbase/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <zip.h>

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

    QByteArray read(zip_uint64_t index, const ZipEntry& entry) const
    {
        zip_file_t* file = zip_fopen_index(m_zip, index, 0);
        if (file == nullptr)
            damaged(m_path, libzipMessage(zip_get_error(m_zip)));
        QByteArray data;
        data.resize(entry.size);
        const zip_int64_t got = entry.size > 0 ? zip_fread(file, data.data(), zip_uint64_t(entry.size)) : 0;
        // Read once more past the end: libzip checks the CRC when it reaches the end of the data.
        char extra = 0;
        const zip_int64_t more = got == entry.size ? zip_fread(file, &extra, 1) : -1;
        const QString detail = got < 0 || more < 0 ? libzipMessage(zip_file_get_error(file)) : QString();
        zip_fclose(file);
        if (got != entry.size || more != 0)
            damaged(m_path, detail.isEmpty() ? QStringLiteral("%1: неверная длина").arg(entry.name) : detail);
        return data;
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

    QString m_path;
    zip_t* m_zip = nullptr;
};

void writeFile(const QString& archivePath, const QString& target, const QByteArray& data)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw Error(QStringLiteral("Не удалось записать файл \"%1\" из архива \"%2\": %3")
                        .arg(displayPath(target), displayPath(archivePath), out.errorString()));
}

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
    }
    if (zip_close(zip) != 0)
        fail();
}

QList<ZipEntry> ZipArchive::entries(const QString& archivePath)
{
    return Reader(archivePath).entries();
}

QStringList ZipArchive::unpack(const QString& archivePath, const QStringList& names, const QString& folder)
{
    Reader reader(archivePath);
    const QList<ZipEntry> all = reader.entries();
    std::vector<qsizetype> found;
    for (const QString& name : names) {
        qsizetype index = -1;
        for (qsizetype i = 0; i < all.size() && index < 0; ++i) {
            if (!all[i].isFolder && all[i].name.compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        // An archiver may have stored the file inside a folder: take the first such entry.
        for (qsizetype i = 0; i < all.size() && index < 0; ++i) {
            if (!all[i].isFolder && all[i].name.section(u'/', -1).compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0)
            throw Error(QStringLiteral("В архиве \"%1\" нет файла %2").arg(displayPath(archivePath), name));
        found.push_back(index);
    }
    // Read everything first so that a damaged entry leaves the folder untouched.
    std::vector<QByteArray> data;
    for (qsizetype index : found)
        data.push_back(reader.read(zip_uint64_t(index), all[index]));
    ensureFolder(folder);
    QStringList written;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString target = QDir(folder).filePath(QFileInfo(names[i]).fileName());
        writeFile(archivePath, target, data[size_t(i)]);
        written.append(target);
    }
    return written;
}

QStringList ZipArchive::unpackAll(const QString& archivePath, const QString& folder)
{
    Reader reader(archivePath);
    const QList<ZipEntry> all = reader.entries();
    std::vector<std::pair<QString, QByteArray>> files;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].isFolder)
            continue;
        // Only the last part of the name: "../x" or "/etc/x" must not leave the folder.
        QString name = all[i].name;
        name.replace(u'\\', u'/');
        name = name.section(u'/', -1);
        if (name.isEmpty() || name == u"." || name == u"..")
            continue;
        files.emplace_back(name, reader.read(zip_uint64_t(i), all[i]));
    }
    ensureFolder(folder);
    QStringList written;
    for (const auto& [name, data] : files) {
        const QString target = QDir(folder).filePath(name);
        writeFile(archivePath, target, data);
        written.append(target);
    }
    return written;
}

} // namespace dbase
