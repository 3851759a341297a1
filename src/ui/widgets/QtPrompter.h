// The prompter of the windows: Qt message boxes with Russian button captions, input and file
// dialogs, all modal over the given parent.
#pragma once

#include "ui/Prompter.h"

class QWidget;

namespace ui {

class QtPrompter final : public Prompter
{
public:
    // Boxes without a caption of their own carry defaultCaption, the program's name.
    explicit QtPrompter(QWidget* parent = nullptr, const QString& defaultCaption = QStringLiteral("Гранель"))
        : m_parent(parent), m_defaultCaption(defaultCaption)
    {
    }

    void message(const QString& text, const QString& caption, MessageKind kind) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons,
                    Answer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& suggested,
                                          const QString& filter) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;

private:
    QWidget* m_parent;
    QString m_defaultCaption;
};

} // namespace ui
