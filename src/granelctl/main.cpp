// granelctl: the command-line companion of granel. A small dispatcher over the subcommands.
#include "Command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    auto help = [&](QTextStream& stream) {
        stream << "usage: granelctl COMMAND [ARGUMENTS]\n\ncommands:\n";
        for (const granelctl::Command& c : granelctl::commands())
            stream << "  " << c.usage << "\n      " << c.summary << "\n";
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
    for (const granelctl::Command& c : granelctl::commands())
        if (c.name == name)
            return c.run(args, out, err);
    err << "granelctl: unknown command " << name << "\n";
    help(err);
    return granelctl::UsageOrRefused;
}
