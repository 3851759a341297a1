// The window "Демография" on the demo region: a year shown, a figure typed that is not a number
// refused at the cell, an edited row stored and committed by "Сохранить изменения", and figures
// typed through the grid's own editor reaching the model as typed.
#include "demography/widgets/DemographyWindow.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

using namespace demography;

TEST(DemographyWindow, ShowEditAndStoreARow)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    // The window opens on last + 1, one year past the end of the stored range. The year box keeps
    // that value, while its minimum is the first stored year.
    DemographyContext c{&fx.database(), &prompter, nullptr, fx.folder(), last + 1};
    DemographyWindow w(c);
    EXPECT_EQ(w.yearBox()->value(), last + 1)
        << prompter.messages().join("|").toStdString(); // the current year stays shown
    EXPECT_EQ(w.yearBox()->minimum(), last - 1);
    w.yearBox()->setValue(last);
    // Setting the box does not load rows by itself; showYear reads the chosen year.
    w.showYear();
    ASSERT_EQ(w.model().rowCount(), 8) << prompter.messages().join("|").toStdString();
    // The key and year columns stay in the model but are hidden from the grid.
    EXPECT_TRUE(w.grid()->isColumnHidden(IdLpu));
    EXPECT_TRUE(w.grid()->isColumnHidden(Yeary));
    EXPECT_EQ(w.model().headerData(Rabjen, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Работа-\nющие (Ж)"));

    const QModelIndex cell = w.model().index(2, Naselenie);
    // Text that is not a number is refused at setData. It leaves the save button disabled and
    // tells the prompter exactly once. The prompter is then cleared, so the success check at the
    // end sees only later messages.
    EXPECT_FALSE(w.model().setData(cell, QStringLiteral("сто"), Qt::EditRole));
    EXPECT_FALSE(w.saveButton()->isEnabled());
    EXPECT_EQ(prompter.messages().size(), 1);
    prompter.clear();
    // A valid figure enables saving. saveEdited stores the row and disables the button again.
    EXPECT_TRUE(w.model().setData(cell, QStringLiteral("333000"), Qt::EditRole));
    EXPECT_TRUE(w.saveButton()->isEnabled());
    EXPECT_TRUE(w.saveEdited());
    EXPECT_FALSE(w.saveButton()->isEnabled());

    // A fresh read transaction sees the figure, which shows that saveEdited committed and did not
    // only update the model.
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const auto rows = DemographyStore::readYear(tr, last);
    EXPECT_EQ(rows[2].values[Naselenie].toInt(), 333000);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST(DemographyWindow, AFailingUpdateKeepsTheRowInEdit)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    // The name of 300 characters passes the model's setData, so the refusal comes only from the
    // server when saving.
    DemographyWindow w({&fx.database(), &prompter, nullptr, fx.folder(), last});
    w.showYear();
    ASSERT_TRUE(
        w.model().setData(w.model().index(0, NameRaion), QString(300, QLatin1Char('x')), Qt::EditRole));
    // After the failed save there is one message, the button stays enabled and the row is still
    // listed as edited, so the person can correct it and save again.
    EXPECT_FALSE(w.saveEdited());
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(w.saveButton()->isEnabled());
    EXPECT_EQ(w.model().editedRows().size(), 1u);
}

namespace {

// Types text into the editor the grid opens for the cell, key by key as a person would, and lets the
// grid take the editor's value.
void typeThroughGrid(DemographyWindow& w, const QModelIndex& index, const QString& text)
{
    // The helper follows the grid's own editing path: the delegate creates the editor, fills it
    // from the model and writes its value back.
    QAbstractItemDelegate* delegate = w.grid()->itemDelegateForIndex(index);
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(w.grid()->viewport(), QStyleOptionViewItem(), index));
    ASSERT_TRUE(editor);
    delegate->setEditorData(editor.get(), index);
    // The editor may be a line edit itself or a widget holding one, such as a spin box. findChild
    // covers the second case.
    QLineEdit* line = qobject_cast<QLineEdit*>(editor.get());
    if (!line)
        line = editor->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    // Selecting all makes the first typed key replace the value shown, not append to it.
    line->selectAll();
    for (const QChar c : text) {
        // Digits map to Key_0 plus their value, and letters to their upper-case key, so 'x' gives
        // Key_A + 23, which is Key_X. Only ASCII digits and letters get meaningful key codes; the
        // character itself always travels as the event text.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // The key goes to the editor, not to the inner line edit, so the editor's own key handling
        // and input checks apply as in the grid.
        QApplication::sendEvent(editor.get(), &press);
    }
    // setModelData passes the editor's value to the model, so a refusal and its message come from
    // the model's setData.
    delegate->setModelData(editor.get(), &w.model(), index);
}

} // namespace

TEST(DemographyWindow, TypedFiguresOutsideTheColumnAreRefusedNamingRowAndColumn)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    DemographyWindow w({&fx.database(), &prompter, nullptr, fx.folder(), last});
    w.showYear();
    ASSERT_GT(w.model().rowCount(), 2);
    const QModelIndex cell = w.model().index(2, Gorod);
    const QVariant before = w.model().data(cell, Qt::DisplayRole);
    const QString district = w.model().data(w.model().index(2, NameRaion), Qt::DisplayRole).toString();
    // The limits are those of a signed 32-bit integer.
    const QString range = QStringLiteral(" не является целым числом от -2147483648 до 2147483647");

    const struct
    {
        QString typed;
    } refused[] = {{QStringLiteral("99999999999")}, {QStringLiteral("4x8")}, {QStringLiteral("2147483648")}};
    for (const auto& c : refused) {
        // Clearing before each case makes the count of one message hold per case.
        prompter.clear();
        typeThroughGrid(w, cell, c.typed);
        EXPECT_EQ(w.model().data(cell, Qt::DisplayRole), before) << c.typed.toStdString();
        ASSERT_EQ(prompter.messages().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(prompter.messages().first(), QStringLiteral("Район \"") + district +
                                                   QStringLiteral("\", графа \"Город\": '") + c.typed +
                                                   QLatin1Char('\'') + range);
    }
    // No refused figure enabled saving.
    EXPECT_FALSE(w.saveButton()->isEnabled());

    prompter.clear();
    // The largest int is accepted exactly, and it is stored and read back as 2147483647.
    typeThroughGrid(w, cell, QStringLiteral("2147483647"));
    EXPECT_EQ(w.model().data(cell, Qt::DisplayRole).toLongLong(), 2147483647LL);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(w.saveEdited());
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    EXPECT_EQ(DemographyStore::readYear(tr, last)[2].values[Gorod].toLongLong(), 2147483647LL);
}
