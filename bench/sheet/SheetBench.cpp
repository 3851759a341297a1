// Sheet benchmark: an annual-table layout of 500 data rows by 75 columns (25 data columns of three
// sub-columns, two-level merged headings, borders, fills, number formats). Reports, for each step,
// the time and its ratio to the baseline: libxlsxwriter writing the same cells and formats with no
// model in between.
//   sheet_bench [rows] [output folder] [screenshot.png]
#include "sheet/widgets/SheetView.h"
#include "sheet/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <xlsxwriter.h>

using namespace sheet;

namespace {

// Each data column spans three sheet columns (two values and their difference) after four leading
// columns, so the sheet is 4 + 3 × 25 = 79 columns wide.
constexpr int kDataColumns = 25;
// Data rows therefore start at row 5.
constexpr int kHeaderRows = 4; // two title levels, column numbers, years

// Deterministic figure: (row × 37 + col × 11) mod 1000, divided by 10 when col is a multiple of 3;
// row 5, col 6 gives 251 / 10 = 25.1.
double value(int row, int col)
{
    return double((row * 37 + col * 11) % 1000) / ((col % 3) ? 1 : 10);
}

// Fills the current sheet with the annual layout; with batched the work sits between beginUpdate
// and endUpdate, otherwise each change is made on its own.
void buildAnnualTable(Workbook& book, int rows, bool batched = true)
{
    if (batched)
        book.beginUpdate();
    book.setDefaultFont("Arial Cur", 8);
    Sheet& s = book.currentSheet();
    // Clears the sheet so that every timed build starts from empty.
    s.clear();
    const int maxCol = 4 + 3 * kDataColumns;
    s.setMaxRow(kHeaderRows + rows);
    s.setMaxCol(maxCol);
    s.setFixedRows(kHeaderRows);
    s.setFixedCols(4);
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    s.setColumnWidth(1, 6000);
    // Column 2 gets width 0 and column 4 width 100; neither receives text.
    s.setColumnWidth(2, 0);
    s.setColumnWidth(3, 1300);
    s.setColumnWidth(4, 100);
    s.setColumnWidths(5, maxCol, 3000);
    s.setText(1, 1, "Наименование");
    // Merges rows 1..4 of columns 1..3 into one title cell.
    s.merge({1, 1, kHeaderRows, 3});
    // k steps by 2, so each top heading covers two data columns, six sheet columns: k = 0 gives
    // columns 5..10, and for k = 24, c = 77 and last is capped at 79.
    for (int k = 0; k < kDataColumns; k += 2) {
        const int c = 5 + 3 * k;
        const int last = std::min(c + 5, maxCol);
        s.setText(1, c, "Всего");
        s.merge({1, c, 1, last});
        s.setPattern({1, c, 1, last}, 1, kSilver, kWhite);
    }
    for (int k = 0; k < kDataColumns; ++k) {
        const int c = 5 + 3 * k;
        // Second level: one heading per data column over its three sub-columns, alternating
        // between two texts.
        s.setText(2, c, k % 2 ? "в т.ч." : "из них");
        s.merge({2, c, 2, c + 2});
        s.setPattern({2, c, 2, c + 2}, 1, kGrey, kWhite);
        // Row 3 numbers the first two sub-columns with the data column's number and row 4 labels
        // them with two years; the third sub-column stays empty in both rows.
        s.setNumber(3, c, k + 1);
        s.setNumber(3, c + 1, k + 1);
        s.setText(4, c, "2014");
        s.setText(4, c + 1, "2015");
    }
    // Centres and wraps everything from column 5 across all rows; the next line left-aligns column
    // 1.
    s.setAlignment({1, 5, rows + kHeaderRows, maxCol}, HAlign::Center, VAlign::Center, true);
    s.setHAlign({1, 1, rows + kHeaderRows, 1}, HAlign::Left);
    for (int r = 1; r <= rows; ++r) {
        const int row = kHeaderRows + r;
        s.setText(row, 1, QStringLiteral("Строка показателя номер %1 с длинным названием").arg(r));
        s.setNumber(row, 3, r);
        for (int k = 0; k < kDataColumns; ++k) {
            const int c = 5 + 3 * k;
            s.setNumber(row, c, value(row, c));
            s.setNumber(row, c + 1, value(row, c + 1));
            // The third sub-column holds the second value minus the first.
            s.setNumber(row, c + 2, value(row, c + 1) - value(row, c));
        }
    }
    s.setPattern({kHeaderRows + 1, 1, kHeaderRows + rows, 3}, 1, kGrey, kWhite);
    s.setNumberFormat({kHeaderRows + 1, 5, kHeaderRows + rows, maxCol}, "0.0");
    s.setBorder({1, 1, kHeaderRows + rows, maxCol}, BorderStyle::Thin, BorderStyle::Thin, kDarkGreyBorder);
    s.setWrap({kHeaderRows + 1, 1, kHeaderRows + rows, 1}, true);
    // Row heights are fitted last, after the text, wrap and font are set.
    s.fitRowHeights(kHeaderRows + 1, kHeaderRows + rows);
    if (batched)
        book.endUpdate();
}

// The same cells straight through libxlsxwriter.
void writeBaseline(const QString& path, int rows)
{
    // libxlsxwriter takes a file name as bytes; QFile::encodeName gives the path in the local
    // 8-bit encoding.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Лист1");
    // Sets the thin border, its colour and the Arial Cur 8 font that all three formats share, the
    // same font the model build sets.
    auto border = [](lxw_format* f) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, 0x424242);
        format_set_font_name(f, "Arial Cur");
        format_set_font_size(f, 8);
    };
    lxw_format* title = workbook_add_format(wb);
    border(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_text_wrap(title);
    format_set_pattern(title, LXW_PATTERN_SOLID);
    format_set_bg_color(title, 0xC0C0C0);
    lxw_format* name = workbook_add_format(wb);
    border(name);
    format_set_text_wrap(name);
    format_set_pattern(name, LXW_PATTERN_SOLID);
    format_set_bg_color(name, 0xD6D6D6);
    lxw_format* number = workbook_add_format(wb);
    border(number);
    format_set_align(number, LXW_ALIGN_CENTER);
    format_set_num_format(number, "0.0");
    const int maxCol = 4 + 3 * kDataColumns;
    // libxlsxwriter widths are in character units, so the model widths are divided by 256, for
    // example 6000 / 256 ≈ 23.4.
    worksheet_set_column(ws, 0, 0, 6000 / 256.0, nullptr);
    worksheet_set_column(ws, 4, lxw_col_t(maxCol - 1), 3000 / 256.0, nullptr);
    // Freezes the four header rows and four columns, as setFixedRows and setFixedCols do in the
    // model.
    worksheet_freeze_panes(ws, kHeaderRows, 4);
    // libxlsxwriter counts from 0, so the model's rows 1..4 and columns 1..3 become 0..3 and 0..2.
    worksheet_merge_range(ws, 0, 0, kHeaderRows - 1, 2, "Наименование", title);
    for (int k = 0; k < kDataColumns; ++k) {
        // c = 4 + 3k is the model's 5 + 3k less one; the top heading merges only for even k,
        // mirroring the model's step of 2.
        const int c = 4 + 3 * k;
        if (k % 2 == 0)
            worksheet_merge_range(ws, 0, lxw_col_t(c), 0, lxw_col_t(std::min(c + 5, maxCol - 1)), "Всего",
                                  title);
        worksheet_merge_range(ws, 1, lxw_col_t(c), 1, lxw_col_t(c + 2), k % 2 ? "в т.ч." : "из них", title);
        worksheet_write_number(ws, 2, lxw_col_t(c), k + 1, title);
        worksheet_write_number(ws, 2, lxw_col_t(c + 1), k + 1, title);
        worksheet_write_string(ws, 3, lxw_col_t(c), "2014", title);
        worksheet_write_string(ws, 3, lxw_col_t(c + 1), "2015", title);
    }
    for (int r = 1; r <= rows; ++r) {
        const int row = kHeaderRows + r;
        const QByteArray text =
            QStringLiteral("Строка показателя номер %1 с длинным названием").arg(r).toUtf8();
        worksheet_write_string(ws, lxw_row_t(row - 1), 0, text.constData(), name);
        worksheet_write_number(ws, lxw_row_t(row - 1), 2, r, name);
        for (int k = 0; k < kDataColumns; ++k) {
            // value() gets the model's 1-based column c and only the cell position drops by one,
            // so both files hold the same numbers.
            const int c = 5 + 3 * k;
            worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(c - 1), value(row, c), number);
            worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(c), value(row, c + 1), number);
            worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(c + 1),
                                   value(row, c + 1) - value(row, c), number);
        }
    }
    // workbook_close writes the file, so the baseline time includes the write to disk.
    workbook_close(wb);
}

