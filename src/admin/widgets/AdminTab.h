// The main window's tab "Администрирование": a tab widget whose sub-tabs are filled by the
// subsystems that own them. Every sub-tab starts as a placeholder page; setPage() puts the real page
// in place of the placeholder of that caption (or appends a new sub-tab), keeping the order.
#pragma once

#include <QString>
#include <QTabWidget>

namespace admin {

class AdminTab : public QTabWidget
{
    Q_OBJECT
public:
    // Captions of the sub-tabs in their order.
    static inline const QString controlCaption = QStringLiteral("Контроль");
    static inline const QString catalogueCaption = QStringLiteral("Новая форма/табл.");
    static inline const QString updateCaption = QStringLiteral("Обновление");
    static inline const QString lpuCaption = QStringLiteral("ЛПУ");
    static inline const QString monitoringCaption = QStringLiteral("Мониторинг");
    static inline const QString medstatCaption = QStringLiteral("Выгрузка в медстат / Формирование 47");

    explicit AdminTab(QWidget* parent = nullptr);

    // Puts page in place of the sub-tab captioned caption (the placeholder is deleted); a caption
    // not yet present is appended. The tab takes ownership of page.
    void setPage(const QString& caption, QWidget* page);
    // The current page of a sub-tab; nullptr when there is no such sub-tab.
    QWidget* page(const QString& caption) const;
    // True while the sub-tab still shows its placeholder.
    bool isPlaceholder(const QString& caption) const;
    // Shows or hides a sub-tab (for sub-tabs offered only to some workstations or groups).
    void setPageVisible(const QString& caption, bool visible);

private:
    int indexOf(const QString& caption) const;
};

} // namespace admin
