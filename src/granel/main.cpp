// Entry point of granel: the message loop around the application's windows.
#include "Application.h"

#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/QtTranslations.h"

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::GuardedApplication::setApplicationName(QStringLiteral("granel"));
    ui::GuardedApplication::setApplicationDisplayName(QStringLiteral("Гранель"));
    ui::loadQtRussian(app);
    Application application;
    if (!application.start())
        return 0;
    return app.exec();
}