// Runs the work the given number of times and returns the fastest time in milliseconds; with a
// single repeat it is simply that run.
double timeMs(const std::function<void()>& work, int repeats = 3)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Row count from the first argument, at least 1, 500 by default.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();

    const double baseline = timeMs([&] { writeBaseline(folder + "/sheet_bench_baseline.xlsx", rows); });
    Workbook book;
    // Each of the three builds clears the sheet first, so they time the same work.
    const double build = timeMs([&] { buildAnnualTable(book, rows); });
    // The view is created after the batched build, so that build runs with no view shown; the
    // unbatched build below runs under it.
    SheetView view(&book);
    view.resize(1280, 800);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    // Timed once, since only the first render is a first paint.
    const double firstPaint = timeMs([&] { view.viewport()->render(&image); }, 1);
    if (argc > 3)
        image.save(QString::fromLocal8Bit(argv[3]));
    const double scroll =
        timeMs(
            [&] {
                for (int step = 0; step < 20; ++step) {
                    // Steps 0..19 move both scroll bars from 0 to their maximum in 19 equal parts,
                    // rendering after each; the total is divided by 20.
                    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() * step / 19);
                    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() * step / 19);
                    view.viewport()->render(&image);
                }
            },
            1) /
        20;
    const double write = timeMs([&] { book.write(folder + "/sheet_bench_model.xlsx"); });
    // The same build while the view shows the sheet and every change is signalled one by one.
    const double unbatched = timeMs([&] { buildAnnualTable(book, rows, false); }, 1);

    // The column count printed is 4 + 3 × 25 = 79.
    std::printf("sheet_bench: %d rows x %d columns, annual-table layout\n", rows, 4 + 3 * kDataColumns);
    std::printf("%-44s %9.1f ms\n", "baseline: libxlsxwriter alone, same cells", baseline);
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "build the sheet in the model", build,
                build / baseline);
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "build under a shown view, not batched", unbatched,
                unbatched / baseline);
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "paint one 1280x800 screen", firstPaint,
                firstPaint / baseline);
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "scroll and repaint (mean of 20)", scroll,
                scroll / baseline);
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "write the model to .xlsx", write, write / baseline);
    // The sum of build, first paint and write, against the same baseline.
    std::printf("%-44s %9.1f ms  (%.2f x baseline)\n", "build + paint + write", build + firstPaint + write,
                (build + firstPaint + write) / baseline);
    // Removes both .xlsx files; a screenshot, if asked for, stays.
    QFile::remove(folder + "/sheet_bench_baseline.xlsx");
    QFile::remove(folder + "/sheet_bench_model.xlsx");
    return 0;
}
