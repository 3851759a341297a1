/*
 * Each prompt is a modal Qt dialog over the given parent or, without one, the active window.
 * Message, question and text boxes fall back to the default caption when theirs is empty. Messages
 * and questions add their own labelled buttons, and question maps the clicked button back to its
 * Answer. Error messages are also recorded in the error log before the box opens. The file and
 * folder choosers turn Qt's empty result into nullopt.
 */
#include "ui/widgets/QtPrompter.h"

#include "common/ErrorLog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

// A null parent is replaced by the active window, which may itself be null and then leaves the
// dialog without a parent.
QWidget* parentOr(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void QtPrompter::message(const QString& text, const QString& caption, MessageKind kind)
{
    // Only errors reach the error log; information and warnings are only shown.
    if (kind == MessageKind::Error)
        common::ErrorLog::record(text);
    QMessageBox box(parentOr(m_parent));
    box.setWindowTitle((caption.isEmpty() ? m_defaultCaption : caption));
    box.setText(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

Answer QtPrompter::question(const QString& text, const QString& caption, Buttons buttons,
                            Answer defaultAnswer)
{
    QMessageBox box(parentOr(m_parent));
    box.setWindowTitle((caption.isEmpty() ? m_defaultCaption : caption));
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    struct Choice
    {
        Answer answer;
        QString label;
        QMessageBox::ButtonRole role;
    };
    // Each choice pairs an Answer with its label and role, in display order, and the same list is
    // walked after exec to turn the clicked button back into an Answer.
    QList<Choice> choices;
    switch (buttons) {
    case Buttons::YesNo:
        choices = {{Answer::Yes, QStringLiteral("Да"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("Нет"), QMessageBox::NoRole}};
        break;
    case Buttons::YesNoCancel:
        choices = {{Answer::Yes, QStringLiteral("Да"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("Нет"), QMessageBox::NoRole},
                   {Answer::Cancel, QStringLiteral("Отмена"), QMessageBox::RejectRole}};
        break;
    case Buttons::OkCancel:
        choices = {{Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole},
                   {Answer::Cancel, QStringLiteral("Отмена"), QMessageBox::RejectRole}};
        break;
    case Buttons::Ok: choices = {{Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole}}; break;
    }
    QList<QPushButton*> pushButtons;
    for (const auto& c : choices) {
        QPushButton* b = box.addButton(c.label, c.role);
        pushButtons << b;
        // A defaultAnswer that is not among the choices, such as Cancel with YesNo, leaves this
        // code setting no default button.
        if (c.answer == defaultAnswer)
            box.setDefaultButton(b);
    }
    box.exec();
    // Buttons are matched by position: pushButtons[i] was created from choices[i].
    for (int i = 0; i < choices.size(); ++i)
        if (box.clickedButton() == pushButtons[i])
            return choices[i].answer;
    // Closed with the window's close button or Esc.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtPrompter::askText(const QString& caption, const QString& prompt,
                                           const QString& initial)
{
    QInputDialog dialog(parentOr(m_parent));
    dialog.setWindowTitle((caption.isEmpty() ? m_defaultCaption : caption));
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    // Cancel, Esc or closing gives nullopt, while an accepted empty text is returned as an empty
    // string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtPrompter::chooseOpenFile(const QString& caption, const QString& folder,
                                                  const QString& filter)
{
    // File choosers take the caption as given, without the default caption. The empty path Qt
    // returns when the dialog is cancelled becomes nullopt, as in the save and folder choosers.
    const QString path = QFileDialog::getOpenFileName(parentOr(m_parent), caption, folder, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::chooseSaveFile(const QString& caption, const QString& suggested,
                                                  const QString& filter)
{
    const QString path = QFileDialog::getSaveFileName(parentOr(m_parent), caption, suggested, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::chooseFolder(const QString& caption, const QString& folder)
{
    const QString path = QFileDialog::getExistingDirectory(parentOr(m_parent), caption, folder);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace ui
