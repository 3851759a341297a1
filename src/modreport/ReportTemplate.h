// The model of a report template: pages, their bands and the memo cells on the bands. Lengths are
// in millimetres; font sizes in pixels. Read and written as XML by TemplateXml.
#pragma once

#include "modreport/DisplayFormat.h"
#include "modreport/MemoStyle.h"

#include <QList>
#include <QString>

namespace modreport {

enum class StretchMode { None, ActualHeight, MaxHeight };

struct TemplateMemo
{
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString text; // may hold [dataset."FIELD"] expressions
    MemoStyle style;
    DisplayFormat format;
    StretchMode stretch = StretchMode::None;
};

enum class BandType { Title, PageHeader, Header, MasterData, DetailData, Footer };

struct TemplateBand
{
    BandType type = BandType::MasterData;
    QString name;
    double height = 0;
    bool stretch = false;            // grows to fit its memos
    QString dataSet;                 // MasterData and DetailData
    bool printIfDetailEmpty = false; // MasterData: printed even when its detail band has no rows
    bool reprintOnNewPage = false;   // Header: printed again at the top of each new page
    QString masterField;             // DetailData: rows whose detailField equals the master's masterField
    QString detailField;
    QList<TemplateMemo> memos;
};

struct TemplatePage
{
    QString name;
    double width = 210, height = 297; // as printed, after orientation
    bool landscape = false;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    bool printOnPreviousPage = false;
    QList<TemplateBand> bands;
};

struct ReportTemplate
{
    QString scriptLanguage = QStringLiteral("PascalScript");
    QString script; // kept with the template; the engine runs no script
    QList<TemplatePage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
};

} // namespace modreport
