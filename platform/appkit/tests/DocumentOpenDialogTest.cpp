// The Open dialog as a user drives it: packages open by a typed path, by Open and by a double-click.
#include "appkit/widgets/DocumentOpenDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A type with the extension tpkg, used by these tests to show that a folder named with that
// extension is listed and chosen as one document.
appkit::DocumentType packageType()
{
    return appkit::DocumentType{"test.package", "Test Package", {"tpkg"}, true, {}};
}

class DocumentOpenDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The package is a folder with contents, like a real one, and Plain is an ordinary folder
        // to compare it with.
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("Shots.tpkg/StoreContent"));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("Plain"));
        QFile inside(m_folder.filePath("Shots.tpkg/StoreContent/persistentStore"));
        // Opening it for writing creates the empty file inside the package.
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        m_dialog.setDirectory(m_folder.path());
        m_dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog, 30'000));
        // The folder is listed in the background.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return item("Plain").isValid() && item("Shots.tpkg").isValid(); }, 30'000));
    }

    // Object names of the widgets inside Qt's own non-native file dialog; each lookup gives null
    // if the widget is not found.
    QListView* list() const { return m_dialog.findChild<QListView*>("listView"); }
    QLineEdit* nameField() const { return m_dialog.findChild<QLineEdit*>("fileNameEdit"); }

    QPushButton* openButton() const
    {
        auto* buttons = m_dialog.findChild<QDialogButtonBox*>("buttonBox");
        return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    }

    // The list's item of the entry named name, in the dialog's folder.
    QModelIndex item(const QString& name, int column = 0) const
    {
        QAbstractItemModel* model = list()->model();
        const QModelIndex root = list()->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            if (index.data().toString() == name)
                return index.siblingAtColumn(column);
        }
        return {};
    }

    // In the viewport's coordinates, which is what the list's mouse events use.
    QPoint centreOf(const QString& name) const { return list()->visualRect(item(name)).center(); }

    void expectPackageChosen()
    {
        EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(m_dialog.isVisible());
        // A single path, cleaned, pointing at the package folder itself and not at anything inside
        // it.
        EXPECT_EQ(m_dialog.chosenPaths(), QStringList{QDir::cleanPath(m_folder.filePath("Shots.tpkg"))});
        // The next dialog starts beside the package, not inside it.
        EXPECT_EQ(m_dialog.directory().absolutePath(), QDir(m_folder.path()).absolutePath());
    }

    QTemporaryDir m_folder;
    // Built after the temporary folder, so it is destroyed before the folder is removed.
    appkit::DocumentOpenDialog m_dialog{{packageType()}};
};

TEST_F(DocumentOpenDialogTest, APackageIsListedAsADocumentOfItsType)
{
    // Column 2 is the file system model's type column: the package shows its document type's name,
    // and the plain folder shows some other, non-empty description.
    EXPECT_EQ(item("Shots.tpkg", 2).data().toString(), "Test Package");
    EXPECT_NE(item("Plain", 2).data().toString(), "Test Package");
    EXPECT_FALSE(item("Plain", 2).data().toString().isEmpty());
}

TEST_F(DocumentOpenDialogTest, ATypedPathAndEnterOpenThePackage)
{
    // The whole path typed into the name field, which would otherwise lead into the folder.
    QTest::keyClicks(nameField(), m_folder.filePath("Shots.tpkg"));
    QTest::keyClick(nameField(), Qt::Key_Return);
    expectPackageChosen();
}

TEST_F(DocumentOpenDialogTest, OpenWithThePackageSelectedOpensIt)
{
    // A single click selects the package without opening it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf("Shots.tpkg"));
    ASSERT_TRUE(list()->selectionModel()->isSelected(item("Shots.tpkg")));
    ASSERT_NE(openButton(), nullptr);
    ASSERT_TRUE(openButton()->isEnabled());
    QTest::mouseClick(openButton(), Qt::LeftButton);
    expectPackageChosen();
}

TEST_F(DocumentOpenDialogTest, ADoubleClickOpensThePackage)
{
    // Through the window, as the window system delivers a double-click: press, release, press, release.
    const QPoint position = list()->viewport()->mapTo(&m_dialog, centreOf("Shots.tpkg"));
    // Sent to the dialog's window at the mapped point, which is why the position is converted from
    // the viewport's coordinates into the dialog's.
    QTest::mouseDClick(m_dialog.windowHandle(), Qt::LeftButton, {}, position);
    expectPackageChosen();
}

TEST_F(DocumentOpenDialogTest, OtherFoldersAreStillBrowsed)
{
    // A folder without the package extension is entered as usual, and the dialog stays open
    // showing it.
    QTest::keyClicks(nameField(), m_folder.filePath("Plain"));
    QTest::keyClick(nameField(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.directory().absolutePath(), QDir(m_folder.filePath("Plain")).absolutePath());

    m_dialog.reject();
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
}

} // namespace
