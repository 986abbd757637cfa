#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct TSelectExtractionOptions {
    bool IncludeSelectKeyword = true;
    bool TrimWhitespace = true;
    bool HandleSubqueries = true;
    bool CaseSensitive = false;
};

struct TSelectExtractionResult {
    bool Success = false;
    QString ErrorMessage;
    QString SelectClause;
    QString FieldsOnly;
    // Absent when the extraction failed.
    std::optional<QStringList> FieldsList;
};

// Takes one SELECT statement apart, aware of literals, comments and parentheses.
class TSQLSelectExtractor {
public:
    TSQLSelectExtractor();

    void SetDefaultOptions();
    void SetRobustOptions();
    void SetSimpleOptions();

    TSelectExtractionResult ExtractSelect(const QString& SQL);
    TSelectExtractionResult ExtractSelect(const QString& SQL, const TSelectExtractionOptions& AOptions);

    QString GetSelectClause(const QString& SQL);
    QString GetSelectFields(const QString& SQL);
    QStringList GetFieldsList(const QString& SQL);
    bool IsValidSQL(const QString& SQL) const;
    QString GetSelectAndFromClause(const QString& SQL);
    QString GetFromClause(const QString& SQL);
    QString GetWhereClause(const QString& SQL, bool IncludeRW);
    QString GetOrderByClause(const QString& SQL, bool IncludeRW);
    QString GetGroupByClause(const QString& SQL, bool IncludeRW);
    bool FindFieldOnList(const QString& SQL, const QString& FieldFind, QString& Alias, QString& FieldName,
                         QString& FieldNick, QString& FieldComplete);

    QString CleanSQL(const QString& SQL) const;
    QString RemoveComments(const QString& SQL) const;
    QStringList SplitFields(const QString& text) const;

    const QString& OriginalSQL() const { return FOriginalSQL; }
    const TSelectExtractionOptions& Options() const { return FOptions; }
    void setOptions(const TSelectExtractionOptions& o) { FOptions = o; }

private:
    // 0-based position of the top-level FROM keyword in the cleaned text, or -1.
    qsizetype FindFromPosition(const QString& clean) const;
    QString searchCopy(const QString& clean) const;
    // Body of a clause opened by `keyword` (blank before, blank or end after) and ended by `enders`;
    // `anyDepth` takes the keyword inside parentheses too.
    QString clauseBody(const QString& SQL, const QString& keyword, const QStringList& enders,
                       bool anyDepth = false) const;

    QString FOriginalSQL;
    QString FCleanSQL;
    TSelectExtractionOptions FOptions;
};
