/*
 * Replaces the view's picture from a dropped or chosen file. Both ways lead to loadImageFile,
 * which reads and decodes the file on the worker pool and handles the result on the main thread.
 * An unreadable file raises an alert. A readable one goes to takeImageFile, which writes it to the
 * bound key path or shows it directly, then tells the delegate. m_loadCount makes sure only the
 * newest load counts. m_clickCount and m_lastClick turn quick presses into the double-click that
 * opens the chooser.
 */
#include "tessaline/Tessaline/ReplaceableImageView.h"

#include "appkit/core/StartingFolders.h"
#include "appkit/widgets/FileErrorAlert.h"
#include "appkit/widgets/ImageFileDrop.h"
#include "appkit/widgets/OpenPanel.h"
#include "foundation/Diagnostics.h"
#include "foundation/KeyValueCoding.h"
#include "foundation/KeyValueError.h"
#include "foundation/WorkerPool.h"
#include "tessaline/Tessaline/ReplaceableImageViewDelegate.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace tessaline {

ReplaceableImageView::ReplaceableImageView(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setMinimumSize(32, 32);
}

ReplaceableImageView::~ReplaceableImageView() = default;

void ReplaceableImageView::setImage(const graphics::Image& image)
{
    // Repaints before notifying, so listeners that query the view already see the new picture.
    m_image = image;
    update();
    emit imageChanged();
}

void ReplaceableImageView::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

void ReplaceableImageView::bindValue(QObject* observedObject, const QString& keyPath)
{
    // Drops any earlier binding first, so a null object leaves the view unbound rather than still
    // tied to the old object.
    unbindValue();
    if (!observedObject) {
        return;
    }
    m_boundObject = observedObject;
    m_boundKeyPath = keyPath;
    m_valueBinding = std::make_unique<Binding>(observedObject, keyPath, this, QStringLiteral("image"), false);
}

void ReplaceableImageView::unbindValue()
{
    m_valueBinding.reset();
    m_boundObject = nullptr;
    m_boundKeyPath.clear();
}

bool ReplaceableImageView::performDragOperation(const QMimeData* data)
{
    const QUrl url = appkit::ImageFileDrop::imageFileUrl(data);
    if (url.isEmpty()) {
        return false;
    }
    // true marks a drop, so a failed read also logs a warning in addition to showing the alert.
    loadImageFile(url, true);
    return true;
}

void ReplaceableImageView::selectImage()
{
    auto* panel = new appkit::OpenPanel;
    panel->setPrompt(tr("Choose"));
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(false);
    panel->setCanCreateDirectories(false);
    panel->setAllowedFileTypes(appkit::ImageFileDrop::readableFileExtensions());
    panel->setDirectory(appkit::StartingFolders::folderFor(QString::fromLatin1(chosenPicturesFolderKind),
                                                           QStandardPaths::PicturesLocation));
    // The sheet can answer after the view is gone; the guarded pointer is then null and the answer
    // is ignored.
    QPointer<ReplaceableImageView> self(this);
    panel->beginSheetModal(window(), [self, panel](appkit::OpenPanel::Response response) {
        if (!self || response != appkit::OpenPanel::Response::ok) {
            return;
        }
        const QUrl url = panel->url();
        if (!url.isEmpty()) {
            // Only a local file's folder is remembered as the chooser's next starting folder.
            if (url.isLocalFile()) {
                appkit::StartingFolders::remember(QString::fromLatin1(chosenPicturesFolderKind),
                                                  QFileInfo(url.toLocalFile()).absolutePath());
            }
            self->loadImageFile(url, false);
        }
    });
}

