/*
 * Tests of the canvas view's hit testing, hover and selection frames, caption editing, font link
 * and file drops. They run on an iPhone-sized canvas shown in a 600 x 800 view, scaled by 800 /
 * 2208 and centred between 75-point margins. View points grow upward from the bottom. Events are
 * sent through fixture helpers. delegate.calls records selection reports and the "will" and "did"
 * of each render, and settle() runs before the record is checked. CanvasDropTest adds files on
 * disk, drag events, reading on the render pool and the view's alerts.
 */
#include "CanvasViewFixture.h"
#include "TestFiles.h"
#include "TestPictures.h"
#include "appkit/widgets/Popover.h"
#include "canvas/CaptionEditor.h"
#include "canvas/CaptionFontLink.h"
#include "canvas/FontManager.h"
#include "model/entities/Asset.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DocumentModel.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/rendering/RenderPool.h"
#include "store/ManagedObjectContext.h"
#include "store/PersistentStoreCoordinator.h"
#include "tessaline/Tessaline/HeightForWidthTextField.h"

#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <sys/stat.h>

using pelorama::canvas::CaptionEditor;
using pelorama::canvas::FontManager;
using pelorama::model::Selectable;
using pelorama::model::TextRect;

// An iPhone-sized canvas (1242 x 2208) in a 600 x 800 view: F = (75, 0, 450, 800). Underneath, a
// background; then a picture; then a caption overlapping the picture's top.
class CanvasInteractionTest : public CanvasViewFixture
{
protected:
    // Each test starts from this canvas and an empty record of calls, so its expectations list
    // only what it caused itself.
    CanvasInteractionTest()
    {
        caption =
            TextRect::insertInto(*context, {100, 1800, 1042, 300}, "Hello", graphics::TextAlignment::center,
                                 pelorama::model::VerticalAlignment::top);
        caption->setFont(graphics::Font("AvenirNext-Regular", 60));
        caption->setObjectName("caption");
        view->setCanvas(makeCanvas({1242, 2208}, {background, picture, caption}));
        settle();
        delegate.calls.clear();
    }

    // The view point of a canvas point.
    graphics::Point at(graphics::Point canvasPoint) const { return view->mapping()->viewPoint(canvasPoint); }

    // The size of the picture's own picture, which a drop replaces.
    graphics::Size pictureSize() const { return picture->image().value_or(graphics::Image()).size(); }

    // Member initialisers run before the constructor body, so background and picture exist when
    // the canvas is made.
    pelorama::model::Screenshot* background = makeBackground({1242, 2208}, {0, 0, 1, 1});
    pelorama::model::Image* picture = makePicture({100, 1000, 1042, 900}, green, "picture");
    TextRect* caption = nullptr;
};

TEST_F(CanvasInteractionTest, HitTestingFindsTheTopmostSelectableInsideTheCanvas)
{
    // The worked example: (300, 700) is canvas (621, 1932), inside the caption.
    EXPECT_EQ(view->selectableAt({300, 700}), static_cast<Selectable*>(caption));
    // Where caption and picture overlap the caption, drawn last, wins.
    EXPECT_EQ(view->selectableAt(at({621, 1850})), static_cast<Selectable*>(caption));
    // Canvas (621, 1500) lies in the picture (y 1000 to 1900) and below the caption (y 1800 to
    // 2100).
    EXPECT_EQ(view->selectableAt(at({621, 1500})), static_cast<Selectable*>(picture));
    // The background is no selectable.
    EXPECT_EQ(view->selectableAt(at({621, 500})), nullptr);

    // Left and bottom edges belong to a rectangle, right and top edges do not.
    EXPECT_EQ(view->selectableAt(at({100, 1000})), static_cast<Selectable*>(picture));
    // The picture spans x 100 to 1142, so its right edge is outside.
    EXPECT_EQ(view->selectableAt(at({1142, 1500})), nullptr);
    picture->setRect({0, 0, 1242, 2208});
    caption->setRect({0, 0, 0, 0});
    // With the picture over the whole canvas, view (75, 0) is the canvas's bottom-left corner,
    // which is inside.
    EXPECT_EQ(view->selectableAt({75, 0}), static_cast<Selectable*>(picture));
    // 525 = 75 + 450: the right edge of the canvas in the view.
    EXPECT_EQ(view->selectableAt({525, 400}), nullptr) << "right edge of F";
    EXPECT_EQ(view->selectableAt({300, 800}), nullptr) << "top edge of F";
    EXPECT_EQ(view->selectableAt({74.9, 400}), nullptr) << "margin";

    view->setCanvas(nullptr);
    EXPECT_EQ(view->selectableAt({300, 400}), nullptr);
}

