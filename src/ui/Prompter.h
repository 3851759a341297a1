// How logic talks to the person: messages, questions, typed answers and file choices. The windows
// implement it with Qt dialogs (QtPrompter); tests use ScriptedPrompter. Logic never opens a dialog
// itself.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

enum class MessageKind { Information, Warning, Error };

enum class Buttons { YesNo, OkCancel, YesNoCancel, Ok };

enum class Answer { Yes, No, Ok, Cancel };

class Prompter
{
public:
    virtual ~Prompter() = default;

    // A modal message box with an OK button.
    virtual void message(const QString& text, const QString& caption = {},
                         MessageKind kind = MessageKind::Information) = 0;

    // A question; returns the button pressed (Cancel or No when the box is closed).
    virtual Answer question(const QString& text, const QString& caption = {},
                            Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes) = 0;

    // A line of text; nothing when cancelled.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& initial = {}) = 0;

    // File and folder choices; nothing when cancelled. filter is in Qt's form "Text (*.txt)".
    virtual std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                                  const QString& filter = {}) = 0;
    virtual std::optional<QString> chooseSaveFile(const QString& caption, const QString& suggested,
                                                  const QString& filter = {}) = 0;
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& folder) = 0;
};

} // namespace ui
