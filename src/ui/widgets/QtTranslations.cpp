#include "ui/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace ui {

namespace {

const QLocale& russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

// Texts of Qt's file chooser that its Russian catalogue leaves in English.
class MissingQtRussian final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        static const QHash<QByteArray, QString> fileTypes = {
            {"Folder", QStringLiteral("Папка")},
            {"Drive", QStringLiteral("Диск")},
            {"File", QStringLiteral("Файл")},
            {"Shortcut", QStringLiteral("Ярлык")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0 || qstrcmp(context, "QFileSystemModel") == 0)
            return fileTypes.value(QByteArray(sourceText));
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool loadQtRussian(QCoreApplication& app)
{
    QLocale::setDefault(russian());
    // Installed before Qt's catalogue, so that catalogue is asked first.
    QCoreApplication::installTranslator(new MissingQtRussian(&app));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" names the catalogue of every Qt module; "qtbase" alone serves when only it is installed.
    for (const char* name : {"qt", "qtbase"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(russian(), QString::fromLatin1(name), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

RussianSystemDates::RussianSystemDates()
{
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    m_had = qEnvironmentVariableIsSet("LC_TIME");
    m_previous = qgetenv("LC_TIME");
    m_changed = qputenv("LC_TIME", "ru_RU.UTF-8");
}

RussianSystemDates::~RussianSystemDates()
{
    if (!m_changed)
        return;
    if (m_had)
        qputenv("LC_TIME", m_previous);
    else
        qunsetenv("LC_TIME");
    // The application object set the C library's locale from the changed environment (and a
    // Russian locale the system lacks would have left it "C"): set it again from the user's.
    std::setlocale(LC_ALL, "");
}

} // namespace ui