TEST_F(CanvasInteractionTest, APictureReachingIntoTheMarginsIsNotHitThere)
{
    picture->setRect({-500, 1000, 2000, 500});
    EXPECT_EQ(view->selectableAt({300, at({0, 1200}).y}), static_cast<Selectable*>(picture));
    EXPECT_EQ(view->selectableAt({40, at({0, 1200}).y}), nullptr);
    click({40, at({0, 1200}).y});
    EXPECT_EQ(view->selection(), nullptr);
    EXPECT_EQ(delegate.calls, QStringList({"selection:none"}));
}

// The hover checks run only once the window is active and the application reports itself active.
TEST_F(CanvasInteractionTest, HoverHighlightsTheDrawableUnderThePointer)
{
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 30'000));
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);

    hover({300, 700});
    ASSERT_TRUE(view->highlightFrame());
    // Caption {100, 1800, 1042, 300} at scale 800 / 2208 = 0.362319: x = 75 + 100 × 0.362319 =
    // 111.232, y = 652.174, width 377.536, height 108.696.
    EXPECT_NEAR(view->highlightFrame()->origin.x, 111.232, 5e-4);
    EXPECT_NEAR(view->highlightFrame()->origin.y, 652.174, 5e-4);
    EXPECT_NEAR(view->highlightFrame()->size.width, 377.536, 5e-4);
    EXPECT_NEAR(view->highlightFrame()->size.height, 108.696, 5e-4);

    hover(at({621, 1500}));
    EXPECT_EQ(view->highlightFrame(), view->viewRect(*picture));
    hover(at({621, 500}));
    EXPECT_FALSE(view->highlightFrame());

    hover(at({621, 1500}));
    // Leaving the view clears the highlight even though the pointer's last place was on the
    // picture.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->highlightFrame());
    EXPECT_FALSE(view->selectionFrame()) << "hovering selects nothing";
}

TEST_F(CanvasInteractionTest, AClickSelectsAndFramesTheDrawable)
{
    click({300, 700});
    EXPECT_EQ(view->selection(), static_cast<Selectable*>(caption));
    EXPECT_EQ(view->selectionFrame(), view->viewRect(*caption));
    // One report per change of selection, naming the selected object.
    EXPECT_EQ(delegate.calls, QStringList({"selection:caption"}));
    EXPECT_EQ(view->editor(), nullptr) << "one click does not edit";

    click(at({621, 1500}));
    EXPECT_EQ(view->selection(), static_cast<Selectable*>(picture));
    EXPECT_EQ(view->selectionFrame(), view->viewRect(*picture));

    click(at({621, 500}));
    EXPECT_EQ(view->selection(), nullptr);
    EXPECT_FALSE(view->selectionFrame());
    EXPECT_EQ(delegate.calls, QStringList({"selection:caption", "selection:picture", "selection:none"}));

    click({300, 700});
    // A click in the margin deselects just as one on the background does.
    click({20, 400}); // the margin
    EXPECT_EQ(view->selection(), nullptr);
    EXPECT_FALSE(view->selectionFrame());
}

TEST_F(CanvasInteractionTest, TheFrameFollowsTheSelectionWhenTheViewResizes)
{
    click(at({621, 1500}));
    view->resize(300, 400);
    EXPECT_EQ(view->selectionFrame(), view->viewRect(*picture));
    // At 400 points high the scale is 400 / 2208, so the picture's 1042 points show as about
    // 188.8.
    EXPECT_NEAR(view->selectionFrame()->size.width, 1042 * 400.0 / 2208, 1e-9);
}

