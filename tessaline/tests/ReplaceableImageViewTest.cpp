/*
 * Exercises ReplaceableImageView through its drop, drag-entry, double-click and selectImage paths.
 * Each test checks the picture the view ends with, its imageChanged signal, what its delegate
 * receives, any alert shown, and where its chooser starts. Each test builds a fresh Files folder
 * and view, hands over files, then calls finishReading so results from the background reads arrive
 * before anything is checked. Recorder acts as the delegate and keeps every byte array it is
 * handed, and Holder gives bindValue a property to write to. takeAlert and openPanelOf search the
 * descendants of the widget given, so checks pass the view or its window.
 */
#include "tessaline/Tessaline/ReplaceableImageView.h"

#include "CapturedDiagnostics.h"
#include "appkit/widgets/OpenPanel.h"
#include "tessaline/Tessaline/ReplaceableImageViewDelegate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <optional>

using tessaline::ReplaceableImageView;

namespace {

// Delegate that keeps, in call order, the data of each image the view reports as loaded, so tests
// can check both whether it was called and with which file's bytes.
class Recorder : public QObject, public tessaline::ReplaceableImageViewDelegate
{
    Q_OBJECT
    Q_INTERFACES(tessaline::ReplaceableImageViewDelegate)

public:
    QList<QByteArray> received;

    void replaceableImageViewDidLoadImageData(ReplaceableImageView*, const QByteArray& data) override
    {
        received.append(data);
    }
};

// A QObject with one picture property declared through Q_PROPERTY, so bindValue can find it by
// name at run time and write the chosen image into it.
class Holder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(graphics::Image picture READ picture WRITE setPicture NOTIFY pictureChanged)

public:
    graphics::Image picture() const { return m_picture; }
    void setPicture(const graphics::Image& picture)
    {
        m_picture = picture;
        emit pictureChanged();
    }

signals:
    void pictureChanged();

private:
    graphics::Image m_picture;
};

// Image files in a temporary folder: good.png (3 by 2 red), other.png (5 by 5 blue), broken.png (not an
// image) and notes.txt.
struct Files
{
    // The folder and the files in it are removed when Files is destroyed, so each test starts from
    // the same four files.
    QTemporaryDir folder;

