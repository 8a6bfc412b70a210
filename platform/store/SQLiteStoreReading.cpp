// Reading a SQLite store: fetches, the statements they keep, and the lengths of texts.

#include "foundation/Diagnostics.h"
#include "foundation/Utf8Text.h"
#include "store/EntityDescription.h"
#include "store/SQLiteStore.h"
#include "store/SQLiteStoreColumns.h"
#include "store/SQLiteStoreSchema.h"
#include "store/SQLiteTextLength.h"
#include "store/ValueTransformer.h"

#include <QSet>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace store {

namespace {

using sqliteSchema::joinTable;
using sqliteSchema::quoted;
using sqliteSchema::utf8;

// Resets a kept statement when its read ends, however it ends, so that it holds no read open.
class ReadStatement
{
public:
    // Borrows a statement owned by the store's cache of kept statements (see readStatement), so
    // the guard must not outlive that cache entry.
    explicit ReadStatement(SQLite::Statement& statement)
        : m_statement(statement)
    {}
    // Runs on a normal return and when a SQLite::Exception unwinds the read. tryReset is used
    // because a destructor must not throw.
    ~ReadStatement() { m_statement.tryReset(); }
    // Not copyable, so each guard resets its statement once, at the end of its own scope.
    ReadStatement(const ReadStatement&) = delete;
    ReadStatement& operator=(const ReadStatement&) = delete;

