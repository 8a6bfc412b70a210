/*
 * Tests ShareMenu's two ways of handing a canvas on: copying it to the clipboard as a data
 * provider that renders a PNG only when the PNG is asked for, and writing a PNG into a ShareFolder
 * for an image viewer. Each test builds a Fill and draws a Canvas of a chosen size from its one
 * screenshot with the fill's resources. The folder tests check that shares of one ShareFolder land
 * in one directory and those of another ShareFolder in a different one, and that both directories
 * are gone once their owners are destroyed. The last test points TMPDIR at a regular file, so the
 * folder cannot be made and the error gives the reason.
 */
#include "app/window/ShareMenu.h"

#include "TestContext.h"
#include "canvas/CanvasPasteboardDataProvider.h"
#include "model/rendering/RenderResources.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using pelorama::app::ShareFolder;
using pelorama::app::ShareMenu;
using pelorama::model::Canvas;

namespace {

// A screenshot whose background fills the whole canvas with one colour, and what it is drawn from.
struct Fill : TestContext
{
    pelorama::model::RenderResources resources;
    // Inserted into the context of the TestContext base, which is constructed before any member of
    // Fill.
    pelorama::model::Screenshot* screenshot = pelorama::model::Screenshot::insertInto(*context);

    Fill()
    {
        // The clipboard test reads this colour back as QColor(0, 0, 255) at the centre of the
        // rendered image.
        const graphics::Color blue{0, 0, 1, 1};
        screenshot->setBackgroundType(pelorama::model::BackgroundType::solid);
        screenshot->setSolidBackgroundColor(blue);
    }
};

} // namespace

// Empties the clipboard when it goes, so that no item outlives the drawables of a test.
struct ClipboardCleaner
{
    ~ClipboardCleaner() { QGuiApplication::clipboard()->clear(); }
};

TEST(ShareMenuTest, CopyImagePutsTheCanvasOnTheClipboardToBeRenderedWhenPasted)
{
    Fill fill;
    // Declared after fill, so it is destroyed first and the clipboard is cleared while the
    // screenshot it renders from still exists.
    const ClipboardCleaner cleaner;
    ShareMenu::copyImage(Canvas({40, 30}, {fill.screenshot}), fill.resources);
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    // The clipboard holds the provider object itself, so the PNG read next is rendered on request
    // rather than stored at copy time.
    ASSERT_NE(qobject_cast<const pelorama::canvas::CanvasPasteboardDataProvider*>(item), nullptr);
    const QImage image = QImage::fromData(item->data("image/png"), "PNG");
    EXPECT_EQ(image.size(), QSize(40, 30));
    // (20, 15) is the centre of the 40 by 30 canvas.
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 255));
}

TEST(ShareMenuTest, TheViewerIsGivenAPngNamedAfterTheScreenshot)
{
    Fill fill;
    ShareFolder folder;
    // The slash in the name turns into a dash in the file name, so the name cannot make a
    // subfolder: "Home/Detail" gives "Home-Detail.png".
    const ShareMenu::Opened opened = ShareMenu::openInImageViewer(folder, Canvas({40, 30}, {fill.screenshot}),
                                                                  fill.resources, "Home/Detail", {}, false);
    EXPECT_EQ(opened.error, QString());
    EXPECT_EQ(QFileInfo(opened.path).fileName(), "Home-Detail.png");
    EXPECT_EQ(QImage(opened.path).size(), QSize(40, 30));

    // A 0 by 0 canvas yields no PNG, and the call reports that as its error.
    const ShareMenu::Opened empty = ShareMenu::openInImageViewer(folder, Canvas({0, 0}, {fill.screenshot}),
                                                                 fill.resources, "Empty", {}, false);
    EXPECT_EQ(empty.error, "Screenshot has no PNG representation");
}

TEST(ShareMenuTest, SharedFilesStayInTheirFolderUntilItsOwnerGoes)
{
    Fill fill;
    QString home;
    QString detail;
    QString other;
    {
        ShareFolder folder;
        ShareFolder otherFolder;
        home = ShareMenu::openInImageViewer(folder, Canvas({40, 30}, {fill.screenshot}), fill.resources,
                                            "Home", {}, false)
                   .path;
        detail = ShareMenu::openInImageViewer(folder, Canvas({20, 10}, {fill.screenshot}), fill.resources,
                                              "Detail", {}, false)
                     .path;
        // Same name as home but a different owner and a smaller size, so a shared directory would
        // let it overwrite home's 40 by 30 image.
        other = ShareMenu::openInImageViewer(otherFolder, Canvas({20, 10}, {fill.screenshot}), fill.resources,
                                             "Home", {}, false)
                    .path;
        ASSERT_FALSE(home.isEmpty());
        EXPECT_EQ(QFileInfo(detail).dir(), QFileInfo(home).dir());
        EXPECT_NE(QFileInfo(other).dir(), QFileInfo(home).dir());
        EXPECT_EQ(QImage(home).size(), QSize(40, 30)) << "the other owner's share of the same name kept it";
        EXPECT_TRUE(QFileInfo::exists(detail));
    }
    // Both owners have been destroyed at the end of the block above, and each took its whole
    // directory with it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(home).path()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(other).path()));
}

TEST(ShareMenuTest, AFolderThatCannotBeMadeIsNamedAsTheReason)
{
    // Restores the temporary folder of the process also when the test fails.
    struct TemporaryFolderSetting
    {
        // Whether the variable existed is kept apart from its value, because an unset TMPDIR and
        // an empty one are restored differently.
        bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        QByteArray saved = qgetenv("TMPDIR");
        ~TemporaryFolderSetting()
        {
            if (wasSet)
                qputenv("TMPDIR", saved);
            else
                qunsetenv("TMPDIR");
        }
    } setting;
    // A file where the folder should be: nothing can be made in it, also by a user who may write anywhere.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The file stays open and in place for the whole test, so the temporary folder named here is a
    // file and nothing can be created under it.
    qputenv("TMPDIR", QFile::encodeName(file.fileName()));

    Fill fill;
    ShareFolder folder;
    const ShareMenu::Opened opened = ShareMenu::openInImageViewer(folder, Canvas({40, 30}, {fill.screenshot}),
                                                                  fill.resources, "Home", {}, false);
    EXPECT_TRUE(opened.path.isEmpty());
    // The fixed text is followed by the underlying reason inside the parentheses.
    EXPECT_TRUE(opened.error.startsWith("No temporary folder could be made. ("))
        << opened.error.toStdString();
}