void ReplaceableImageView::loadImageFile(const QUrl& url, bool dropped)
{
    using Reading = foundation::Expected<graphics::ImageFile, graphics::ImageFileError>;
    // Each load takes a new number. A finished read whose number no longer equals m_loadCount
    // belongs to an earlier file and is dropped, busy cursor included, because the newer load is
    // still running.
    const quint64 load = ++m_loadCount;
    setCursor(Qt::BusyCursor);
    // The watcher is a child of the view, so the view's destruction takes the watcher and this
    // connection with it, and the result then reaches nobody.
    auto* reading = new QFutureWatcher<Reading>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, load, url, dropped] {
        // Deleted later rather than now, because this runs inside the watcher's own signal.
        reading->deleteLater();
        if (load != m_loadCount) {
            return;
        }
        unsetCursor();
        const Reading read = reading->result();
        if (!read) {
            if (dropped) {
                foundation::warning(QStringLiteral("could not fetch image data!"));
            }
            appkit::FileErrorAlert::present(this, url.toLocalFile(), read.error().message());
            return;
        }
        takeImageFile(*read);
    });
    // The connection is made before the future is set, so a read that ends at once still reaches
    // the handler.
    reading->setFuture(
        QtConcurrent::run(&foundation::workerPool(), &graphics::ImageFile::read, url.toLocalFile()));
}

void ReplaceableImageView::takeImageFile(const graphics::ImageFile& file)
{
    // With a bound object, the picture goes only through the key path and comes back by the
    // binding. If the binding remains but its object is gone, the picture is neither stored nor
    // shown, yet the delegate is still told.
    if (m_boundObject) {
        try {
            foundation::setValueForKeyPath(m_boundObject, QVariant::fromValue(file.image()), m_boundKeyPath);
        } catch (const foundation::KeyValueError& error) {
            foundation::warning(
                QStringLiteral("could not store the image: %1").arg(QString::fromUtf8(error.what())));
            // A failed store returns before the delegate hears of a picture that was never taken.
            return;
        }
    } else if (!m_valueBinding) {
        setImage(file.image());
    }
    // Only a delegate of the delegate type is told; any other object, or one already destroyed, is
    // skipped.
    if (auto* delegate = qobject_cast<ReplaceableImageViewDelegate*>(m_delegate.data())) {
        delegate->replaceableImageViewDidLoadImageData(this, file.data());
    }
}

void ReplaceableImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a point, so the one-point stroke falls on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath bezel;
    bezel.addRoundedRect(frame, 4, 4);
    painter.fillPath(bezel, palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(bezel);

    const graphics::Size size = m_image.size();
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (m_image.isEmpty() || size.width <= 0 || size.height <= 0 || area.isEmpty()) {
        return;
    }
    // Proportionally down to fit, never up, centred.
    const double scale = std::min({1.0, area.width() / size.width, area.height() / size.height});
    // Area 200×100 and image 400×100 give scale min(1, 0.5, 1) = 0.5, so the target is 200×50,
    // centred in the area.
    QRectF target(0, 0, size.width * scale, size.height * scale);
    target.moveCenter(area.center());
    // The representation is chosen in device pixels, so a high-density screen gets a larger
    // bitmap. If none is found, only the bezel is drawn.
    const qreal ratio = devicePixelRatioF();
    if (const graphics::BitmapImageRep* rep =
            m_image.bestRepresentation(target.width() * ratio, target.height() * ratio)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, rep->bitmap());
    }
}

void ReplaceableImageView::handleClick(bool doubleClick)
{
    const bool continues =
        m_lastClick.isValid() && m_lastClick.elapsed() <= QApplication::doubleClickInterval();
    // A double-click event makes the count at least 2. A press within the interval of the last
    // click adds one; a later press starts over at 1.
    m_clickCount = doubleClick ? std::max(2, m_clickCount + 1) : (continues ? m_clickCount + 1 : 1);
    m_lastClick.start();
}

void ReplaceableImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    handleClick(false);
    // Any further press within the double-click interval also opens the chooser, not only the
    // double-click event.
    if (m_clickCount >= 2) {
        selectImage();
    }
}

void ReplaceableImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    handleClick(true);
    selectImage();
}

void ReplaceableImageView::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter and move both check the data, so a drag stays accepted only while it carries an image
    // file the decoders read.
    if (appkit::ImageFileDrop::canAccept(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ReplaceableImageView::dragMoveEvent(QDragMoveEvent* event)
{
    if (appkit::ImageFileDrop::canAccept(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ReplaceableImageView::dropEvent(QDropEvent* event)
{
    // The drop is accepted only when a read has actually started.
    if (performDragOperation(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace tessaline
