#pragma once

#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

typedef struct st_mysql_res MYSQL_RES;
class MariaDriver;

// The result of one text statement, or of every statement of a multi-statement batch: all of
// the server's answers are read at once (one round trip), the first set is current and
// nextResult() moves on. Values get the types Qt's MySQL driver gave them.
class MariaResult : public QSqlResult {
public:
    explicit MariaResult(const MariaDriver* driver);
    ~MariaResult() override;

protected:
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool reset(const QString& query) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    bool nextResult() override;
    void detachFromResultSet() override;
    QVariant handle() const override;

private:
    struct Set {
        MYSQL_RES* res = nullptr;
        QSqlRecord record;
        QVector<QMetaType> types;
        qint64 affected = 0;
        quint64 insertId = 0;
    };
    void cleanup();
    void activate(int set);
    MariaDriver* driver() const;

    QVector<Set> m_sets;
    int m_current = -1;
    int m_rowAt = -1;  // the row m_row holds
    char** m_row = nullptr;
    unsigned long* m_lengths = nullptr;
};