    Files()
    {
        QImage red(3, 2, QImage::Format_ARGB32);
        red.fill(Qt::red);
        red.save(path("good.png"));
        QImage blue(5, 5, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        blue.save(path("other.png"));
        write("broken.png", "this is no picture");
        write("notes.txt", "plain text");
    }

    // The name need not exist: missing.png is built through here too.
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(path(name)); }
    // Reads the whole file, to compare with what the delegate received; a file that cannot be
    // opened reads as an empty array.
    QByteArray bytes(const char* name) const
    {
        QFile file(path(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    void write(const char* name, const QByteArray& contents) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }
};

// The caller owns the returned data, and the tests keep it alive until performDragOperation
// returns by passing get() of a temporary.
std::unique_ptr<QMimeData> drop(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// findChild gives the first OpenPanel among all descendants, or null when there is none; the
// starting-folder test deals with several panels open at once by itself.
appkit::OpenPanel* openPanelOf(QWidget& window)
{
    return window.findChild<appkit::OpenPanel*>();
}

// Lets the files given so far be read and their results reach the views.
void finishReading()
{
    // Waits for every task of the global thread pool, then runs the events they posted; in the
    // other order, results posted by a task still running would wait for a later call.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// The alert shown over view, closed once its texts are taken: the message and the reason.
std::optional<std::pair<QString, QString>> takeAlert(QWidget& view)
{
    // No message box among the descendants means no alert was shown.
    auto* alert = view.findChild<QMessageBox*>();
    if (!alert) {
        return std::nullopt;
    }
    const std::pair<QString, QString> texts{alert->text(), alert->informativeText()};
    alert->close();
    // Deferred deletes are run at once so that a box deleted on close is gone before the next
    // takeAlert looks, which would otherwise find this one again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

} // namespace

// Two files dropped together: only the first is taken, and the cursor is busy only while it is
// being read.
TEST(TessalineTest, DroppedImageFileReplacesThePictureAndReachesTheDelegate)
{
    Files files;
    Recorder recorder;
    ReplaceableImageView view;
    view.setDelegate(&recorder);
    QSignalSpy changes(&view, &ReplaceableImageView::imageChanged);

    // Both files are images, yet the result is good.png's 3 by 2, not other.png's 5 by 5.
    EXPECT_TRUE(view.performDragOperation(drop({files.url("good.png"), files.url("other.png")}).get()));
    EXPECT_EQ(view.cursor().shape(), Qt::BusyCursor) << "the file is being read";
    finishReading();
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view.image().size(), (graphics::Size{3, 2}));
    // One drop gives one imageChanged.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(recorder.received, QList<QByteArray>{files.bytes("good.png")});
    EXPECT_FALSE(takeAlert(view));
}

// Starting from good.png, two drops that fail while reading each leave an alert, and two drops the
// view refuses return false and show nothing; the picture and the delegate stay untouched
// throughout.
TEST(TessalineTest, UnreadableOrWrongDropsKeepThePictureAndSayWhy)
{
    Files files;
    Recorder recorder;
    ReplaceableImageView view;
    view.setDelegate(&recorder);
    // ASSERT, since every later check relies on the view already holding good.png.
    ASSERT_TRUE(view.performDragOperation(drop({files.url("good.png")}).get()));
    finishReading();
    // Cleared so that later checks see only what the failing drops send.
    recorder.received.clear();

    // Captures the warnings printed while it lives, so the one line from the broken read can be
    // matched exactly.
    testsupport::CapturedDiagnostics diagnostics;
    EXPECT_TRUE(view.performDragOperation(drop({files.url("broken.png")}).get()));
    finishReading();
    EXPECT_EQ(diagnostics.take(), "Warning: could not fetch image data!\n");
    EXPECT_EQ(takeAlert(view), std::pair(QStringLiteral("“broken.png” could not be opened."),
                                         QStringLiteral("The image could not be decoded.")));

    // Drops whatever was captured so far without checking it.
    diagnostics.take();
    EXPECT_TRUE(view.performDragOperation(drop({files.url("missing.png")}).get()));
    finishReading();
    // For a missing file the reason is the system's error text, not the decoder's message.
    EXPECT_EQ(takeAlert(view), std::pair(QStringLiteral("“missing.png” could not be opened."),
                                         QStringLiteral("No such file or directory")));

    // Not taken at all, so nothing to say.
    EXPECT_FALSE(view.performDragOperation(drop({files.url("notes.txt"), files.url("other.png")}).get()));
    // A remote URL is refused like the text file, even though it ends in .png.
    EXPECT_FALSE(view.performDragOperation(drop({QUrl(QStringLiteral("https://example.com/a.png"))}).get()));
    finishReading();
    // finishReading runs first, so an alert from any read started by a refused drop would have
    // shown up here.
    EXPECT_FALSE(takeAlert(view));

    // Still good.png's 3 by 2 after all four drops.
    EXPECT_EQ(view.image().size(), (graphics::Size{3, 2}));
    EXPECT_TRUE(recorder.received.isEmpty());
}

// Both drops come before finishReading, yet only other.png's result lands, and the delegate hears
// of it alone.
TEST(TessalineTest, OfTwoFilesGivenBeforeEitherIsReadTheLaterCounts)
{
    Files files;
    Recorder recorder;
    ReplaceableImageView view;
    view.setDelegate(&recorder);
    EXPECT_TRUE(view.performDragOperation(drop({files.url("good.png")}).get()));
    EXPECT_TRUE(view.performDragOperation(drop({files.url("other.png")}).get()));
    finishReading();
    EXPECT_EQ(view.image().size(), (graphics::Size{5, 5}));
    EXPECT_EQ(recorder.received, QList<QByteArray>{files.bytes("other.png")});
}

TEST(TessalineTest, DragOfAFileTheDecodersCannotReadIsRefusedOnEntry)
{
    Files files;
    ReplaceableImageView view;
    // Sized and shown so that the point (50, 50) of the enter event lies inside the view.
    view.resize(100, 100);
    view.show();
    const auto enter = [&](const char* name) {
        std::unique_ptr<QMimeData> data = drop({files.url(name)});
        QDragEnterEvent event(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
        return event.isAccepted();
    };
    // Entry is judged before any drop: good.png is accepted and notes.txt refused on entering.
    EXPECT_TRUE(enter("good.png"));
    EXPECT_FALSE(enter("notes.txt"));
}

// A double-click opens a window-modal chooser with a Choose button; the accepted file reaches
// holder's picture through bindValue, as well as the view and the delegate.
TEST(TessalineTest, ChosenFileIsWrittenThroughTheValueBinding)
{
    Files files;
    Holder holder;
    Recorder recorder;
    QWidget window;
    // Parented to window, where openPanelOf and takeAlert look for the panel and the alert.
    auto* view = new ReplaceableImageView(&window);
    view->setDelegate(&recorder);
    view->bindValue(&holder, QStringLiteral("picture"));
    window.show();

    QTest::mouseDClick(view, Qt::LeftButton);
    appkit::OpenPanel* panel = openPanelOf(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Choose"));
    panel->selectFile(files.path("other.png"));
    static_cast<QDialog*>(panel)->accept();
    finishReading();

    EXPECT_EQ(holder.picture().size(), (graphics::Size{5, 5}));
    EXPECT_EQ(view->image().size(), (graphics::Size{5, 5}));
    EXPECT_EQ(recorder.received, QList<QByteArray>{files.bytes("other.png")});
}

TEST(TessalineTest, ACancelledChoiceChangesNothingAndAnUndecodableOneSaysWhy)
{
    Files files;
    Recorder recorder;
    QWidget window;
    auto* view = new ReplaceableImageView(&window);
    view->setDelegate(&recorder);
    window.show();

    view->selectImage();
    ASSERT_NE(openPanelOf(window), nullptr);
    // Rejected, then deferred deletes are run so the closed panel is gone and the second
    // selectImage's panel is the one openPanelOf finds.
    openPanelOf(window)->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finishReading();
    // Cancelling shows no alert.
    EXPECT_FALSE(takeAlert(window));

    view->selectImage();
    appkit::OpenPanel* panel = openPanelOf(window);
    ASSERT_NE(panel, nullptr);
    panel->selectFile(files.path("broken.png"));
    static_cast<QDialog*>(panel)->accept();
    finishReading();

    EXPECT_EQ(takeAlert(window), std::pair(QStringLiteral("“broken.png” could not be opened."),
                                           QStringLiteral("The image could not be decoded.")));
    // The view started empty and stays empty after the failed choice.
    EXPECT_TRUE(view->image().isEmpty());
    EXPECT_TRUE(recorder.received.isEmpty());
}

// The chooser starts in the user's pictures folder, then where the picture last chosen in it lay, whatever
// folder the program works in.
TEST(TessalineTest, TheChooserStartsInThePicturesFolderThenWhereThePictureLastChosenLay)
{
    // Settings go to a temporary folder with StartingFolders cleared, so a folder remembered by an
    // earlier run cannot decide where the chooser opens.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings().remove(QStringLiteral("StartingFolders"));
    const QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    // HOME points at a temporary folder holding a Pictures folder, the chooser's first starting
    // place; the old value is put back at the end.
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    Files files;
    QWidget window;
    auto* view = new ReplaceableImageView(&window);
    window.show();

    const auto chooserStartsIn = [&](const char* chosen) {
        QTest::mouseDClick(view, Qt::LeftButton);
        // The events a test sends pass the sheet, which a user's second click would not reach.
        QList<appkit::OpenPanel*> panels = window.findChildren<appkit::OpenPanel*>();
        EXPECT_FALSE(panels.isEmpty());
        if (panels.isEmpty()) {
            return QString();
        }
        appkit::OpenPanel* panel = panels.takeFirst();
        for (appkit::OpenPanel* other : panels) {
            other->reject();
        }
        // Taken before any choice: it is the folder the panel opened in.
        QString folder = panel->directory().absolutePath();
        if (chosen) {
            panel->selectFile(files.path(chosen));
            static_cast<QDialog*>(panel)->accept();
        } else {
            // Escape cancels as a user would.
            QTest::keyClick(panel, Qt::Key_Escape);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finishReading();
        return folder;
    };
    // Nothing has been chosen yet, so the chooser opens in Pictures.
    EXPECT_EQ(chooserStartsIn(nullptr), QDir(home.path()).filePath(QStringLiteral("Pictures")));
    // A cancel does not move it, so the chooser opens in Pictures again; choosing good.png records
    // that file's folder.
    EXPECT_EQ(chooserStartsIn("good.png"), QDir(home.path()).filePath(QStringLiteral("Pictures")));
    EXPECT_EQ(view->image().size(), (graphics::Size{3, 2}));
    // The third opening starts where good.png lay, the Files folder.
    EXPECT_EQ(chooserStartsIn(nullptr), QDir(files.folder.path()).absolutePath());
    qputenv("HOME", savedHome);
}

#include "ReplaceableImageViewTest.moc"
