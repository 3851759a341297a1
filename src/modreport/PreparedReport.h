// The pages a report has prepared: each page with its paper and the memo cells placed on it with
// their final texts. Pages can be saved to and loaded from a file, searched and painted.
#pragma once

#include "modreport/MemoStyle.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace modreport {

struct PreparedMemo
{
    QRectF rect; // millimetres from the page's top left corner
    QString text;
    MemoStyle style;
};

struct PreparedPage
{
    double width = 210, height = 297; // millimetres, as printed
    bool landscape = false;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    QList<PreparedMemo> memos;
};

class PreparedReport
{
public:
    const QList<PreparedPage>& pages() const { return m_pages; }
    QList<PreparedPage>& pages() { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    void clear();

    // Where the next band would start on the last page, in millimetres from its top.
    double lastPageCursor() const { return m_lastPageCursor; }
    void setLastPageCursor(double mm) { m_lastPageCursor = mm; }

    // The page's texts as the reader sees them, one memo a line.
    QString pageText(int page) const;
    // First page at or after from whose text holds what (case-insensitive), or -1.
    int find(const QString& what, int from = 0) const;

    // Paper size and orientation for every page; the placed cells keep their positions.
    void setPaper(double widthMm, double heightMm, bool landscape);

    // Saves and loads prepared pages; throw ReportError.
    void saveToFile(const QString& path) const;
    void loadFromFile(const QString& path);
    QByteArray toXml() const;
    static PreparedReport fromXml(const QByteArray& xml, const QString& source = {});

private:
    QList<PreparedPage> m_pages;
    double m_lastPageCursor = 0;
};

} // namespace modreport