    SQLite::Statement* operator->() const { return &m_statement; }
    SQLite::Statement& operator*() const { return m_statement; }

private:
    SQLite::Statement& m_statement;
};

// A stored value whose SQLite storage class does not fit the attribute's type reads as an invalid
// QVariant (missing) instead of being converted. All integer widths come back as qlonglong after a
// range check.
QVariant readColumn(const SQLite::Column& column, const AttributeDescription& attribute)
{
    const int type = column.getType();
    switch (attribute.type) {
    case AttributeType::string:
        if (type != SQLITE_TEXT)
            return {};
        // The length comes from getBytes(), so the decoded text does not stop at an embedded zero
        // byte.
        return foundation::Utf8Text::decode(QByteArrayView(column.getText(), column.getBytes()));
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64: {
        if (type != SQLITE_INTEGER)
            return {};
        const qint64 n = column.getInt64();
        // The column holds 64-bit integers. A value outside the attribute's width, such as 40000
        // in an integer16 (above 32767), reads as missing instead of being truncated.
        if (attribute.type == AttributeType::integer16 &&
            (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()))
            return {};
        if (attribute.type == AttributeType::integer32 &&
            (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            return {};
        return QVariant(qlonglong(n));
    }
    case AttributeType::floatingPoint:
        // An INTEGER value is accepted too and read as a double: 3 reads as 3.0.
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return {};
        return column.getDouble();
    case AttributeType::boolean:
        if (type != SQLITE_INTEGER)
            return {};
        // Any nonzero integer is true, so a stored 2 reads as true.
        return column.getInt64() != 0;
    case AttributeType::binary:
        if (type != SQLITE_BLOB)
            return {};
        // The blob bytes are copied into the QByteArray, so the value outlives the statement's
        // next step.
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    case AttributeType::transformable: {
        if (type != SQLITE_BLOB)
            return {};
        const std::shared_ptr<const ValueTransformer> transformer =
            ValueTransformer::valueTransformer(attribute.valueTransformerName);
        // A missing transformer makes only this value missing; the rest of the fetch goes on.
        if (!transformer) {
            foundation::warning("no value transformer named \"" + attribute.valueTransformerName +
                                "\"; the value of " + attribute.name + " reads as missing");
            return {};
        }
        return transformer->reverseTransformedValue(
            QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes()));
    }
    case AttributeType::undefined:
        return {};
    }
    return {};
}

} // namespace

// An absent table yields no rows. Z_PK and the stored columns are selected in SQLiteStoreColumns
// order, and the filter is pushed into SQL only where SQLite compares values the same way; any
// other predicate adds no WHERE clause. With keyOnly, rows whose objects the caller already holds
// come back with only their key and empty, correctly sized value lists.
Result<QList<StoreRow>> SQLiteStore::readRows(const EntityDescription& entity, const Predicate& predicate,
                                              std::optional<qint64> primaryKey, const KeyFilter& keyOnly)
{
    // The table belongs to an entity added to the model later and does not exist until the next
    // save creates it, so it reads as empty.
    if (m_absent.tables.contains(entity.name()))
        return QList<StoreRow>();
    // Columns recorded as absent are left out, so the SELECT names only columns the file has.
    const SQLiteStoreColumns columns(entity, m_absent.columns.value(entity.name()));
    const QStringList names = columns.names();
    QStringList selected{"Z_PK"};
    for (const QString& name : names)
        selected.append(quoted(name));
    QString where;

    // Narrow by the predicate where SQLite compares like we do: plain text and numbers.
    const AttributeDescription* filter = predicate.isAll() ? nullptr : entity.attribute(predicate.key());
    const QVariant& wanted = predicate.value();
    bool bindFilter = false;
    if (primaryKey) {
        where = " WHERE Z_PK = ?";
    } else if (filter && std::find(columns.attributes.begin(), columns.attributes.end(), filter) !=
                             columns.attributes.end()) {
        // The value's type must match as well: an integer32 filter with the QString "5" is neither
        // text nor number here and adds no WHERE clause.
        const bool isText = filter->type == AttributeType::string && wanted.typeId() == QMetaType::QString;
        const bool isNumber =
            (filter->type == AttributeType::integer16 || filter->type == AttributeType::integer32 ||
             filter->type == AttributeType::integer64 || filter->type == AttributeType::floatingPoint) &&
            (wanted.typeId() == QMetaType::LongLong || wanted.typeId() == QMetaType::Int ||
             wanted.typeId() == QMetaType::Double);
        // An invalid value becomes IS NULL for any attribute type, including those that are never
        // bound.
        if (!wanted.isValid()) {
            where = " WHERE " + quoted(filter->name) + " IS NULL";
        } else if (isText || isNumber) {
            where = " WHERE " + quoted(filter->name) + " = ?";
            bindFilter = true;
        }
    }
    // The SQL text is the cache key, so the key-only read and the full read keep separate
    // statements. Parameter 1 is the primary key when there is one, otherwise the filter value
    // bound in its own SQLite type.
    const auto prepared = [&](const QString& what) -> SQLite::Statement& {
        SQLite::Statement& query =
            readStatement("SELECT " + what + " FROM " + quoted(entity.name()) + where + " ORDER BY Z_PK");
        if (primaryKey)
            query.bind(1, static_cast<int64_t>(*primaryKey));
        else if (bindFilter && wanted.typeId() == QMetaType::QString)
            query.bind(1, utf8(wanted.toString()));
        else if (bindFilter && wanted.typeId() == QMetaType::Double)
            query.bind(1, wanted.toDouble());
        else if (bindFilter)
            query.bind(1, static_cast<int64_t>(wanted.toLongLong()));
        return query;
    };

    try {
        // Keys are read until keyOnly rejects one. If every key is held, that list is the result.
        // Otherwise the full read follows. For example, with keys 1, 2 and 3 where 2 is not held,
        // the loop stops after 2 and everything is read again.
        if (keyOnly) {
            // When the caller holds every row's object, the keys alone are read.
            QList<StoreRow> keys;
            const ReadStatement query(prepared(QStringLiteral("Z_PK")));
            bool allHeld = true;
            while (allHeld && query->executeStep()) {
                StoreRow row;
                row.primaryKey = query->getColumn(0).getInt64();
                allHeld = keyOnly(row.primaryKey);
                // The lists are sized to the entity so callers can index any attribute or
                // relationship, even though they are left empty.
                row.attributes.resize(entity.attributes().size());
                row.relationships.resize(entity.relationships().size());
                keys.append(std::move(row));
            }
            if (allHeld)
                return keys;
        }
        const ReadStatement statement(prepared(selected.join(", ")));
        SQLite::Statement& query = *statement;

        QList<StoreRow> rows;
        // Rows of objects the caller holds are not decoded (colours and fonts are archived values).
        QSet<qint64> keysOnly;
        while (query.executeStep()) {
            StoreRow row;
            row.primaryKey = query.getColumn(0).getInt64();
            row.attributes.resize(entity.attributes().size());
            row.relationships.resize(entity.relationships().size());
            if (keyOnly && keyOnly(row.primaryKey)) {
                keysOnly.insert(row.primaryKey);
                rows.append(std::move(row));
                continue;
            }
            // Column 0 is Z_PK. The attributes and then the to-one keys follow in the order of
            // columns.attributes and columns.toOne, which this count relies on columns.names() to
            // match.
            int index = 1;
            for (const AttributeDescription* attribute : columns.attributes)
                row.attributes[size_t(entity.indexOf(*attribute))] =
                    readColumn(query.getColumn(index++), *attribute);
            for (const RelationshipDescription* relationship : columns.toOne) {
                const SQLite::Column column = query.getColumn(index++);
                // A NULL, non-integer, zero or negative key means no destination, and the
                // relationship's list stays empty.
                if (column.getType() == SQLITE_INTEGER && column.getInt64() > 0)
                    row.relationships[size_t(entity.indexOf(*relationship))].append(column.getInt64());
            }
            rows.append(std::move(row));
        }

        for (const RelationshipDescription* relationship : columns.toMany) {
            const QString table = quoted(joinTable(entity, *relationship));
            QHash<qint64, QList<qint64>> members;
            // Up to 32 rows are looked up one by one through the Z_SOURCE index. Above that, the
            // whole join table is scanned once and grouped by source, including sources not among
            // the rows, which are simply never looked up.
            if (rows.size() <= 32) {
                const ReadStatement join(
                    readStatement("SELECT Z_TARGET FROM " + table + " WHERE Z_SOURCE = ? ORDER BY Z_ORDER"));
                for (const StoreRow& row : rows) {
                    // The previous row's step ran to the end, so the statement is reset before the
                    // new key is bound.
                    join->reset();
                    join->bind(1, static_cast<int64_t>(row.primaryKey));
                    while (join->executeStep()) {
                        if (join->getColumn(0).getType() == SQLITE_INTEGER)
                            members[row.primaryKey].append(join->getColumn(0).getInt64());
                    }
                }
            } else {
                const ReadStatement join(
                    readStatement("SELECT Z_SOURCE, Z_TARGET FROM " + table + " ORDER BY Z_SOURCE, Z_ORDER"));
                while (join->executeStep()) {
                    if (join->getColumn(1).getType() == SQLITE_INTEGER)
                        members[join->getColumn(0).getInt64()].append(join->getColumn(1).getInt64());
                }
            }
            // Targets keep their Z_ORDER order, with non-positive and repeated keys dropped:
            // stored targets 4, 0, 4, 7 give 4, 7.
            for (StoreRow& row : rows) {
                if (keysOnly.contains(row.primaryKey))
                    continue;
                QList<qint64>& keys = row.relationships[size_t(entity.indexOf(*relationship))];
                QSet<qint64> seen;
                for (qint64 key : members.value(row.primaryKey)) {
                    if (key > 0 && !seen.contains(key)) {
                        seen.insert(key);
                        keys.append(key);
                    }
                }
            }
        }
        return rows;
    } catch (const SQLite::Exception& exception) {
        return failure(Error::Code::storeReadFailed, "The store at " + m_path + " could not be read: " +
                                                         QString::fromUtf8(exception.what()) + ".");
    }
}

SQLite::Statement& SQLiteStore::readStatement(const QString& sql)
{
    // The statement sits behind a unique_ptr, so the reference returned stays put when the map
    // grows.
    std::unique_ptr<SQLite::Statement>& statement = m_readStatements[utf8(sql)];
    if (!statement) {
        statement = std::make_unique<SQLite::Statement>(*m_database, utf8(sql));
    } else {
        // A reused statement is reset and its bindings cleared, so no earlier read's step or
        // parameter carries over.
        statement->reset();
        statement->clearBindings();
    }
    return *statement;
}

Result<QList<StoreRow>> SQLiteStore::fetchRows(const EntityDescription& entity, const Predicate& predicate,
                                               const KeyFilter& keyOnly)
{
    return readRows(entity, predicate, std::nullopt, keyOnly);
}

Result<std::optional<StoreRow>> SQLiteStore::fetchRow(const EntityDescription& entity, qint64 primaryKey)
{
    // Z_PK is the table's primary key, so the list holds at most one row. No row gives an empty
    // optional, not a failure.
    Result<QList<StoreRow>> rows = readRows(entity, Predicate::all(), primaryKey);
    if (!rows)
        return failure(rows.error());
    if (rows->isEmpty())
        return std::optional<StoreRow>();
    return std::optional<StoreRow>(rows->first());
}

// bounds maps attribute names to length limits. Names that are not stored string attributes, or
// whose column is absent, are skipped. Each matching row is reported once, for the first of its
// attributes over its limit in the order bounds is iterated.
Result<QList<PersistentStore::LongText>> SQLiteStore::textsLongerThan(const EntityDescription& entity,
                                                                      const QHash<QString, qint64>& bounds)
{
    QList<LongText> texts;
    if (m_absent.tables.contains(entity.name()))
        return texts;
    const QSet<QString> absent = m_absent.columns.value(entity.name());
    QStringList attributes;
    QStringList tests;
    for (auto bound = bounds.begin(); bound != bounds.end(); ++bound) {
        const AttributeDescription* attribute = entity.attribute(bound.key());
        if (!attribute || attribute->type != AttributeType::string ||
            !SQLiteStoreColumns::isStored(*attribute) || absent.contains(bound.key()))
            continue;
        attributes.append(bound.key());
        // Counted where the text lies; the text is never handed over.
        tests.append(sqliteTextLength::longerThan(quoted(bound.key()), bound.value()));
    }
    // With nothing to test, no query is run; the WHERE clause would otherwise be empty.
    if (attributes.isEmpty())
        return texts;
    try {
        // One pass over the table, however many texts a row has: reaching those stored after a picture
        // reads through its pages.
        SQLite::Statement query(*m_database,
                                utf8("SELECT Z_PK, " + tests.join(", ") + " FROM " + quoted(entity.name()) +
                                     " WHERE " + tests.join(" OR ") + " ORDER BY Z_PK"));
        while (query.executeStep()) {
            for (int index = 0; index < attributes.size(); ++index) {
                // Column 0 is Z_PK, so test i is column i + 1.
                if (query.getColumn(index + 1).getInt() != 0) {
                    texts.append({query.getColumn(0).getInt64(), attributes[index]});
                    break;
                }
            }
        }
        return texts;
    } catch (const SQLite::Exception& exception) {
        return failure(Error::Code::storeReadFailed, "The store at " + m_path + " could not be read: " +
                                                         QString::fromUtf8(exception.what()) + ".");
    }
}

} // namespace store
