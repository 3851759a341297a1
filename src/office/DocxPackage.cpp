/*
 * Checks that a list of package parts is a word-processing package that word processors will open,
 * throwing DocxError on the first problem found. PackageCheck indexes the parts by lower-case name
 * and parses each XML or .rels part once, with limits on nesting depth. run() then checks, in
 * order, that every part has a content type, that the package relationships name word/document.xml
 * as the office document with a document or template type, and that every internal relationship
 * target resolves to a part present in the package. checkDocxPackage builds a fresh PackageCheck
 * for each call.
 */
#include "office/DocxPackage.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <pugixml.hpp>

#include <cstring>

namespace office {

namespace {

constexpr int kDeepestElements = 256;
constexpr int kDeepestTables = 32;
const QString kContentTypes = QStringLiteral("[Content_Types].xml");
const QString kPackageRelationships = QStringLiteral("_rels/.rels");
const QString kMainPart = QStringLiteral("word/document.xml");
// Both types are accepted because templates are read and documents are written.
const QStringList kMainPartTypes = {
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml")};

// Element names compared without their namespace prefix.
bool named(const pugi::xml_node& node, const char* local)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

// Chosen by extension, ignoring case. Other parts, such as images, are never parsed.
bool isXmlPart(const QString& name)
{
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
}

// Nesting is walked without recursion: a hostile part may nest thousands deep.
void checkNesting(const pugi::xml_document& doc, const QString& part)
{
    int depth = 1;
    int tables = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        const bool element = n.type() == pugi::node_element;
        if (element && depth > kDeepestElements)
            throw DocxError(QStringLiteral("элементы части %1 вложены друг в друга глубже %2 уровней")
                                .arg(part)
                                .arg(kDeepestElements));
        if (element && named(n, "tbl") && ++tables > kDeepestTables)
            throw DocxError(
                QStringLiteral("таблицы вложены одна в другую глубже %1 уровней").arg(kDeepestTables));
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            ++depth;
            continue;
        }
        // Leave n, and every ancestor whose last child it was.
        while (n && n.type() != pugi::node_document) {
            // A table is closed when it is left, whether as a leaf or as an ancestor while
            // climbing.
            if (n.type() == pugi::node_element && named(n, "tbl"))
                --tables;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            --depth;
        }
        // Climbing has reached the document node, so the whole tree has been walked.
        if (n.type() == pugi::node_document)
            break;
    }
}

class PackageCheck
{
public:
    // m_parts points into `parts`, so this object must not outlive them. If two names differ only
    // in case, m_parts keeps the later one while m_names lists both.
    explicit PackageCheck(const ZipParts& parts)
    {
        for (const auto& [name, data] : parts)
            if (!name.endsWith(QLatin1Char('/'))) { // folder entries are no parts
                m_parts.insert(name.toLower(), &data);
                m_names << name;
            }
    }

