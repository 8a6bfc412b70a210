/*
 * Checks an opened database against the model and finds the first reason the file cannot serve as
 * its store. Each entity needs a plain rowid table with every model column, Z_PK as its integer
 * primary key, and each to-many join table with Z_SOURCE, Z_TARGET and Z_ORDER. Tables and
 * attribute columns that the model marks as added later may be missing; they are recorded in
 * absent instead, together with any missing indexes, so a later save can make them. A name that
 * matches the model only apart from ASCII letter case is refused, because SQLite would resolve it
 * to the existing object.
 */
#include "store/SQLiteStoreSchemaCheck.h"

#include "foundation/Utf8Text.h"
#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"
#include "store/SQLiteStoreAbsentSchema.h"
#include "store/SQLiteStoreColumns.h"
#include "store/SQLiteStoreSchema.h"

#include <QHash>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>

namespace store::sqliteSchema {
namespace {

// A table's columns by name with their declared type and primary-key position (0 for none).
struct Column
{
    QString type;
    int primaryKey = 0;
};

QHash<QString, Column> tableColumns(SQLite::Database& database, const QString& table)
{
    QHash<QString, Column> columns;
    SQLite::Statement query(database, "SELECT name, type, pk FROM pragma_table_info(?)");
    query.bind(1, utf8(table));
    while (query.executeStep())
        columns.insert(foundation::Utf8Text::decode(query.getColumn(0).getText()),
                       Column{foundation::Utf8Text::decode(query.getColumn(1).getText()).toUpper(),
                              query.getColumn(2).getInt()});
    return columns;
}

// The name of what (a table, view, index or trigger) takes name in the file's schema, if anything does.
// SQLite takes names that differ only by the case of ASCII letters for the same name.
std::optional<QString> nameInSchema(SQLite::Database& database, const QString& name)
{
    // With NOCASE, a stored "Book" is found for the name "book"; the stored spelling is returned
    // so the caller can tell the two apart.
    SQLite::Statement query(database, "SELECT name FROM sqlite_master WHERE name = ? COLLATE NOCASE");
    query.bind(1, utf8(name));
    if (!query.executeStep())
        return std::nullopt;
    return foundation::Utf8Text::decode(query.getColumn(0).getText());
}

bool isInSchema(SQLite::Database& database, const QString& name)
{
    return nameInSchema(database, name).has_value();
}

// Why the schema cannot serve name, when it holds the name in another letter case: SQLite would read
// and write it as name, and refuse to make name beside it.
std::optional<QString> otherCase(const std::optional<QString>& held, const QString& name, const QString& what)
{
    // No problem when nothing holds the name, or when it is held exactly as spelled.
    if (!held || *held == name)
        return std::nullopt;
    return what + " " + *held + " differs from " + name + " only by letter case";
}

// The name with its ASCII capitals made small, as SQLite compares names.
QString foldedName(QString name)
{
    for (QChar& character : name) {
        // Only A to Z are folded, as in SQLite's own name comparison; "Ä" and other letters
        // outside ASCII stay as they are.
        if (character >= u'A' && character <= u'Z')
            character = QChar(character.unicode() + (u'a' - u'A'));
    }
    return name;
}

std::optional<QString> otherCase(const QHash<QString, Column>& columns, const QString& name,
                                 const QString& table)
{
    const QString folded = foldedName(name);
    for (auto column = columns.begin(); column != columns.end(); ++column) {
        // The exact name is excluded, so only a differently cased twin counts: model "title"
        // against a stored "Title".
        if (column.key() != name && foldedName(column.key()) == folded)
            return "the column " + column.key() + " of " + table + " differs from " + name +
                   " only by letter case";
    }
    return std::nullopt;
}

} // namespace

bool isPlainTable(SQLite::Database& database, const QString& name)
{
    // type "table" rules out views and other kinds of object, and wr is nonzero for a WITHOUT
    // ROWID table, so both are rejected.
    SQLite::Statement query(database,
                            "SELECT type, wr FROM pragma_table_list WHERE schema = 'main' AND name = ?");
    query.bind(1, utf8(name));
    return query.executeStep() && query.getColumn(0).getString() == "table" &&
           query.getColumn(1).getInt() == 0;
}

std::optional<QString> problem(SQLite::Database& database, const ManagedObjectModel& model,
                               SQLiteStoreAbsentSchema& absent)
{
    for (const EntityDescription* entity : model.entities()) {
        // A name that is not a plain table fails, unless it differs only by case (reported as
        // such) or belongs to an entity added later and nothing at all holds the name. A view
        // named like an added entity still fails.
        if (!isPlainTable(database, entity->name())) {
            if (std::optional<QString> problem =
                    otherCase(nameInSchema(database, entity->name()), entity->name(), "the table"))
                return problem;
            if (entity->isAddedLater() && !isInSchema(database, entity->name())) {
                absent.tables.insert(entity->name());
                continue;
            }
            return "it has no table for " + entity->name();
        }
        const QHash<QString, Column> present = tableColumns(database, entity->name());
        const SQLiteStoreColumns columns(*entity);
        // Z_PK is checked alongside the model's columns. The only missing column tolerated is one
        // the entity names as an attribute marked as added later.
        for (const QString& name : QStringList{"Z_PK"} + columns.names()) {
            if (present.contains(name))
                continue;
            if (std::optional<QString> problem = otherCase(present, name, entity->name()))
                return problem;
            if (const AttributeDescription* attribute = entity->attribute(name);
                attribute && attribute->isAddedLater)
                absent.columns[entity->name()].insert(name);
            else
                return "the table " + entity->name() + " has no column " + name;
        }
        for (const AttributeDescription* attribute : columns.attributes) {
            // A missing index never fails the check; it is only recorded, for a save to create.
            if (attribute->isIndexed && !isInSchema(database, indexName(*entity, *attribute)))
                absent.indexes[entity->name()].insert(attribute->name);
        }
        // Z_PK must be declared INTEGER and be the only primary-key column. A key declared as
        // PRIMARY KEY (Z_PK, name) gives name pk 2 and fails.
        const bool keyIsRowID = present.value("Z_PK").type == "INTEGER" &&
                                present.value("Z_PK").primaryKey == 1 &&
                                std::none_of(present.begin(), present.end(),
                                             [](const Column& column) { return column.primaryKey > 1; });
        if (!keyIsRowID)
            return "the column Z_PK of " + entity->name() + " is not its integer primary key";
        for (const RelationshipDescription* relationship : columns.toMany) {
            const QString table = joinTable(*entity, *relationship);
            if (std::optional<QString> problem = otherCase(nameInSchema(database, table), table, "the table"))
                return problem;
            const QHash<QString, Column> join =
                isPlainTable(database, table) ? tableColumns(database, table) : QHash<QString, Column>();
            for (const char* name : {"Z_SOURCE", "Z_TARGET", "Z_ORDER"}) {
                if (std::optional<QString> problem = otherCase(join, name, table))
                    return problem;
                if (!join.contains(name))
                    return "it has no table for " + entity->name() + "." + relationship->name;
            }
        }
    }
    return std::nullopt;
}

} // namespace store::sqliteSchema
