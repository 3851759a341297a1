/*
 * Builds the institution picker. The given rows go into a three-column model (key, name, hidden
 * swod), a proxy filters it by the typed text on the name column, and a table view shows the proxy
 * through a delegate that bolds the match. The search field's text drives applyFilter, and the
 * delegate reads that text at paint time. An event filter on the field and the grid handles Down
 * and Enter. After accept, idLpu() and nameLpu() map the grid's current proxy row to the source
 * columns; the "Своды ЛПУ" button lists the consolidations of the current row's swod through the
 * directory.
 */
#include "catalog/widgets/LpuSearchDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace catalog {

namespace {

// Search field backgrounds for no match and for some matches; light cyan also fills selected rows.
const QColor kLightRed(0xFF, 0xC7, 0xC6);
const QColor kLightCyan(0xE4, 0xFF, 0xFF);
const QColor kDarkGrey(0x20, 0x20, 0x20);

// Draws the row in dark grey on light cyan when selected, with the searched text in bold black.
class MatchDelegate final : public QStyledItemDelegate
{
public:
    MatchDelegate(QLineEdit* search, QObject* parent) : QStyledItemDelegate(parent), m_search(search) {}

    // Draws the text itself with no call to the base paint, so the style's own selection highlight
    // and text are not painted.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, kLightCyan);
        const QString text = index.data().toString();
        const QRect r = option.rect.adjusted(3, 0, -3, 0);
        const QString needle = m_search->text();
        // The bold match is sought only in the name column and only when two or more characters
        // are typed; both sides are upper-cased to ignore case.
        const qsizetype at =
            index.column() == 1 && needle.size() > 1 ? text.toUpper().indexOf(needle.toUpper()) : -1;
        painter->setPen(kDarkGrey);
        if (at < 0) {
            painter->setFont(option.font);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
        } else {
            QFont bold = option.font;
            bold.setBold(true);
            // Example: text "City Hospital" and needle "hos" give at = 5, before "City ", match
            // "Hos", after "pital"; each piece starts where the previous one's width ends.
            const QString before = text.left(at), match = text.mid(at, needle.size()),
                          after = text.mid(at + needle.size());
            int x = r.left();
            painter->setFont(option.font);
            painter->drawText(QRect(x, r.top(), r.width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              before);
            x += QFontMetrics(option.font).horizontalAdvance(before);
            painter->setFont(bold);
            painter->setPen(Qt::black);
            painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              match);
            x += QFontMetrics(bold).horizontalAdvance(match);
            painter->setFont(option.font);
            painter->setPen(kDarkGrey);
            // Clamped at zero so that a match ending past the right edge gives no negative width.
            painter->drawText(QRect(x, r.top(), std::max(0, r.right() - x), r.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, after);
        }
        painter->restore();
    }

private:
    QLineEdit* m_search;
};

} // namespace

