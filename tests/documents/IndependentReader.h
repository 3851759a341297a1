// A written document as a reader other than ours sees it: a workbook through python3-openpyxl, a
// word-processor document through python3's zipfile and ElementTree. Tests compare what these
// readers find with the stored figures, so that a fault of our own reader cannot hide one of the
// writer.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

struct ReadCell
{
    int part = 0; // the sheet (from 0) of a workbook, the table (from 0, in document order) of a document
    int row = 0;  // from 1
    int col = 0;  // from 1
    bool number = false;
    QString text; // the value as the reader gives it
    double value() const { return text.toDouble(); }
};

struct IndependentRead
{
    QString error;         // why the file could not be read (empty when it was)
    QList<ReadCell> cells; // every non-empty cell of the first sheet; every table cell of a document
    QString text;          // a document's whole text
    QString mainPartType;  // a document's content type of word/document.xml
    std::optional<ReadCell> cell(int part, int row, int col) const
    {
        for (const ReadCell& c : cells)
            if (c.part == part && c.row == row && c.col == col)
                return c;
        return std::nullopt;
    }
};

inline IndependentRead readIndependently(const QString& path)
{
    static const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "p = sys.argv[1]\n"
        "def out(*f):\n"
        "    print('\\t'.join(str(x).replace('\\t', ' ').replace('\\n', ' ') for x in f))\n"
        "if p.endswith('.xlsx'):\n"
        "    import openpyxl\n"
        "    ws = openpyxl.load_workbook(p).worksheets[0]\n"
        "    for row in ws.iter_rows():\n"
        "        for c in row:\n"
        "            if c.value is not None:\n"
        "                n = isinstance(c.value, (int, float)) and not isinstance(c.value, bool)\n"
        "                out('C', 0, c.row, c.column, 'n' if n else 's', c.value)\n"
        "else:\n"
        "    import xml.etree.ElementTree as ET\n"
        "    W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
        "    with zipfile.ZipFile(p) as z:\n"
        "        root = ET.fromstring(z.read('word/document.xml'))\n"
        "        types = ET.fromstring(z.read('[Content_Types].xml'))\n"
        "    for o in types:\n"
        "        if o.get('PartName') == '/word/document.xml':\n"
        "            out('K', o.get('ContentType'))\n"
        "    for i, tbl in enumerate(root.iter(W + 'tbl')):\n"
        "        for r, tr in enumerate(tbl.findall(W + 'tr')):\n"
        "            for c, tc in enumerate(tr.findall(W + 'tc')):\n"
        "                out('C', i, r + 1, c + 1, 's', ''.join(t.text or '' for t in tc.iter(W + 't')))\n"
        "    out('T', ''.join(t.text or '' for t in root.iter(W + 't')))\n");
    IndependentRead read;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        read.error = QStringLiteral("python3 (with python3-openpyxl, which scripts/install-deps installs) "
                                    "could not read %1: %2")
                         .arg(path, QString::fromUtf8(p.readAllStandardError()));
        return read;
    }
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f[0] == QLatin1String("C") && f.size() >= 6)
            read.cells.append(
                {f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4] == QLatin1String("n"), f.mid(5).join(u'\t')});
        else if (f[0] == QLatin1String("T"))
            read.text = f.mid(1).join(u'\t');
        else if (f[0] == QLatin1String("K"))
            read.mainPartType = f.value(1);
    }
    return read;
}

} // namespace testsupport
