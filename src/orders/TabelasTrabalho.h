#pragma once

#include "DataSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class Database;
struct ItemTemp;

// A working table's rows held in memory only, for a run that writes nothing: the columns
// (names and types) are read once from the table itself, the ids are given here, and every
// column not given holds 0 or an empty text, as the table's defaults do.
class LinhasMemoria {
public:
    // `tabela` is one of the program's own table names, never outside input.
    void colunas(Database& db, const QString& tabela);
    bool prontas() const { return !m_dados.Definition.isEmpty(); }
    DataSet& dados() { return m_dados; }
    const DataSet& dados() const { return m_dados; }
    int linhas() const { return int(m_dados.Records.size()); }
    QVariant valor(int linha, const QString& coluna) const;
    // Returns the new row's id; keys name columns, ignoring case.
    qint64 insere(const QVariantMap& valores);
    void altera(qint64 id, const QVariantMap& valores);
    void exclui(qint64 id);
    void limpa();
    // The dataset shows the rows as they are now.
    void reabre();

private:
    int coluna(const QString& nome) const;
    int linhaDoId(qint64 id) const;
    MemDataSet m_dados;
    qint64 m_proximo = 1;
};

// The spread discount of one working item (id, discount, PIS/COFINS base, ST, IPI value).
struct DescontoItem {
    qint64 id = 0;
    double desconto = 0;
    double basePisCofins = 0;
    double st = 0;
    double vlIpi = 0;
};

// Where the order being typed keeps its rows (items, gifts, exchanges): the representative's
// server tables, or rows in memory that never reach the database, so that a run with SELECT
// rights alone types and prices an order. Chosen once, when the order is made.
class TabelasTrabalho {
public:
    virtual ~TabelasTrabalho() = default;
    // False when nothing typed is ever written: the checks that only guard a write are skipped.
    virtual bool escreve() const = 0;

    virtual DataSet& itens() = 0;
    virtual DataSet& brindes() = 0;
    virtual DataSet& trocas() = 0;

    // Empties this representative's rows of every working table.
    virtual void limpa() = 0;
    // (Re)opens the rows; the server items show a failed read and try once more, false when
    // both failed.
    virtual bool abreItens() = 0;
    virtual void abreBrindes() = 0;
    virtual void abreTrocas() = 0;
    // Opens the items on rows read elsewhere.
    virtual void recebeItens(ResultadoConsulta lidos) = 0;

    // Returns the new row's id; throws DbError (a duplicate item among them).
    virtual qint64 insereItem(const ItemTemp& item) = 0;
    virtual void alteraVerba(qint64 id, double verba) = 0;
    virtual void excluiItem(qint64 id) = 0;
    virtual void marcaBonificado(qint64 id, const QString& marca) = 0;
    // Never empty.
    virtual void gravaDescontos(const QList<DescontoItem>& ds) = 0;
    virtual void gravaVerbas(const QList<QPair<qint64, double>>& verbas) = 0;
    // Weight and volume of the items from the products.
    virtual QPair<double, double> pesoVolume() = 0;

    // `valores`: rep, codigo, produto, quantidade, valor.
    virtual void insereBrinde(const SqlParams& valores) = 0;
    virtual void excluiBrinde(qint64 id) = 0;
    // `valores`: codigo, produto, motivo, quantidade, rep.
    virtual void insereTroca(const SqlParams& valores) = 0;
    virtual void excluiTroca(qint64 id) = 0;
};

// The item columns shown with two decimals in the grid.
const QStringList& ColunasMascaradasItens();

std::unique_ptr<TabelasTrabalho> TabelasNoServidor(Database& db, int codigoRep);
std::unique_ptr<TabelasTrabalho> TabelasNaMemoria(Database& db, int codigoRep);
