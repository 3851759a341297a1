// The password dialog is driven from the keyboard alone: the password, Tab to its confirmation,
// Enter to accept; Escape cancels.
#include "shell/widgets/PasswordDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using shell::PasswordDialog;

namespace {

// A key pressed and released on the dialog's focus widget, as a person types it.
void press(QDialog& dialog, int key, const QString& text = {})
{
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(dialog.focusWidget() ? dialog.focusWidget() : &dialog, &up);
}

void type(QDialog& dialog, const QString& text)
{
    for (const QChar c : text)
        press(dialog, c.toUpper().unicode(), QString(c));
}

// Runs the typing once the dialog is up.
void whenShown(QDialog& dialog, std::function<void()> typing)
{
    QTimer::singleShot(0, &dialog, std::move(typing));
}

} // namespace

TEST(PasswordDialogTest, NewPasswordAndConfirmationAreTypedWithTabAndAcceptedWithEnter)
{
    PasswordDialog dialog;
    whenShown(dialog, [&dialog] {
        type(dialog, "abc");
        press(dialog, Qt::Key_Tab);
        type(dialog, "abd");
        press(dialog, Qt::Key_Return, "\r");
    });
    const auto input = dialog.ask(QStringLiteral("Иванов"), true, shell::PasswordEntry::Clear::Both);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->password, QStringLiteral("abc"));
    EXPECT_EQ(input->confirmation, QStringLiteral("abd"));

    whenShown(dialog, [&dialog] {
        type(dialog, "x");
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.ask(QStringLiteral("Иванов"), true, shell::PasswordEntry::Clear::Both).has_value());
}
