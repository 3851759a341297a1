// What the program needs from the operating system: who works here, on which machine, where the
// temporary folder is, and opening files with the desktop. Code receives a Platform so that a test
// can stand in for another workstation or user.
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// The login as the database stores it: the user name with the Latin letters a to z upper-cased and
// every other character unchanged.
QString upperLatin(const QString& text);

class Platform
{
public:
    virtual ~Platform() = default;

    virtual QString userName() const = 0;
    virtual QString computerName() const = 0;
    // A stable unsigned 32-bit number of this machine.
    virtual quint32 machineSerial() const = 0;
    virtual QString tempDir() const = 0;
    // The folder of the program's executable; files beside the program are looked up here.
    virtual QString programDir() const = 0;
    // Opens a file or URL with the desktop's default application.
    virtual bool openWithDesktop(const QString& path) = 0;
    // Starts a program without waiting for it.
    virtual bool startProgram(const QString& path, const QStringList& arguments = {}) = 0;

    QString login() const { return upperLatin(userName()); }
    // The machine key of a workstation, in decimal.
    // Formerly NameComputerUser.
    QString machineKey() const { return QString::number(machineSerial()); }
    // "computer;user".
    // Formerly NameComputerUser1.
    QString computerAndUser() const { return computerName() + u';' + userName(); }
};

// The real machine.
class SystemPlatform final : public Platform
{
public:
    QString userName() const override;
    QString computerName() const override;
    quint32 machineSerial() const override;
    QString tempDir() const override;
    QString programDir() const override;
    bool openWithDesktop(const QString& path) override;
    bool startProgram(const QString& path, const QStringList& arguments) override;
};

// A workstation described by its fields; records what it was asked to open or start.
class FixedPlatform final : public Platform
{
public:
    QString user = QStringLiteral("tester");
    QString computer = QStringLiteral("WS1");
    quint32 serial = 123456789u;
    QString temp;
    QString program;
    QStringList opened;
    QStringList started;
    bool canOpen = true;

    QString userName() const override { return user; }
    QString computerName() const override { return computer; }
    quint32 machineSerial() const override { return serial; }
    QString tempDir() const override { return temp; }
    QString programDir() const override { return program; }
    bool openWithDesktop(const QString& path) override;
    bool startProgram(const QString& path, const QStringList& arguments) override;
};

} // namespace common
