// Saving into a SQLite store: the keys of new rows, and writing and removing rows in one transaction.

#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"
#include "store/SQLiteStore.h"
#include "store/SQLiteStoreColumns.h"
#include "store/SQLiteStoreFiles.h"
#include "store/SQLiteStoreSchema.h"
#include "store/ValueTransformer.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <sqlite3.h>

namespace store {

namespace {

using sqliteSchema::joinTable;
using sqliteSchema::quoted;
using sqliteSchema::utf8;

// Raised inside a save to abandon its transaction with a message for the user.
struct SaveFailure
{
    // The message is a complete sentence; save() puts the store's path in front of it.
    QString message;
};

// The element at index, or a default one past the end.
template <typename T> T valueAt(const std::vector<T>& values, qsizetype index)
{
    // A short row vector or a negative index gives a default value. An index of -1 converts to a
    // huge size_t and gives an invalid QVariant, which is bound as NULL.
    return size_t(index) < values.size() ? values[size_t(index)] : T();
}

// Binds value to parameter index; the returned bytes must outlive the statement's next step.
QByteArray bindValue(SQLite::Statement& statement, int index, const AttributeDescription& attribute,
                     const QVariant& value)
{
    // An invalid value is stored as NULL whatever the attribute's type.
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
        // Booleans are stored as 1 or 0, which readColumn reads back as nonzero or zero.
        statement.bind(index, value.toBool() ? 1 : 0);
        return {};
    case AttributeType::binary: {
        QByteArray bytes = value.toByteArray();
        // bindNoCopy leaves the bytes where they are until the statement runs. Returning bytes
        // hands that same buffer to the caller, who must keep it until exec.
        statement.bindNoCopy(index, static_cast<const void*>(bytes.constData()), int(bytes.size()));
        return bytes;
    }
    case AttributeType::transformable: {
        const std::shared_ptr<const ValueTransformer> transformer =
            ValueTransformer::valueTransformer(attribute.valueTransformerName);
        // Unlike reading, a missing transformer throws and abandons the whole save.
        if (!transformer)
            throw SaveFailure{"There is no value transformer named \"" + attribute.valueTransformerName +
                              "\" for the attribute " + attribute.name + "."};
        QByteArray bytes = transformer->transformedValue(value);
        // A null result is stored as NULL; an empty but non-null array is stored as an empty blob.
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

// The highest key for each entity is cached in m_lastKeys after the first call. It starts as
// MAX(Z_PK), or 0 for a table that is not there yet. An empty table's MAX is NULL, which also
// gives 0, and keys 3 and 9 give 9. The count goes to takeKeys with that cached value.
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

// Runs inside save's transaction and reports failure by throwing SaveFailure or SQLite::Exception.
// Columns are bound in the same attribute-then-to-one order the table was made with. For updates,
// each to-many membership is replaced as a whole.
void SQLiteStore::writeRows(const std::vector<EntityRow>& rows, bool insert)
{
    // One prepared statement per entity, reused for its rows.
    QHash<const EntityDescription*, std::shared_ptr<SQLite::Statement>> statements;
    for (const EntityRow& entry : rows) {
        const EntityDescription& entity = *entry.entity;
        // The columns are built without the absent set, so every model column is written. save has
        // added any absent schema before this runs.
        const SQLiteStoreColumns columns(entity);
        const QStringList names = columns.names();
        // Statements are cached for this call only, one per entity, and are reused across that
        // entity's rows.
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
                // Z_PK = Z_PK keeps the SET list valid for an entity with no columns. It takes no
                // parameter, so the key is bound last.
                QStringList assignments{"Z_PK = Z_PK"};
                for (const QString& name : names)
                    assignments.append(quoted(name) + " = ?");
                sql =
                    "UPDATE " + quoted(entity.name()) + " SET " + assignments.join(", ") + " WHERE Z_PK = ?";
            }
            statement = std::make_shared<SQLite::Statement>(*m_database, utf8(sql));
        }
        // The statement may have run for the previous row of the same entity, so it is reset and
        // cleared first.
        statement->reset();
        statement->clearBindings();
        // Holds each row's blob buffers bound without copying until exec below.
        std::vector<QByteArray> keepAlive;
        int index = 1;
        if (insert)
            statement->bind(index++, static_cast<int64_t>(entry.row.primaryKey));
        for (const AttributeDescription* attribute : columns.attributes)
            keepAlive.push_back(bindValue(*statement, index++, *attribute,
                                          valueAt(entry.row.attributes, entity.indexOf(*attribute))));
        for (const RelationshipDescription* relationship : columns.toOne) {
            const QList<qint64> keys = valueAt(entry.row.relationships, entity.indexOf(*relationship));
            // Only the first key is stored: keys {5, 8} store 5, and an empty list stores NULL.
            if (keys.isEmpty())
                statement->bind(index++);
            else
                statement->bind(index++, static_cast<int64_t>(keys.first()));
        }
        if (!insert)
            statement->bind(index++, static_cast<int64_t>(entry.row.primaryKey));
        statement->exec();
        // A change count other than 1 means no row had this Z_PK, and the throw abandons the
        // transaction.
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
            // Z_ORDER counts from 0 in list order, and readRows sorts by it. Repeated keys are
            // written as given; readRows drops the repeats.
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
    // A store opened to be read only refuses before anything is checked or reopened.
    if (m_access == Access::readOnly)
        return failure(Error::Code::storeSaveFailed,
                       "The store at " + m_path + " could not be saved: it was opened to be read only.");
    // The files may have changed since the store was opened; nothing is written through a pipe or
    // another name.
    if (std::optional<QString> problem = sqliteFiles::problem(m_path, sqliteFiles::Use::writing))
        return failure(Error::Code::storeSaveFailed,
                       "The store at " + m_path + " could not be saved: " + *problem);
    // A store opened read-only and immutable is reopened for writing before the transaction
    // begins.
    if (m_readOnly) {
        if (Result<void> writable = reopen(m_path, true); !writable)
            return failure(Error::Code::storeSaveFailed, writable.error().message());
    }
    try {
        // If this scope is left without commit, the Transaction rolls back, undoing schema
        // additions, deletes and writes together.
        SQLite::Transaction transaction(*m_database);
        const bool upgrades =
            !m_absent.tables.isEmpty() || !m_absent.columns.isEmpty() || !m_absent.indexes.isEmpty();
        // The missing tables, columns and indexes are created inside the same transaction, so a
        // failed save leaves the file and m_absent as they were.
        if (upgrades)
            m_absent.addTo(*m_database, *m_model);
        for (const auto& [entity, key] : request.deleted) {
            SQLite::Statement remove(*m_database,
                                     utf8("DELETE FROM " + quoted(entity->name()) + " WHERE Z_PK = ?"));
            remove.bind(1, static_cast<int64_t>(key));
            remove.exec();
            // Join rows go in both directions: rows where the deleted object is the source in its
            // own to-many tables, and rows where it is the target in any to-many relationship
            // whose destination is its entity.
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
        // m_absent is cleared only after a successful commit, so reads keep treating the schema as
        // absent until then.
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
