#pragma once

#include "platform/controls/FieldType.h"
#include "platform/controls/RecordCursorValues.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace platform {

class DatabaseConnection;

// A read-only, scrollable snapshot of the records of one SELECT statement.
// The statement is always prepared and its values bound, never pasted into
// the text. The cursor stands before the first record (BOF), on a record, or
// after the last (EOF); an empty result is both BOF and EOF.
class RecordCursor {
public:
    enum State : int { Closed = 0, Open = 1 };

    // `absolutePosition` while no record is current.
    static constexpr int kNoPosition = -1;
    static constexpr int kBeforeFirst = -2;
    static constexpr int kAfterLast = -3;

    // Runs the statement on the connection and takes its records; the cursor
    // stands on the first record. False with `lastError` set, and the cursor
    // closed, when the connection is not open, the text holds a second
    // statement, or the database rejects it.
    bool open(const DatabaseConnection& connection, const QString& statement,
              const QVariantList& boundValues = {});
    void close();
    State state() const { return m_open ? Open : Closed; }
    QString lastError() const { return m_lastError; }

    // Runs the statement again with the same values and stands on the first
    // record. On failure the cursor is closed.
    bool requery();

    bool bof() const;
    bool eof() const;
    // The current record's position from 1, or one of the constants above.
    int absolutePosition() const;
    // The number of records; -1 while closed.
    int recordCount() const;

    // Moves fail (false, `lastError` set, position unchanged) when closed,
    // when the result is empty (first and last), and when moving further out
    // from BOF or EOF. A relative move past either end stops on BOF or EOF.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int records);

    int fieldCount() const;
    // The field's name as the result names it; "" for an index out of range.
    QString fieldName(int index) const;
    // The index of the field by name (case-insensitive), or -1.
    int fieldIndex(const QString& name) const;
    // Throws RuntimeError 9 for an index out of range or a closed cursor.
    FieldType fieldType(int index) const;

    // The current record's value: a null QVariant for Null. Throws
    // RuntimeError 9 for an unknown field and RuntimeError 5 when no record
    // is current.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // How many values have been read since the cursor was made: the measure
    // of a caller that should read only what it shows.
    qint64 valuesRead() const { return m_valuesRead; }

private:
    struct Field {
        QString name;
        FieldType type = FieldType::Empty;
    };

    bool execute();
    bool fail(const QString& message);
    bool moveTo(int position);
    int checkedFieldIndex(int index) const;

    const DatabaseConnection* m_connection = nullptr;
    QString m_statement;
    QVariantList m_boundValues;
    bool m_open = false;
    QString m_lastError;
    QVector<Field> m_fields;
    // Record r's field f at r * fieldCount + f.
    RecordCursorValues m_values;
    int m_recordCount = 0;
    // 0 is BOF, 1..count a record, count + 1 EOF.
    int m_position = 0;
    mutable qint64 m_valuesRead = 0;
};

} // namespace platform
