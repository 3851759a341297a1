// granelctl: the command-line companion of granel. A small dispatcher over the subcommands.
#include "Command.h"

#include "common/TerminationSignals.h"
#include "common/Version.h"
#include "db/EngineShutdown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Commands that lay text out (documents and query sheets measure row heights) need the fonts of a
// GUI application; without a display they get the offscreen platform.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    if (argc > 1 && (qstrcmp(argv[1], "document") == 0 || qstrcmp(argv[1], "query") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int run(const QCoreApplication& app)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    auto help = [&](QTextStream& stream) {
        stream << "Использование: granelctl КОМАНДА [АРГУМЕНТЫ] | granelctl --version\n\nкоманды:\n";
        for (const granelctl::Command& c : granelctl::commands())
            stream << "  " << c.usage << "\n      " << c.summary << "\n";
        stream << "\nФорма (--form, --forms) задаётся номером или кратким именем: 30 или ф.30.\n";
    };
    if (args.isEmpty()) {
        help(err);
        return granelctl::UsageOrRefused;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("help") || name == QLatin1String("--help") || name == QLatin1String("-h")) {
        help(out);
        return granelctl::Ok;
    }
    for (const granelctl::Command& c : granelctl::commands()) {
        if (c.name != name)
            continue;
        // Every command answers --help with its usage, before it reads any other argument.
        if (args.contains(QLatin1String("--help")) || args.value(0) == QLatin1String("-h")) {
            out << "Использование: granelctl " << c.usage << "\n" << c.summary << "\n";
            return granelctl::Ok;
        }
        return c.run(args, out, err);
    }
    err << "granelctl: неизвестная команда " << name << "\n";
    help(err);
    return granelctl::UsageOrRefused;
}

} // namespace

int main(int argc, char* argv[])
{
    // A termination signal ends a command as its default action does: the engine's own handlers
    // would only cut the connection and leave the command running.
    common::TerminationSignals::keepDefaultActions();
    if (common::printVersionIfAsked(argc, argv, "granelctl"))
        return granelctl::Ok;
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // Documents and query sheets are Russian whatever the shell's locale: decimal commas, as granel.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int code = run(*app);
    db::shutdownEngine();
    return code;
}
