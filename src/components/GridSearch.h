#pragma once

#include "DataSet.h"
#include "SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// One search condition of the grid.
class TSearchParam {
public:
    TSearchParam() { Clear(); }
    void Clear();

    QString NomeDoCampo;
    QString NomeDoCampoFim;
    QString TextoPesquisado;
    int ItemIndex = -1;
    QString Operador;
    TFieldType DataType = TFieldType::ftUnknown;
    QString Condicao;
    // The SQL tokens of a BETWEEN, in order (the local filter writes them apart).
    QStringList Valores;
};

// Writes one value as an SQL literal with the connection's escaping.
using LiteralFn = std::function<QString(const QVariant&)>;

// Who wrote a search value: a parameter of the screen's statement (":name") may come
// only from the program; the same text typed by the user is a value like any other.
enum class SearchValueSource { User, Program };

// Sets TextoPesquisado (and may normalise Operador) from a typed or programmatic value.
// Every value becomes an escaped literal or a plain number; only a whole parameter
// reference (":name") from the program is written as it is.
void BuildSearchValue(TSearchParam& p, const QVariant& value, const LiteralFn& literal, SearchValueSource source,
                      const FormatSettings& f = FormatoBR());

// The local decimal separator turned into the SQL decimal point ("12,5" -> "12.5").
QString LocalDecimalToSql(const QString& text, const FormatSettings& f = FormatoBR());

// A date typed with the local settings (dd/mm/yyyy), or an invalid date.
QDate ReadLocalDate(const QVariant& v, const FormatSettings& f = FormatoBR());

// One programmatic search condition.
class THideSearchProp {
public:
    QString Coluna;
    QString ColunaFim;
    QString Operador;
    QVariant TextoPesquisa;
    int IndiceColuna = -1;
    TFieldType TipoDeDado = TFieldType::ftUnknown;
    bool MeEncontre = true;
};

// Record limit: show only the last `Value` records of a table.
struct TLimit {
    int Value = 0;
    QString PrimaryKey;
    QString TableName;
};
