// Entry point of granel: the message loop around the application's windows, ended in order (see
// ui::runOrderly) whether the person closed the window or a termination signal arrived.
#include "Application.h"

#include "db/EngineShutdown.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/OrderlyRun.h"
#include "ui/widgets/QtTranslations.h"

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::GuardedApplication::setApplicationName(QStringLiteral("granel"));
    ui::GuardedApplication::setApplicationDisplayName(QStringLiteral("Гранель"));
    ui::loadQtRussian(app);
    Application application;
    return ui::runOrderly(
        app, [&] { return application.start(); },
        [&] {
            application.endRun();
            db::shutdownEngine();
        });
}
