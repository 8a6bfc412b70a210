/*
 * Presents the screenshots of a ScreenshotArrangement as a flat Qt list model and keeps its rows
 * in step with the arrangement's order. Each rearranged signal runs followArrangement, which turns
 * the new order into row removals, moves and inserts rather than a reset, so views keep their
 * rows, selection and scroll position. Revisions reported by ScreenshotRevisions become
 * dataChanged on the revision role alone. A drag carries the screenshots' object URIs, archived
 * under the entity name as MIME type; a drop resolves them through the store back to screenshots
 * and hands them to the arrangement to move.
 */
#include "app/list/ScreenshotListModel.h"

#include "document/editing/ScreenshotArrangement.h"
#include "foundation/Diagnostics.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "model/entities/Screenshot.h"
#include "model/entities/ScreenshotRevisions.h"
#include "store/ManagedObjectContext.h"
#include "store/PersistentStoreCoordinator.h"

#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace pelorama::app {
namespace {

// Doubles as the drag's MIME type through mimeType(), so only data archived by this model's
// mimeData passes canDropMimeData.
const QString entityName = QStringLiteral("Screenshot");

} // namespace

ScreenshotListModel::ScreenshotListModel(document::ScreenshotArrangement& arrangement, QObject* parent)
    : QAbstractListModel(parent)
    , m_arrangement(&arrangement)
{
    connect(&arrangement, &document::ScreenshotArrangement::rearranged, this,
            &ScreenshotListModel::followArrangement);
    // Fills the rows from the arrangement's current order once; after that only the rearranged
    // signal changes them.
    followArrangement();
    // Without a context no revisions are followed, and data() reports revision 0 for every row.
    if (store::ManagedObjectContext* context = arrangement.context()) {
        m_revisions = &model::ScreenshotRevisions::of(*context);
        connect(m_revisions, &model::ScreenshotRevisions::revised, this,
                &ScreenshotListModel::screenshotsRevised);
    }
}

ScreenshotListModel::~ScreenshotListModel() = default;

QString ScreenshotListModel::mimeType()
{
    return entityName;
}

model::Screenshot* ScreenshotListModel::screenshotAt(int row) const
{
    // Any row out of range, including the -1 that rowOf gives for an absent screenshot, yields
    // null instead of failing.
    return row >= 0 && row < m_screenshots.size() ? m_screenshots[row] : nullptr;
}

int ScreenshotListModel::rowOf(const model::Screenshot* screenshot) const
{
    for (qsizetype row = 0; row < m_screenshots.size(); ++row) {
        if (m_screenshots[row] == screenshot)
            return int(row);
    }
    return -1;
}

void ScreenshotListModel::followArrangement()
{
    if (!m_arrangement)
        return;
    const QList<model::Screenshot*> screenshots = m_arrangement->screenshots();
    // Views read this through isRearranging, so they can ignore selection changes that the
    // removals and moves below cause while the rows are only partly in the new order.
    m_rearranging = true;
    // Screenshots that went are removed, those that stay are moved into their new order, and new ones
    // are inserted where they belong.
    const QSet<const model::Screenshot*> wanted(screenshots.cbegin(), screenshots.cend());
    // Walks from the bottom so that removing a row leaves the indexes of the rows still to be
    // checked unchanged.
    for (int row = int(m_screenshots.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_screenshots[row]))
            continue;
        beginRemoveRows({}, row, row);
        m_screenshots.removeAt(row);
        endRemoveRows();
    }
    // After the removals every row left is in the new order; staying is that order without the new
    // screenshots, so it holds the same screenshots as the rows, only arranged as wanted.
    const QSet<const model::Screenshot*> present(m_screenshots.cbegin(), m_screenshots.cend());
    QList<model::Screenshot*> staying = screenshots;
    staying.removeIf([&](model::Screenshot* screenshot) { return !present.contains(screenshot); });
    // Rows above row already match, so the screenshot sought always lies below it and every move
    // goes upward, where row is the right destination. Example: rows A B C against staying C A B:
    // row 0 moves C from 2 to 0, giving C A B, and rows 1 and 2 then match.
    for (int row = 0; row < staying.size(); ++row) {
        if (m_screenshots[row] == staying[row])
            continue;
        const int from = int(m_screenshots.indexOf(staying[row]));
        beginMoveRows({}, from, from, {}, row);
        m_screenshots.move(from, row);
        endMoveRows();
    }
    // The rows now follow the new order with the new screenshots missing; each mismatch is one of
    // those and is inserted in place. Example: rows C A against C X A: row 1 inserts X, and row 2
    // then matches A.
    for (int row = 0; row < screenshots.size(); ++row) {
        if (row < m_screenshots.size() && m_screenshots[row] == screenshots[row])
            continue;
        beginInsertRows({}, row, row);
        m_screenshots.insert(row, screenshots[row]);
        endInsertRows();
    }
    m_rearranging = false;
}