TEST_F(CanvasInteractionTest, ADoubleClickOnACaptionOpensTheEditorOverIt)
{
    // At 736 / 2208 = 1/3 the caption's 60-point font shows as 20 points in the editor.
    view->resize(414, 736); // the canvas shown 414 points wide: a third of its size
    settle();
    delegate.calls.clear();
    const graphics::Point inside = at({621, 1900});
    doubleClick(inside);
    // Each click of the double click reports the selection once.
    EXPECT_EQ(delegate.calls, QStringList({"selection:caption", "selection:caption"}));
    CaptionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->textRect(), caption);
    EXPECT_EQ(editor->toPlainText(), "Hello");
    EXPECT_EQ(editor->textCursor().selectedText(), "Hello");
    EXPECT_EQ(editor->editorFont(), graphics::Font("AvenirNext-Regular", 20));
    EXPECT_EQ(editor->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    const graphics::Rect frame = view->viewRect(*caption);
    // The caption's frame is bottom-up; the widget geometry is top-down, hence the height minus
    // maxY.
    EXPECT_EQ(
        editor->geometry(),
        QRectF(frame.minX(), view->height() - frame.maxY(), frame.width(), frame.height()).toAlignedRect());
}

TEST_F(CanvasInteractionTest, ADoubleClickOnAPictureOnlySelectsIt)
{
    doubleClick(at({621, 1500}));
    EXPECT_EQ(view->selection(), static_cast<Selectable*>(picture));
    EXPECT_EQ(view->editor(), nullptr);
}

TEST_F(CanvasInteractionTest, ReturnWritesTheTextBackAndRendersOnce)
{
    doubleClick({300, 700});
    CaptionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Bonjour");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(caption->text(), "Bonjour");
    EXPECT_EQ(view->editor(), nullptr);
    settle();
    // Committing the edit renders the canvas once.
    EXPECT_EQ(delegate.count("will"), 1);
    EXPECT_EQ(delegate.count("did"), 1);
}

TEST_F(CanvasInteractionTest, AClickWithTheEditorOpenKeepsTheTextAndDoesNothingElse)
{
    doubleClick({300, 700});
    ASSERT_NE(view->editor(), nullptr);
    QTest::keyClicks(view->editor(), "Typed");
    delegate.calls.clear();

    click(at({621, 1500})); // on the picture
    EXPECT_EQ(caption->text(), "Typed");
    EXPECT_EQ(view->editor(), nullptr);
    // The click that closes the editor commits its text and is used up by that.
    EXPECT_EQ(view->selection(), static_cast<Selectable*>(caption)) << "the click selected nothing";
    EXPECT_TRUE(delegate.calls.isEmpty());

    click(at({621, 1500}));
    EXPECT_EQ(view->selection(), static_cast<Selectable*>(picture));
}

TEST_F(CanvasInteractionTest, LeavingTheEditorUnchangedWritesNothing)
{
    doubleClick({300, 700});
    settle();
    delegate.calls.clear();
    QTest::keyClick(view->editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(caption->text(), "Hello");
    EXPECT_TRUE(delegate.calls.isEmpty()) << "no change, no render";
}

TEST_F(CanvasInteractionTest, TheEditorWritesIntoItsOwnCaption)
{
    TextRect* other =
        TextRect::insertInto(*context, {100, 100, 1042, 300}, "Other", graphics::TextAlignment::left,
                             pelorama::model::VerticalAlignment::top);
    view->setCanvas(makeCanvas({1242, 2208}, {background, caption, other}));
    doubleClick({300, 700});
    ASSERT_NE(view->editor(), nullptr);
    QTest::keyClicks(view->editor(), "Mine");
    // Moving the selection while editing does not move the edit: the text still goes to the
    // caption the editor opened on.
    view->setSelection(other);
    QTest::keyClick(view->editor(), Qt::Key_Tab);
    EXPECT_EQ(caption->text(), "Mine");
    EXPECT_EQ(other->text(), "Other");
}

TEST_F(CanvasInteractionTest, AnotherCanvasCommitsAndClosesTheEditor)
{
    doubleClick({300, 700});
    ASSERT_NE(view->editor(), nullptr);
    QTest::keyClicks(view->editor(), "Kept");
    view->setCanvas(makeCanvas({1242, 2208}, {background}));
    // Replacing the canvas commits the edit before the editor closes.
    EXPECT_EQ(caption->text(), "Kept");
    EXPECT_EQ(view->editor(), nullptr);
    settle();
}

// Text pasted into a caption by mistake, far longer than any caption: the editor refuses it whole and
// says so, and the caption keeps its text.
TEST_F(CanvasInteractionTest, TheEditorRefusesMoreTextThanACaptionTakesAndSaysSo)
{
    doubleClick({300, 700});
    CaptionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QString(50'000, u'x'));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), "Hello");

    QStringList messages;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popover = qobject_cast<appkit::Popover*>(widget); popover && popover->isVisible()) {
            for (auto* field : popover->findChildren<tessaline::HeightForWidthTextField*>())
                messages.append(field->stringValue());
            popover->close();
        }
    }
    // The paste is refused whole, not cut to the limit.
    EXPECT_EQ(messages, QStringList{"A caption takes at most 5000 characters; this would make it 50000."});
    ASSERT_EQ(view->editor(), editor) << "the message does not end the editing";

    // The paste replaces the still-selected "Hello", so the caption ends up exactly the pasted
    // text.
    QApplication::clipboard()->setText(QString(TextRect::maximumTextLength - 5, u'y'));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(caption->text(), QString(TextRect::maximumTextLength - 5, u'y'));
}

