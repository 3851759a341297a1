// Entry point of granel.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TForm1"));
    window.setWindowTitle(QStringLiteral("Гранель  v12.2.8 | "));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
