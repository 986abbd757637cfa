#pragma once

#include <QString>

#include <memory>

class DataSet;
struct FilterNode;

// A dataset's local filter: comparisons of fields with texts and numbers ("=", "<>", "<",
// "<=", ">", ">=", a "*" wildcard in a text), IN lists and IS [NOT] NULL, joined by AND,
// OR and NOT with parentheses. Throws ComponentError on a malformed expression.
std::shared_ptr<FilterNode> ParseFilter(const QString& expression);

// Whether the dataset's stored row passes the expression; throws ComponentError for a
// field the dataset does not have.
bool FilterAccepts(const FilterNode& expression, const DataSet& ds, int storedRow, Qt::CaseSensitivity cs);