// Text pasted from elsewhere brings its own line breaks and control characters; the caption gets line
// breaks and the rest of the text.
TEST_F(CanvasInteractionTest, PastedTextKeepsOnlyTheCharactersACaptionHolds)
{
    doubleClick({300, 700});
    CaptionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QString("One\r\nTwo") + QChar(0x7) + QChar(0) + " three\rfour 😀");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // "\r\n" and a lone "\r" become "\n"; the two control characters are dropped; the emoji stays.
    EXPECT_EQ(caption->text(), "One\nTwo three\nfour 😀");
}

TEST_F(CanvasInteractionTest, TheFontPanelFollowsAndChangesTheSelectedCaption)
{
    FontManager fonts;
    new pelorama::canvas::CaptionFontLink(*view, fonts);
    click({300, 700});
    ASSERT_TRUE(fonts.selectedFont());
    EXPECT_EQ(*fonts.selectedFont(), graphics::Font("AvenirNext-Regular", 60));
    EXPECT_FALSE(fonts.isMultiple());

    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 30'000));
    // The window is made active and the view given focus before a font is chosen.
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    settle();
    delegate.calls.clear();

    QFont chosen("Lato");
    chosen.setWeight(QFont::Bold);
    chosen.setPointSizeF(72);
    fonts.chooseFont(chosen);
    // Size and weight come from the chosen font, while the family stays the caption's own.
    EXPECT_EQ(caption->font().pointSize(), 72);
    EXPECT_TRUE(caption->font().isBold());
    EXPECT_EQ(caption->font().face().designFamily,
              graphics::Font("AvenirNext-Regular", 1).face().designFamily);
    settle();
    EXPECT_EQ(delegate.calls, QStringList({"will", "did"}));

    // Without a caption selected the change goes nowhere.
    click(at({621, 1500}));
    const auto before = caption->font();
    fonts.chooseFont(QFont("Lato", 20));
    EXPECT_EQ(caption->font(), before);
}

// Adds four files in a temporary directory: a 4 x 3 and a 2 x 2 PNG, text named as a PNG, and a
// text file.
class CanvasDropTest : public CanvasInteractionTest
{
protected:
    CanvasDropTest()
    {
        QImage pixels(4, 3, QImage::Format_RGBA8888);
        pixels.fill(Qt::magenta);
        goodFile = directory.filePath("good.png");
        EXPECT_TRUE(pixels.save(goodFile));
        QImage other(2, 2, QImage::Format_RGBA8888);
        other.fill(Qt::cyan);
        secondFile = directory.filePath("second.png");
        EXPECT_TRUE(other.save(secondFile));
        badFile = directory.filePath("bad.png");
        QFile bad(badFile);
        EXPECT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        textFile = directory.filePath("notes.txt");
        QFile text(textFile);
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("notes");
    }

