// A workbook: one or more sheets, the default font, the Modified flag and workbook files.
//
// Sheets count from 1 (Sheet, NumSheets). There is always at least one sheet; a new workbook has
// one sheet named "Лист1". Files: write() saves .xlsx; read() loads .xlsx (values, formulas,
// formats, merges, sizes) or legacy .xls (values only) and throws SheetError for a file that is not
// a workbook or is damaged, leaving the workbook as it was.
//
// Changes made through Sheet set Modified and emit changed(); wrap bulk building in
// beginUpdate()/endUpdate() (or UpdateBlocker) so that views repaint once.
#pragma once

#include "sheet/Sheet.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace sheet {

class Workbook : public QObject
{
    Q_OBJECT
public:
    explicit Workbook(QObject* parent = nullptr);
    ~Workbook() override;

    int numSheets() const { return int(m_sheets.size()); } // NumSheets
    Sheet& sheet(int index);                               // 1-based
    const Sheet& sheet(int index) const;
    int currentSheetIndex() const { return m_current; } // Sheet
    void setCurrentSheet(int index);
    Sheet& currentSheet() { return sheet(m_current); }
    const Sheet& currentSheet() const { return sheet(m_current); }
    // Inserts count new sheets in front of index (index numSheets()+1 appends); they get free
    // names "ЛистN". The current sheet becomes the first inserted one.
    void insertSheets(int index, int count = 1);
    // Deletes count sheets from index on; the last remaining sheet is never deleted.
    void deleteSheets(int index, int count = 1);
    QString sheetName(int index) const { return sheet(index).name(); }
    // Throws SheetError for an empty name, a name over 31 characters, one holding []:*?/\ or one
    // that another sheet already has (compared without regard to case, Cyrillic too).
    void setSheetName(int index, const QString& name);
    int sheetIndex(const QString& name) const; // 0 when there is none
    // The formula faults of every sheet (Sheet::formulaFaults).
    QStringList formulaFaults() const;

    // Default font of every cell whose font has no name or size of its own ("Arial Cur" 8 on the
    // annual sheet). It also sets the character width that column widths are measured in.
    const QString& defaultFontName() const { return m_fontName; }
    double defaultFontSize() const { return m_fontSize; }
    void setDefaultFont(const QString& name, double size);
    double characterWidthPixels() const; // advance of "0" in the default font at 96 dpi

    bool isModified() const { return m_modified; } // Modified
    void setModified(bool modified) { m_modified = modified; }

    // Removes every sheet and starts again with one empty sheet "Лист1".
    void reset();
    void write(const QString& path) const; // .xlsx; throws SheetError
    void read(const QString& path);        // .xlsx or .xls; throws SheetError

    void beginUpdate();
    void endUpdate();
    class UpdateBlocker
    {
    public:
        explicit UpdateBlocker(Workbook& book) : m_book(book) { m_book.beginUpdate(); }
        ~UpdateBlocker() { m_book.endUpdate(); }
        UpdateBlocker(const UpdateBlocker&) = delete;
        UpdateBlocker& operator=(const UpdateBlocker&) = delete;

    private:
        Workbook& m_book;
    };

    // Moves every sheet and setting of other into this workbook (used by read()).
    void takeContentFrom(Workbook& other);
    // For Sheet: a change happened (layout: sizes, merges or extent changed too).
    // modifies: false for changes that do not touch the content (selection, active cell).
    void noteChange(bool layout, bool modifies = true);

signals:
    void changed();       // cell values or formats changed
    void layoutChanged(); // sizes, merges, extent, sheets or the current sheet changed

private:
    // The first free name "ЛистN" with N from *from on; *from moves past it.
    QString freeSheetName(int* from) const;
    void namesChanged() { m_namesKnown = false; }

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_current = 1;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_modified = false;
    int m_updateDepth = 0;
    bool m_pendingChange = false;
    bool m_pendingLayout = false;
    mutable double m_charWidth = 0;
    // Case-folded sheet name -> sheet number, rebuilt after sheets come or go.
    mutable QHash<QString, int> m_names;
    mutable bool m_namesKnown = false;
};

} // namespace sheet
