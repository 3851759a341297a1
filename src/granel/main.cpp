// Entry point of granel: the message loop around the application's windows.
#include "Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("granel"));
    Application application;
    if (!application.start())
        return 0;
    return app.exec();
}