    // Wraps local paths as URLs, the way files dropped from a file manager arrive.
    static std::unique_ptr<QMimeData> files(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    // A drag of data entering the view at viewPoint; whether the view wants it at all.
    bool dragEnter(const QMimeData& data, graphics::Point viewPoint)
    {
        QDragEnterEvent enter(position(viewPoint).toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(view.get(), &enter);
        return enter.isAccepted();
    }

    // Sends event (a move or drop of data at viewPoint) after the drag entered the view there; whether the
    // view accepted it.
    bool sendAfterEntering(QDropEvent& event, const QMimeData& data, graphics::Point viewPoint)
    {
        // As in a real drag, an enter comes before every move or drop.
        dragEnter(data, viewPoint);
        QApplication::sendEvent(view.get(), &event);
        return event.isAccepted();
    }

    // Whether a drag of data that entered the view and moves to viewPoint may drop there.
    bool dragMove(const QMimeData& data, graphics::Point viewPoint)
    {
        QDragMoveEvent move(position(viewPoint).toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        return sendAfterEntering(move, data, viewPoint);
    }

    bool drop(const QMimeData& data, graphics::Point viewPoint)
    {
        QDropEvent event(position(viewPoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return sendAfterEntering(event, data, viewPoint);
    }

    // Lets the files dropped so far be read and their results reach the view.
    void finishReading()
    {
        // Files are read on the render pool; waiting for it and then settling delivers the results
        // to the view.
        pelorama::model::waitForPool(pelorama::model::renderPool());
        settle();
    }

    // The alert the view shows, closed once its texts are taken: the message and the reason.
    std::optional<std::pair<QString, QString>> takeAlert()
    {
        auto* alert = view->findChild<QMessageBox*>();
        if (!alert)
            return std::nullopt;
        const std::pair<QString, QString> texts{alert->text(), alert->informativeText()};
        alert->close();
        // Posted deferred deletions are delivered here, so a closed alert is gone before the next
        // findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(directory, name, bytes);
    }

    QTemporaryDir directory;
    QString goodFile, secondFile, badFile, textFile;
};

TEST_F(CanvasDropTest, APictureTakesTheFirstImageFileDroppedOnItOnceItIsRead)
{
    const auto data = files({goodFile, secondFile});
    const graphics::Point onPicture = at({621, 1500});
    // Of the two files only the first is read.
    EXPECT_TRUE(view->dropTarget(data.get(), onPicture));
    EXPECT_TRUE(dragMove(*data, onPicture));
    EXPECT_EQ(view->highlightFrame(), view->viewRect(*picture));

    EXPECT_TRUE(drop(*data, onPicture));
    EXPECT_FALSE(view->highlightFrame());
    // The cursor stays busy while the file is read.
    EXPECT_EQ(view->cursor().shape(), Qt::BusyCursor) << "the file is being read";
    finishReading();
    EXPECT_EQ(pictureSize(), (graphics::Size{4, 3}));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(takeAlert());
}

TEST_F(CanvasDropTest, CaptionsTheBackgroundAndOtherFilesRefuseDrops)
{
    const auto image = files({goodFile});
    EXPECT_FALSE(view->dropTarget(image.get(), {300, 700})) << "a caption takes no drops";
    EXPECT_FALSE(dragMove(*image, {300, 700}));
    EXPECT_FALSE(view->highlightFrame());
    EXPECT_FALSE(drop(*image, {300, 700}));
    EXPECT_FALSE(view->dropTarget(image.get(), at({621, 500}))) << "background";

    const auto text = files({textFile});
    // A drag of no image file is refused as it enters.
    EXPECT_FALSE(dragEnter(*text, at({621, 1500}))) << "no image file, no interest";
    EXPECT_FALSE(view->dropTarget(text.get(), at({621, 1500})));
    EXPECT_FALSE(drop(*text, at({621, 1500})));
    finishReading();
    // 8 x 8 is the picture's size before any drop.
    EXPECT_EQ(pictureSize(), (graphics::Size{8, 8})) << "the picture is as it was";
    EXPECT_FALSE(takeAlert());
}

TEST_F(CanvasDropTest, AFileThatIsNoPictureIsReportedAsTheErrorItIsAndChangesNothing)
{
    const QByteArray png = solidPng(64, 64, Qt::darkCyan);
    QByteArray noise(5000, Qt::Uninitialized);
    // Deterministic bytes that form no image.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // Text, noise and a picture cut short, each named as a picture.
    for (const QString& path :
         {badFile, write("noise.png", noise), write("cut.png", png.left(png.size() / 2))}) {
        EXPECT_TRUE(drop(*files({path}), at({621, 1500})));
        finishReading();
        const auto alert = takeAlert();
        ASSERT_TRUE(alert) << path.toStdString();
        EXPECT_EQ(alert->first, "The image could not be decoded.");
        EXPECT_EQ(alert->second, QString());
    }
    EXPECT_EQ(pictureSize(), (graphics::Size{8, 8})) << "the picture is as it was";
}

TEST_F(CanvasDropTest, AFileThatCannotBeReadIsReportedWithTheSystemsReason)
{
    EXPECT_TRUE(drop(*files({directory.filePath("missing.png")}), at({621, 1500})));
    finishReading();
    const auto alert = takeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->first, "“missing.png” could not be opened.");
    // The reason is the system's text for the error.
    EXPECT_EQ(alert->second, "No such file or directory");
}

TEST_F(CanvasDropTest, APipeDroppedOnAPictureIsRefusedWithoutWaitingOnIt)
{
    const QString pipe = directory.filePath("pipe.png");
    // Opening a FIFO for reading waits for a writer; the drop is refused before any read.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(drop(*files({pipe}), at({621, 1500})));
    finishReading();
    const auto alert = takeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->first, "“pipe.png” could not be opened.");
    EXPECT_EQ(alert->second, "It is not a regular file but a device, pipe or socket.");
    EXPECT_EQ(pictureSize(), (graphics::Size{8, 8})) << "the picture is as it was";
}

TEST_F(CanvasDropTest, OfTwoDropsOnOnePictureTheLaterWinsWhicheverIsReadFirst)
{
    EXPECT_TRUE(drop(*files({goodFile}), at({621, 1500})));
    EXPECT_TRUE(drop(*files({secondFile}), at({621, 1500})));
    finishReading();
    // The later drop's 2 x 2 picture stays, even if the first file is read last.
    EXPECT_EQ(pictureSize(), (graphics::Size{2, 2}));
}

TEST_F(CanvasDropTest, ADeviceImageTakesADroppedPictureAsOneStepToUndoAndRendersAgain)
{
    QUndoStack undo;
    context->setUndoStack(&undo);
    auto* device = pelorama::model::DeviceImage::insertInto(*context, {621, 1104}, 0.5);
    ASSERT_FALSE(device->rect().isEmpty());
    view->setCanvas(makeCanvas({1242, 2208}, {background, device}));
    settle();
    undo.clear();
    delegate.calls.clear();
    const graphics::Point onDevice = at({device->rect().midX(), device->rect().midY()});

    // The undo stack counts edits, so a refused file must leave it empty.
    EXPECT_TRUE(drop(*files({badFile}), onDevice));
    finishReading();
    ASSERT_TRUE(takeAlert());
    EXPECT_FALSE(device->image());
    EXPECT_FALSE(device->assetIdentifier());
    settle();
    EXPECT_TRUE(delegate.calls.isEmpty()) << "a refused file changes nothing";
    EXPECT_EQ(undo.count(), 0);

    EXPECT_TRUE(drop(*files({goodFile}), onDevice));
    finishReading();
    ASSERT_TRUE(device->image());
    EXPECT_EQ(device->image()->size(), (graphics::Size{4, 3}));
    EXPECT_TRUE(device->assetIdentifier());
    settle();
    EXPECT_EQ(delegate.calls, QStringList({"will", "did"}));
    // Image and asset identifier change together as one undo step.
    EXPECT_EQ(undo.count(), 1);
    undo.undo();
    EXPECT_FALSE(device->image());
    EXPECT_FALSE(device->assetIdentifier());
    // The stack is a local of this test, so the context is detached from it before it goes.
    context->setUndoStack(nullptr);
}

TEST_F(CanvasDropTest, ADeviceImageDeletedWhileItsFileIsReadTakesNothing)
{
    auto* device = pelorama::model::DeviceImage::insertInto(*context, {621, 1104}, 0.5);
    view->setCanvas(makeCanvas({1242, 2208}, {background, device}));
    settle();
    EXPECT_TRUE(drop(*files({goodFile}), at({device->rect().midX(), device->rect().midY()})));
    // The device image is deleted before its file has been read.
    context->deleteObject(device);
    finishReading();
    EXPECT_FALSE(device->image());
    EXPECT_FALSE(device->assetIdentifier());
    const auto assets = context->execute(pelorama::model::Asset::fetchRequest());
    ASSERT_TRUE(assets);
    // No asset is made for a device image deleted while its file was read.
    EXPECT_TRUE(assets->isEmpty()) << "no asset for a picture nobody shows";
}
