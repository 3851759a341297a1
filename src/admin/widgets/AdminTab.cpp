/*
 * Builds the administration tab with one placeholder page per sub-tab caption and lets callers
 * swap a real page in by caption. Each placeholder carries a dynamic property, which is how
 * isPlaceholder tells it from a page set later. All lookups go by tab text, so the captions must
 * stay unique.
 */
#include "admin/widgets/AdminTab.h"

#include <QLabel>
#include <QVBoxLayout>

namespace admin {

namespace {

// Set to true only on placeholder pages; a page given to setPage without it reads as not a
// placeholder.
const char* const placeholderProperty = "adminPlaceholder";

QWidget* placeholderPage()
{
    auto* page = new QWidget;
    page->setProperty(placeholderProperty, true);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Раздел будет доступен в следующей версии программы."), page);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    return page;
}

} // namespace

AdminTab::AdminTab(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("TSAdmin"));
    for (const QString& caption :
         {controlCaption, catalogueCaption, updateCaption, lpuCaption, monitoringCaption, medstatCaption})
        addTab(placeholderPage(), caption);
}

// Linear search by tab text: the first tab with that caption wins, and -1 means there is none.
int AdminTab::indexOf(const QString& caption) const
{
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == caption)
            return i;
    return -1;
}

void AdminTab::setPage(const QString& caption, QWidget* newPage)
{
    const int index = indexOf(caption);
    if (index < 0) {
        addTab(newPage, caption);
        return;
    }
    // removeTab only detaches the page, so the old one is held here and deleted last, after the
    // new page has taken its index.
    QWidget* old = widget(index);
    // Current and visible state are read before removal, because a freshly inserted tab is visible
    // and not current; a hidden sub-tab therefore stays hidden after its page is replaced.
    const bool wasCurrent = currentIndex() == index;
    const bool visible = isTabVisible(index);
    removeTab(index);
    insertTab(index, newPage, caption);
    setTabVisible(index, visible);
    if (wasCurrent)
        setCurrentIndex(index);
    delete old;
}

QWidget* AdminTab::page(const QString& caption) const
{
    const int index = indexOf(caption);
    return index < 0 ? nullptr : widget(index);
}

bool AdminTab::isPlaceholder(const QString& caption) const
{
    QWidget* w = page(caption);
    return w && w->property(placeholderProperty).toBool();
}

void AdminTab::setPageVisible(const QString& caption, bool visible)
{
    const int index = indexOf(caption);
    if (index >= 0)
        setTabVisible(index, visible);
}

} // namespace admin