void ScreenshotListModel::screenshotsRevised(const QList<model::Screenshot*>& screenshots)
{
    // A table of rows built once, so each revised screenshot costs one lookup; screenshots not in
    // the list are skipped.
    QHash<const model::Screenshot*, int> rows;
    for (int row = 0; row < m_screenshots.size(); ++row)
        rows.insert(m_screenshots[row], row);
    for (model::Screenshot* screenshot : screenshots) {
        if (const int row = rows.value(screenshot, -1); row >= 0)
            emit dataChanged(index(row), index(row), {revisionRole});
    }
}

int ScreenshotListModel::rowCount(const QModelIndex& parent) const
{
    // Flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_screenshots.size());
}

QVariant ScreenshotListModel::data(const QModelIndex& index, int role) const
{
    model::Screenshot* screenshot = index.isValid() ? screenshotAt(index.row()) : nullptr;
    if (!screenshot)
        return {};
    switch (role) {
    case screenshotRole:
        return QVariant::fromValue(screenshot);
    case revisionRole:
        return QVariant::fromValue(m_revisions ? m_revisions->revision(*screenshot) : quint64(0));
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return screenshot->name();
    default:
        return {};
    }
}

Qt::ItemFlags ScreenshotListModel::flags(const QModelIndex& index) const
{
    // Drops are enabled on the invalid index as well, so a drop on the empty space below the last
    // row is accepted; only real rows can be dragged.
    const Qt::ItemFlags base = QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QMimeData* ScreenshotListModel::mimeData(const QModelIndexList& indexes) const
{
    // Several indexes of one row collapse to one, and sorting keeps the archived URIs in list
    // order whatever order the selection came in.
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QVariantList uris;
    for (int row : rows) {
        if (model::Screenshot* screenshot = screenshotAt(row))
            uris.append(screenshot->objectID().uriRepresentation());
    }
    // The caller takes ownership; where archiving fails the data carries no payload, which
    // canDropMimeData then refuses.
    auto* data = new QMimeData;
    if (const auto archive = foundation::KeyedArchiver().archivedData(uris))
        data->setData(mimeType(), *archive);
    return data;
}

bool ScreenshotListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                          const QModelIndex&) const
{
    return data && action == Qt::MoveAction && data->hasFormat(mimeType());
}

bool ScreenshotListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent)
{
    // Qt's convention: an ignored action counts as handled.
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    // The unarchiver is limited to arrays and URLs; anything else, or a result that is not a list,
    // refuses the drop.
    const auto unarchived = foundation::KeyedUnarchiver({QStringLiteral("Array"), QStringLiteral("URL")})
                                .unarchivedObject(data->data(mimeType()));
    if (!unarchived || unarchived->typeId() != QMetaType::QVariantList)
        return false;
    store::ManagedObjectContext* context = m_arrangement ? m_arrangement->context() : nullptr;
    store::PersistentStoreCoordinator* coordinator =
        context ? context->persistentStoreCoordinator() : nullptr;
    if (!context || !coordinator) {
        foundation::warning(
            QStringLiteral("Could not resolve managed object context and/or persistent store coordinator!"));
        return false;
    }
    // Objects that are gone meanwhile are skipped; the others still move.
    QList<model::Screenshot*> dragged;
    for (const QVariant& value : unarchived->toList()) {
        const std::optional<store::ManagedObjectID> id =
            coordinator->managedObjectIDForURIRepresentation(value.toUrl());
        if (!id)
            continue;
        if (auto* screenshot = qobject_cast<model::Screenshot*>(context->objectWithID(*id)))
            dragged.append(screenshot);
    }
    // A drop on a row goes before it; row -1, a drop with no position, goes after the last row.
    const int target = parent.isValid() ? parent.row() : (row < 0 ? rowCount() : row);
    // The rows here change only through followArrangement, not by the drop itself.
    return m_arrangement && m_arrangement->moveScreenshots(dragged, target);
}

} // namespace pelorama::app