LpuSearchDialog::LpuSearchDialog(const QList<LpuRow>& rows, LpuDirectory* directory, QWidget* parent)
    : QDialog(parent), m_directory(directory)
{
    setObjectName(QStringLiteral("LpuSearchDialog"));
    setWindowTitle(QStringLiteral("Выбор ЛПУ"));
    resize(547, 622);
    setMinimumSize(350, 350);

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Поиск:"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SearchEdit"));
    m_search->setFont(bold);
    m_search->setPlaceholderText(prompt());
    m_search->installEventFilter(this);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("№"), QStringLiteral("Наименование учреждения"), QStringLiteral("swod")});
    for (const LpuRow& row : rows) {
        // The key is kept as an int in UserRole so that idLpu() reads it without parsing the shown
        // text.
        auto* key = new QStandardItem(QString::number(row.id));
        key->setData(row.id, Qt::UserRole);
        m_model->appendRow({key, new QStandardItem(row.name), new QStandardItem(row.swod)});
    }
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // Filters on the name column only, without regard to case, the same column the delegate bolds.
    m_proxy->setFilterKeyColumn(1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("LpuGrid"));
    m_list->setModel(m_proxy);
    // The swod column stays in the model for currentSwod() but is never shown.
    m_list->setColumnHidden(2, true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Wide enough for a seven-digit institution key.
    m_list->setColumnWidth(0, m_list->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    m_list->setItemDelegate(new MatchDelegate(m_search, m_list));
    m_list->installEventFilter(this);
    // A row starts selected so that Enter or "Выбрать" works before any click.
    if (m_proxy->rowCount() > 0)
        m_list->selectRow(0);
    connect(m_list, &QTableView::doubleClicked, this, &QDialog::accept);
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    m_clickTimer->setInterval(300);
    m_clickTimer->start();
    connect(m_list, &QTableView::clicked, this, [this] {
        if (m_clickTimer->isActive()) {
            m_clickTimer->stop();
            accept();
        } else {
            m_clickTimer->start();
        }
    });
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    auto* swods = new QPushButton(QStringLiteral("Своды ЛПУ"), this);
    swods->setObjectName(QStringLiteral("SwodButton"));
    auto* choose = new QPushButton(QStringLiteral("Выбрать"), this);
    choose->setObjectName(QStringLiteral("ChooseButton"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // No button is auto-default, so Enter is left to the event filter, which accepts only when a
    // row is current.
    choose->setAutoDefault(false);
    close->setAutoDefault(false);
    swods->setAutoDefault(false);
    buttons->addWidget(swods);
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(swods, &QPushButton::clicked, this, &LpuSearchDialog::showConsolidations);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    connect(m_search, &QLineEdit::textChanged, this, &LpuSearchDialog::applyFilter);
    m_search->setFocus();
}

void LpuSearchDialog::applyFilter(const QString& text)
{
    // Empty text removes the filter, restores the dialog's palette on the field and clears the
    // count.
    if (text.isEmpty()) {
        m_proxy->setFilterFixedString(QString());
        m_search->setPalette(palette());
        m_status->clearMessage();
    } else {
        m_proxy->setFilterFixedString(text);
        // Example: typing a word that three names contain shows "Найдено: 3 ЛПУ." on a cyan field;
        // no match shows 0 on light red.
        const int count = m_proxy->rowCount();
        m_status->showMessage(QStringLiteral("Найдено: ") + QString::number(count) + QStringLiteral(" ЛПУ."));
        QPalette p = m_search->palette();
        p.setColor(QPalette::Base, count == 0 ? kLightRed : kLightCyan);
        m_search->setPalette(p);
    }
    // Filtering can drop the selected row; the first shown row is then selected again.
    if (m_proxy->rowCount() > 0 && !m_list->selectionModel()->hasSelection())
        m_list->selectRow(0);
    // Repaints so that the delegate redraws the bold match for the new text, also in rows the
    // filter kept.
    m_list->viewport()->update();
}

int LpuSearchDialog::shownCount() const
{
    return m_proxy->rowCount();
}

int LpuSearchDialog::idLpu() const
{
    // Rows of the view are proxy rows, so the key is read through the proxy at that row's column
    // 0; 0 means there is no current row.
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return 0;
    return m_proxy->index(current.row(), 0).data(Qt::UserRole).toInt();
}

QString LpuSearchDialog::nameLpu() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? m_proxy->index(current.row(), 1).data().toString() : QString();
}

QString LpuSearchDialog::currentSwod() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? m_proxy->index(current.row(), 2).data().toString() : QString();
}

// Installed on both the search field and the grid.
bool LpuSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down leaves the field for the grid and selects the first row if none is current; the key
        // is consumed.
        if (watched == m_search && key->key() == Qt::Key_Down) {
            m_list->setFocus();
            if (!m_list->currentIndex().isValid() && m_proxy->rowCount() > 0)
                m_list->selectRow(0);
            return true;
        }
        // Return or Enter in either widget accepts only when a row is current, and the key is
        // swallowed either way, so it never reaches the field or the grid.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_list->currentIndex().isValid())
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LpuSearchDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The name column fills the width left after the key column, less 35 pixels, and is at least
    // 50: a 520-pixel grid with a 90-pixel key column gives 395.
    m_list->setColumnWidth(1, std::max(50, m_list->width() - m_list->columnWidth(0) - 35));
}

void LpuSearchDialog::showConsolidations()
{
    // Shows nothing without a directory or a current row.
    if (!m_directory || !m_list->currentIndex().isValid())
        return;
    // The names come from the directory for the current row's hidden swod value and appear in a
    // modal list.
    const QStringList names = m_directory->consolidationNames(currentSwod());
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("Своды для '") + nameLpu() + QStringLiteral("'"));
    box.resize(500, 500);
    auto* layout = new QVBoxLayout(&box);
    auto* list = new QListWidget(&box);
    list->addItems(names);
    layout->addWidget(list);
    box.exec();
}

} // namespace catalog
