// LibreOffice's view of a written file: the PDF it makes of it and the text of that PDF, for the
// tests that check a document opens outside the program. Each conversion gets a profile folder of
// its own, so that tests running side by side do not share LibreOffice's user profile.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace testsupport {

struct PdfConversion
{
    QString pdf;        // the PDF written; empty when there is none
    QString skipReason; // why the conversion could not be tried (the tool is missing)
    QString error;      // why a conversion that was tried gave no PDF
};

// Converts file into a PDF in outDir with soffice --headless.
inline PdfConversion convertToPdf(const QString& file, const QString& outDir)
{
    PdfConversion result;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        result.skipReason = QStringLiteral("LibreOffice (soffice) is not installed");
        return result;
    }
    const QString profile = QDir(outDir).filePath(QStringLiteral("lo-profile"));
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(180000)) {
        result.error = QStringLiteral("soffice did not finish");
        return result;
    }
    const QString pdf = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    if (QFileInfo::exists(pdf))
        result.pdf = pdf;
    else
        result.error = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return result;
}

struct PdfConversions
{
    QStringList converted; // the files given whose PDF was written
    QString skipReason;    // why the conversion could not be tried (the tool is missing)
    QString error;         // what LibreOffice said when a PDF is missing
};

// Converts several files into PDFs in outDir with one start of soffice --headless.
inline PdfConversions convertAllToPdf(const QStringList& files, const QString& outDir)
{
    PdfConversions result;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        result.skipReason = QStringLiteral("LibreOffice (soffice) is not installed");
        return result;
    }
    QDir().mkpath(outDir);
    const QString profile = QDir(outDir).filePath(QStringLiteral("lo-profile"));
    QProcess p;
    p.start(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                        QStringLiteral("--outdir"), outDir} +
                files);
    if (!p.waitForFinished(600000)) {
        result.error = QStringLiteral("soffice did not finish");
        return result;
    }
    result.error = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    for (const QString& file : files)
        if (QFileInfo::exists(
                QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"))))
            result.converted << file;
    return result;
}

// The text of a PDF laid out as on the page (pdftotext -layout); nothing when pdftotext is missing.
inline std::optional<QString> pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
