#include "store/SQLiteStore.h"

#include "foundation/Diagnostics.h"
#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"
#include "store/SQLiteStoreColumns.h"
#include "store/SQLiteStoreDatabase.h"
#include "store/SQLiteStoreFiles.h"
#include "store/SQLiteStoreSchema.h"
#include "store/ValueTransformer.h"

#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace store {

namespace {

using sqliteSchema::joinTable;
using sqliteSchema::quoted;
using sqliteSchema::utf8;

// Raised inside a save to abandon its transaction with a message for the user.
struct SaveFailure
{
    QString message;
};

// Resets a kept statement when its read ends, however it ends, so that it holds no read open.
class ReadStatement
{
public:
    explicit ReadStatement(SQLite::Statement& statement)
        : m_statement(statement)
    {}
    ~ReadStatement() { m_statement.tryReset(); }
    ReadStatement(const ReadStatement&) = delete;
    ReadStatement& operator=(const ReadStatement&) = delete;

    SQLite::Statement* operator->() const { return &m_statement; }
    SQLite::Statement& operator*() const { return m_statement; }

private:
    SQLite::Statement& m_statement;
};

// The element at index, or a default one past the end.
template <typename T> T valueAt(const std::vector<T>& values, qsizetype index)
{
    return size_t(index) < values.size() ? values[size_t(index)] : T();
}

std::shared_ptr<const ValueTransformer> transformerFor(const AttributeDescription& attribute)
{
    return ValueTransformer::valueTransformer(attribute.valueTransformerName);
}

QVariant readColumn(const SQLite::Column& column, const AttributeDescription& attribute)
{
    const int type = column.getType();
    switch (attribute.type) {
    case AttributeType::string:
        if (type != SQLITE_TEXT)
            return {};
        return QString::fromUtf8(column.getText(), column.getBytes());
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64: {
        if (type != SQLITE_INTEGER)
            return {};
        const qint64 n = column.getInt64();
        if (attribute.type == AttributeType::integer16 &&
            (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()))
            return {};
        if (attribute.type == AttributeType::integer32 &&
            (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            return {};
        return QVariant(qlonglong(n));
    }
    case AttributeType::floatingPoint:
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return {};
        return column.getDouble();
    case AttributeType::boolean:
        if (type != SQLITE_INTEGER)
            return {};
        return column.getInt64() != 0;
    case AttributeType::binary:
        if (type != SQLITE_BLOB)
            return {};
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    case AttributeType::transformable: {
        if (type != SQLITE_BLOB)
            return {};
        const std::shared_ptr<const ValueTransformer> transformer = transformerFor(attribute);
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

// Binds value to parameter index; the returned bytes must outlive the statement's next step.
QByteArray bindValue(SQLite::Statement& statement, int index, const AttributeDescription& attribute,
                     const QVariant& value)
{
    if (!value.isValid()) {
        statement.bind(index);
        return {};
    }
    switch (attribute.type) {
    case AttributeType::string:
        statement.bind(index, utf8(value.toString()));
        return {};
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        return {};
    case AttributeType::floatingPoint:
        statement.bind(index, value.toDouble());
        return {};
    case AttributeType::boolean:
        statement.bind(index, value.toBool() ? 1 : 0);
        return {};
    case AttributeType::binary: {
        QByteArray bytes = value.toByteArray();
        statement.bindNoCopy(index, static_cast<const void*>(bytes.constData()), int(bytes.size()));
        return bytes;
    }
    case AttributeType::transformable: {
        const std::shared_ptr<const ValueTransformer> transformer = transformerFor(attribute);
        if (!transformer)
            throw SaveFailure{"There is no value transformer named \"" + attribute.valueTransformerName +
                              "\" for the attribute " + attribute.name + "."};
        QByteArray bytes = transformer->transformedValue(value);
        if (bytes.isNull())
            statement.bind(index);
        else
            statement.bindNoCopy(index, static_cast<const void*>(bytes.constData()), int(bytes.size()));
        return bytes;
    }
    case AttributeType::undefined:
        statement.bind(index);
        return {};
    }
    return {};
}

} // namespace

SQLiteStore::SQLiteStore(QString identifier, QString path, std::shared_ptr<const ManagedObjectModel> model,
                         std::unique_ptr<SQLite::Database> database, Access access, bool readOnly,
                         SQLiteStoreAbsentSchema absent)
    : PersistentStore(std::move(identifier), std::move(path))
    , m_model(std::move(model))
    , m_database(std::move(database))
    , m_access(access)
    , m_readOnly(readOnly)
    , m_absent(std::move(absent))
{}

SQLiteStore::~SQLiteStore() = default;

Result<std::unique_ptr<PersistentStore>> SQLiteStore::open(const QString& path,
                                                           std::shared_ptr<const ManagedObjectModel> model,
                                                           const QString& identifier, Access access)
{
    if (path.isEmpty())
        return failure(Error::Code::storeOpenFailed, "A SQLite store needs a file path.");
    // Only a missing file becomes a new store; whatever else is there must already be one.
    const bool exists = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    if (!exists && access == Access::readOnly)
        return failure(Error::Code::storeOpenFailed,
                       "The store at " + path + " could not be opened: there is no such file.");
    Result<SQLiteStoreDatabase> opened =
        exists ? SQLiteStoreDatabase::openExisting(path, *model, false, access)
               : SQLiteStoreDatabase::createNew(
                     path, *model,
                     identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : identifier);
    if (!opened)
        return failure(opened.error());
    return std::unique_ptr<PersistentStore>(new SQLiteStore(opened->identifier, path, std::move(model),
                                                            std::move(opened->database), access,
                                                            opened->readOnly, std::move(opened->absent)));
}

Result<void> SQLiteStore::reopen(const QString& path, bool forWriting)
{
    Result<SQLiteStoreDatabase> opened =
        SQLiteStoreDatabase::openExisting(path, *m_model, forWriting, m_access);
    if (!opened)
        return failure(opened.error());
    if (opened->identifier != m_identifier)
        return failure(Error::Code::storeOpenFailed, "The file at " + path + " holds a different store.");
    m_readStatements.clear();
    m_database = std::move(opened->database);
    m_readOnly = opened->readOnly;
    m_absent = std::move(opened->absent);
    m_path = path;
    return {};
}

Result<void> SQLiteStore::setPath(const QString& path)
{
    if (Result<void> reopened = reopen(path, !m_readOnly); !reopened)
        return reopened;
    m_lastKeys.clear();
    return {};
}

Result<QList<StoreRow>> SQLiteStore::readRows(const EntityDescription& entity, const Predicate& predicate,
                                              std::optional<qint64> primaryKey, const KeyFilter& keyOnly)
{
    if (m_absent.tables.contains(entity.name()))
        return QList<StoreRow>();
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
        const bool isText = filter->type == AttributeType::string && wanted.typeId() == QMetaType::QString;
        const bool isNumber =
            (filter->type == AttributeType::integer16 || filter->type == AttributeType::integer32 ||
             filter->type == AttributeType::integer64 || filter->type == AttributeType::floatingPoint) &&
            (wanted.typeId() == QMetaType::LongLong || wanted.typeId() == QMetaType::Int ||
             wanted.typeId() == QMetaType::Double);
        if (!wanted.isValid()) {
            where = " WHERE " + quoted(filter->name) + " IS NULL";
        } else if (isText || isNumber) {
            where = " WHERE " + quoted(filter->name) + " = ?";
            bindFilter = true;
        }
    }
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
        if (keyOnly) {
            // When the caller holds every row's object, the keys alone are read.
            QList<StoreRow> keys;
            const ReadStatement query(prepared(QStringLiteral("Z_PK")));
            bool allHeld = true;
            while (allHeld && query->executeStep()) {
                StoreRow row;
                row.primaryKey = query->getColumn(0).getInt64();
                allHeld = keyOnly(row.primaryKey);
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
            int index = 1;
            for (const AttributeDescription* attribute : columns.attributes)
                row.attributes[size_t(entity.indexOf(*attribute))] =
                    readColumn(query.getColumn(index++), *attribute);
            for (const RelationshipDescription* relationship : columns.toOne) {
                const SQLite::Column column = query.getColumn(index++);
                if (column.getType() == SQLITE_INTEGER && column.getInt64() > 0)
                    row.relationships[size_t(entity.indexOf(*relationship))].append(column.getInt64());
            }
            rows.append(std::move(row));
        }

        for (const RelationshipDescription* relationship : columns.toMany) {
            const QString table = quoted(joinTable(entity, *relationship));
            QHash<qint64, QList<qint64>> members;
            if (rows.size() <= 32) {
                const ReadStatement join(
                    readStatement("SELECT Z_TARGET FROM " + table + " WHERE Z_SOURCE = ? ORDER BY Z_ORDER"));
                for (const StoreRow& row : rows) {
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
    std::unique_ptr<SQLite::Statement>& statement = m_readStatements[utf8(sql)];
    if (!statement) {
        statement = std::make_unique<SQLite::Statement>(*m_database, utf8(sql));
    } else {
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
    Result<QList<StoreRow>> rows = readRows(entity, Predicate::all(), primaryKey);
    if (!rows)
        return failure(rows.error());
    if (rows->isEmpty())
        return std::optional<StoreRow>();
    return std::optional<StoreRow>(rows->first());
}

Result<qint64> SQLiteStore::reservePrimaryKeys(const EntityDescription& entity, qint64 count)
{
    auto it = m_lastKeys.find(entity.name());
    if (it == m_lastKeys.end() && m_absent.tables.contains(entity.name())) {
        it = m_lastKeys.insert(entity.name(), 0);
    } else if (it == m_lastKeys.end()) {
        qint64 last = 0;
        try {
            SQLite::Statement query(*m_database, utf8("SELECT MAX(Z_PK) FROM " + quoted(entity.name())));
            if (query.executeStep() && query.getColumn(0).getType() == SQLITE_INTEGER)
                last = std::max<qint64>(0, query.getColumn(0).getInt64());
        } catch (const SQLite::Exception& exception) {
            return failure(Error::Code::storeSaveFailed, "The store at " + m_path + " could not be saved: " +
                                                             QString::fromUtf8(exception.what()) + ".");
        }
        it = m_lastKeys.insert(entity.name(), last);
    }
    return takeKeys(*it, count, entity);
}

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
        // length() counts the characters of a text where it lies; the text is never handed over.
        tests.append("(typeof(" + quoted(bound.key()) + ") = 'text' AND length(" + quoted(bound.key()) +
                     ") > " + QString::number(bound.value()) + ")");
    }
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

void SQLiteStore::writeRows(const std::vector<EntityRow>& rows, bool insert)
{
    // One prepared statement per entity, reused for its rows.
    QHash<const EntityDescription*, std::shared_ptr<SQLite::Statement>> statements;
    for (const EntityRow& entry : rows) {
        const EntityDescription& entity = *entry.entity;
        const SQLiteStoreColumns columns(entity);
        const QStringList names = columns.names();
        std::shared_ptr<SQLite::Statement>& statement = statements[&entity];
        if (!statement) {
            QString sql;
            if (insert) {
                QStringList quotedNames{"Z_PK"};
                QStringList marks{"?"};
                for (const QString& name : names) {
                    quotedNames.append(quoted(name));
                    marks.append("?");
                }
                sql = "INSERT INTO " + quoted(entity.name()) + " (" + quotedNames.join(", ") + ") VALUES (" +
                      marks.join(", ") + ")";
            } else {
                QStringList assignments{"Z_PK = Z_PK"};
                for (const QString& name : names)
                    assignments.append(quoted(name) + " = ?");
                sql =
                    "UPDATE " + quoted(entity.name()) + " SET " + assignments.join(", ") + " WHERE Z_PK = ?";
            }
            statement = std::make_shared<SQLite::Statement>(*m_database, utf8(sql));
        }
        statement->reset();
        statement->clearBindings();
        std::vector<QByteArray> keepAlive;
        int index = 1;
        if (insert)
            statement->bind(index++, static_cast<int64_t>(entry.row.primaryKey));
        for (const AttributeDescription* attribute : columns.attributes)
            keepAlive.push_back(bindValue(*statement, index++, *attribute,
                                          valueAt(entry.row.attributes, entity.indexOf(*attribute))));
        for (const RelationshipDescription* relationship : columns.toOne) {
            const QList<qint64> keys = valueAt(entry.row.relationships, entity.indexOf(*relationship));
            if (keys.isEmpty())
                statement->bind(index++);
            else
                statement->bind(index++, static_cast<int64_t>(keys.first()));
        }
        if (!insert)
            statement->bind(index++, static_cast<int64_t>(entry.row.primaryKey));
        statement->exec();
        if (!insert && m_database->getChanges() != 1)
            throw SaveFailure{"A changed " + entity.name() + " no longer exists in the store."};

        for (const RelationshipDescription* relationship : columns.toMany) {
            const QString table = quoted(joinTable(entity, *relationship));
            if (!insert) {
                SQLite::Statement clear(*m_database, utf8("DELETE FROM " + table + " WHERE Z_SOURCE = ?"));
                clear.bind(1, static_cast<int64_t>(entry.row.primaryKey));
                clear.exec();
            }
            SQLite::Statement add(*m_database, utf8("INSERT INTO " + table +
                                                    " (Z_SOURCE, Z_TARGET, Z_ORDER) VALUES (?, ?, ?)"));
            int order = 0;
            for (qint64 key : valueAt(entry.row.relationships, entity.indexOf(*relationship))) {
                add.reset();
                add.bind(1, static_cast<int64_t>(entry.row.primaryKey));
                add.bind(2, static_cast<int64_t>(key));
                add.bind(3, order++);
                add.exec();
            }
        }
    }
}

Result<void> SQLiteStore::save(const StoreSaveRequest& request)
{
    if (m_access == Access::readOnly)
        return failure(Error::Code::storeSaveFailed,
                       "The store at " + m_path + " could not be saved: it was opened to be read only.");
    // The files may have changed since the store was opened; nothing is written through a pipe or
    // another name.
    if (std::optional<QString> problem = sqliteFiles::problem(m_path, sqliteFiles::Use::writing))
        return failure(Error::Code::storeSaveFailed,
                       "The store at " + m_path + " could not be saved: " + *problem);
    if (m_readOnly) {
        if (Result<void> writable = reopen(m_path, true); !writable)
            return failure(Error::Code::storeSaveFailed, writable.error().message());
    }
    try {
        SQLite::Transaction transaction(*m_database);
        const bool upgrades =
            !m_absent.tables.isEmpty() || !m_absent.columns.isEmpty() || !m_absent.indexes.isEmpty();
        if (upgrades)
            m_absent.addTo(*m_database, *m_model);
        for (const auto& [entity, key] : request.deleted) {
            SQLite::Statement remove(*m_database,
                                     utf8("DELETE FROM " + quoted(entity->name()) + " WHERE Z_PK = ?"));
            remove.bind(1, static_cast<int64_t>(key));
            remove.exec();
            for (const EntityDescription* owner : m_model->entities()) {
                for (const RelationshipDescription& relationship : owner->relationships()) {
                    if (!relationship.isToMany)
                        continue;
                    const QString table = quoted(joinTable(*owner, relationship));
                    if (owner == entity) {
                        SQLite::Statement clear(*m_database,
                                                utf8("DELETE FROM " + table + " WHERE Z_SOURCE = ?"));
                        clear.bind(1, static_cast<int64_t>(key));
                        clear.exec();
                    }
                    if (relationship.destinationEntity == entity) {
                        SQLite::Statement clear(*m_database,
                                                utf8("DELETE FROM " + table + " WHERE Z_TARGET = ?"));
                        clear.bind(1, static_cast<int64_t>(key));
                        clear.exec();
                    }
                }
            }
        }
        writeRows(request.inserted, true);
        writeRows(request.updated, false);
        transaction.commit();
        if (upgrades)
            m_absent = {};
        return {};
    } catch (const SaveFailure& saveFailure) {
        return failure(Error::Code::storeSaveFailed,
                       "The store at " + m_path + " could not be saved: " + saveFailure.message);
    } catch (const SQLite::Exception& exception) {
        return failure(Error::Code::storeSaveFailed, "The store at " + m_path + " could not be saved: " +
                                                         QString::fromUtf8(exception.what()) + ".");
    }
}

} // namespace store
