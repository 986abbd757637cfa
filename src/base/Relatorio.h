#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

enum class TOrientacao { Retrato, Paisagem };

struct TColunaRelatorio {
    QString campo;   // column of the data rows
    QString titulo;  // column header
    double largura = 1;  // share of the page width, relative to the other columns
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString mascara;  // numeric display mask ("#,##0.00"); empty = general format
    bool soma = false;  // summed in the group and report totals
    bool cresce = false;  // long texts wrap and the detail line grows in height to hold them
    // Before-print: the text of the cell from the row, in place of the formatted value.
    std::function<QString(const QVariantMap& linha)> texto;
};

// One printed line of the report body, in order.
struct TLinhaImpressao {
    enum Tipo { Quebra, Detalhe, SubTotal, Total, Texto };
    Tipo tipo = Detalhe;
    QString texto;        // Quebra and Texto: the whole line
    QStringList celulas;  // Detalhe, SubTotal, Total: one per column
};

// A report: title band (title, optional logo, header lines), column headers, detail band
// with display masks, optional groups with subtotals, totals of summed columns and the
// summary band. Rows come from a query or are added one by one. Painted, previewed,
// printed and saved as PDF by the ui layer.
class TRelatorioImpresso {
public:
    QString titulo;
    QStringList cabecalho;  // header band lines under the title
    QList<TColunaRelatorio> colunas;
    QStringList resumo;     // summary band lines after the totals
    TOrientacao orientacao = TOrientacao::Retrato;
    QString logotipo;       // image file; empty = none
    QString rotuloTotal;    // written in the first column not summed of the totals line
    QString rotuloSubTotal;

    // Groups: a new group starts when this column's value changes; its header line is
    // textoQuebra(first row of the group), and summed columns get a subtotal line.
    QString campoQuebra;
    std::function<QString(const QVariantMap& linha)> textoQuebra;

    TColunaRelatorio& adicionaColuna(const QString& campo, const QString& titulo, double largura = 1,
                                     Qt::Alignment alinhamento = Qt::AlignLeft, const QString& mascara = {},
                                     bool soma = false);

    void limpaDados() { m_linhas.clear(); }
    void adicionaLinha(const QVariantMap& linha);
    void carrega(QSqlQuery& consulta);
    int quantidadeLinhas() const { return int(m_linhas.size()); }
    const QVariantMap& linha(int i) const { return m_linhas.at(i); }

    // Text of a value with a column's mask (TextoValor).
    static QString formata(const QVariant& valor, const QString& mascara);

    // The body as printed lines: groups, details, subtotals, totals and summary lines.
    QList<TLinhaImpressao> monta() const;

private:
    QStringList celulas(const QVariantMap& linha) const;
    QStringList totais(const QList<int>& linhas, const QString& rotulo) const;
    bool temSoma() const;

    QList<QVariantMap> m_linhas;  // column names in lower case
};