    void run()
    {
        // All XML is parsed first, so a malformed or too deeply nested part is reported before
        // type or relationship errors.
        for (const QString& name : m_names)
            if (isXmlPart(name))
                read(name);
        checkContentTypes();
        checkMainPart();
        for (const QString& name : m_names)
            if (name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
                checkRelationships(name);
    }

private:
    // The package's own spelling of a lower-case name, or the given name when no part matches.
    QString originalName(const QString& lower) const
    {
        for (const QString& n : m_names)
            if (n.toLower() == lower)
                return n;
        return lower;
    }

    // Cached under the lower-case name, so a part is parsed and its nesting checked only once. The
    // name must be a part of the package, because its data pointer is used without a check.
    const pugi::xml_document& read(const QString& name)
    {
        auto& doc = m_xml[name.toLower()];
        if (doc)
            return *doc;
        doc = std::make_shared<pugi::xml_document>();
        const QByteArray* data = m_parts.value(name.toLower());
        const pugi::xml_parse_result r = doc->load_buffer(data->constData(), size_t(data->size()));
        if (!r)
            throw DocxError(QStringLiteral("часть %1 не читается: %2 (байт %3)")
                                .arg(name, QString::fromUtf8(r.description()))
                                .arg(r.offset));
        checkNesting(*doc, name);
        return *doc;
    }

    void checkContentTypes()
    {
        if (!m_parts.contains(kContentTypes.toLower()))
            throw DocxError(QStringLiteral("нет списка типов частей ") + kContentTypes);
        QHash<QString, QString> defaults, overrides;
        const pugi::xml_node types = read(kContentTypes).document_element();
        for (pugi::xml_node t = types.first_child(); t; t = t.next_sibling()) {
            if (named(t, "Default"))
                defaults.insert(QString::fromUtf8(t.attribute("Extension").value()).toLower(),
                                QString::fromUtf8(t.attribute("ContentType").value()));
            else if (named(t, "Override"))
                overrides.insert(QString::fromUtf8(t.attribute("PartName").value()).toLower(),
                                 QString::fromUtf8(t.attribute("ContentType").value()));
        }
        for (const QString& name : m_names) {
            if (name.compare(kContentTypes, Qt::CaseInsensitive) == 0)
                continue;
            const QString lower = name.toLower();
            // An Override, keyed by part name with a leading slash, wins over a Default by
            // extension. Example: "word/media/image1.PNG" tries "/word/media/image1.png", then the
            // extension "png".
            QString type = overrides.value(QLatin1Char('/') + lower);
            if (type.isEmpty()) {
                const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
                // Only a dot after the last slash starts an extension, so "a.b/c" has none.
                if (dot > lower.lastIndexOf(QLatin1Char('/')))
                    type = defaults.value(lower.mid(dot + 1));
            }
            if (type.isEmpty())
                throw DocxError(QStringLiteral("у части %1 нет типа в %2").arg(name, kContentTypes));
            if (lower == kMainPart && !kMainPartTypes.contains(type))
                throw DocxError(QStringLiteral("часть %1 не текст документа (тип %2)").arg(name, type));
        }
    }

    void checkMainPart()
    {
        if (!m_parts.contains(kPackageRelationships.toLower()))
            throw DocxError(QStringLiteral("нет связей пакета ") + kPackageRelationships);
        const pugi::xml_node list = read(kPackageRelationships).document_element();
        // The first office-document relationship that resolves from the package root to
        // word/document.xml succeeds; "word/document.xml" and "/word/document.xml" both resolve to
        // it.
        for (pugi::xml_node r = list.first_child(); r; r = r.next_sibling())
            if (named(r, "Relationship") &&
                QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/officeDocument")) &&
                resolve(QString(), QString::fromUtf8(r.attribute("Target").value())).value_or(QString()) ==
                    kMainPart)
                return;
        throw DocxError(QStringLiteral("главная часть документа не ") + kMainPart);
    }

    void checkRelationships(const QString& name)
    {
        // "word/_rels/document.xml.rels" speaks for "word/document.xml": targets are relative to "word/".
        const qsizetype rels = name.lastIndexOf(QLatin1String("_rels/"), -1, Qt::CaseInsensitive);
        // Targets are resolved from the folder containing "_rels/". For "_rels/.rels" that is the
        // package root.
        const QString base = rels < 0 ? QString() : name.left(rels);
        const pugi::xml_node list = read(name).document_element();
        for (pugi::xml_node r = list.first_child(); r; r = r.next_sibling()) {
            // External targets, compared ignoring case, may point anywhere and are not checked.
            if (!named(r, "Relationship") ||
                QString::fromUtf8(r.attribute("TargetMode").value())
                        .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
                continue;
            const QString id = QString::fromUtf8(r.attribute("Id").value());
            const QString target = QString::fromUtf8(r.attribute("Target").value());
            const std::optional<QString> part = resolve(base, target);
            if (!part)
                throw DocxError(
                    QStringLiteral("связь %1 части %2 ведёт за пределы файла: %3").arg(id, name, target));
            if (!m_parts.contains(*part))
                throw DocxError(QStringLiteral("связь %1 части %2 ведёт к части %3, которой нет в файле")
                                    .arg(id, name, originalName(*part)));
        }
    }

    // The part a relationship's target names (in lower case), nothing when it leaves the package.
    static std::optional<QString> resolve(const QString& base, QString target)
    {
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        // The fragment is dropped, percent escapes are decoded and backslashes become slashes
        // before the path is judged.
        target = target.section(QLatin1Char('#'), 0, 0);
        target = QUrl::fromPercentEncoding(target.toUtf8());
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A scheme such as "http:" or "C:", or a "//host" start, leaves the package.
        if (scheme.match(target).hasMatch() || target.startsWith(QLatin1String("//")))
            return std::nullopt;
        const QString path = target.startsWith(QLatin1Char('/')) ? target : base + target;
        QStringList segments;
        // Empty and "." segments vanish and ".." removes the previous one. Example: base "word/"
        // and target "../customXml/item1.xml" give "customxml/item1.xml"; a ".." above the root
        // leaves the package.
        for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (s == QLatin1String("."))
                continue;
            if (s == QLatin1String("..")) {
                if (segments.isEmpty())
                    return std::nullopt;
                segments.removeLast();
                continue;
            }
            segments << s;
        }
        return segments.join(QLatin1Char('/')).toLower();
    }

    QHash<QString, const QByteArray*> m_parts; // by lower-case name: part names ignore case
    QStringList m_names;                       // as the package spells them, in its order
    // Stored through shared_ptr because QHash needs copyable values and a pugi::xml_document
    // cannot be copied; heap storage also keeps references returned by read() valid as the hash
    // grows.
    QHash<QString, std::shared_ptr<pugi::xml_document>> m_xml;
};

} // namespace

void checkDocxPackage(const ZipParts& parts)
{
    PackageCheck(parts).run();
}

} // namespace office
