/*
 * Exports a representative's generated price list, read from TempTabela, as a CSV file, a
 * spreadsheet or a printed report. On the CSV path, CsvTabela(QSqlQuery) collects the query's
 * column names and values and CsvTabela(colunas, linhas) formats them. The QVariantMap overload
 * sends in-memory rows through the same formatter, in the statement's column order, so both
 * sources give the same file. ExportaCSV and ExportaExcel catch ErroTexto, show it to the user and
 * return false or an empty path. PlanilhaTabela and RelatorioTabela do not catch.
 */
#include "ExportaTabela.h"

#include "Database.h"
#include "Erro.h"
#include "Exporta.h"
#include "Formato.h"
#include "Messages.h"
#include "Planilha.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// The aliases Valor1 to Valor4 become the header names, which CsvTabela upper-cases to VALOR1 to
// VALOR4. Ordering by id keeps the list order.
const char* const kSqlCsvTabela =
    "select codigo, produto, un, ivast, estado, quantidade, v1 as Valor1, v2 as Valor2, v3 as Valor3, v4 as "
    "Valor4, Ipi, PorcStNormal, PorcStSimples from TempTabela where IdRep = :i order by id";
// All columns, keyed by name, for the spreadsheet and the printed report; id order is the list
// order.
const char* const kSqlCarregaTempTabela = "select * from TempTabela where IdRep = :i order by id";

namespace {
// Null or invalid values become empty fields, and doubles go through FloatToStr with FormatoBR.
// Other text is quoted only when it holds the separator, a quote or a line break, with inner
// quotes doubled, so a"b becomes "a""b".
QString textoCsv(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FloatToStr(v.toDouble(), FormatoBR());
    const QString t = v.toString();
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        return u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

// Fails with the file's own reason.
class ArquivoError : public ErroTexto {
public:
    using ErroTexto::ErroTexto;
};
}  // namespace

QString ArquivoCsvTabela()
{
#ifdef Q_OS_WIN
    const QString padrao = QStringLiteral("C:/vortan/Tabela.csv");
#else
    const QString padrao = QDir::home().filePath(QStringLiteral("vortan/Tabela.csv"));
#endif
    const QString v = Settings::value(QStringLiteral("exports/tabela_csv")).toString().trimmed();
    // A setting of blanks only is trimmed to empty and falls back to the default path.
    return v.isEmpty() ? padrao : v;
}

QByteArray CsvTabela(const QStringList& colunas, const QList<QVariantList>& linhas)
{
    QStringList titulos;
    for (const QString& c : colunas)
        titulos << c.toUpper();
    // The header comes first, then one line per row, each ended by CRLF, the last one included.
    QString texto = titulos.join(u';') + QStringLiteral("\r\n");
    for (const QVariantList& linha : linhas) {
        QStringList valores;
        for (const QVariant& v : linha)
            valores << textoCsv(v);
        texto += valores.join(u';') + QStringLiteral("\r\n");
    }
    // The three UTF-8 byte-order-mark bytes come before the encoded text.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

QByteArray CsvTabela(QSqlQuery q)
{
    // Column names come from the query's record, so the header carries the statement's aliases.
    // The query is consumed while it is read.
    const QSqlRecord rec = q.record();
    QStringList colunas;
    for (int c = 0; c < rec.count(); ++c)
        colunas << rec.fieldName(c);
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        for (int c = 0; c < rec.count(); ++c)
            l << q.value(c);
        linhas << l;
    }
    return CsvTabela(colunas, linhas);
}

QByteArray CsvTabela(const QList<QVariantMap>& linhas)
{
    // The CSV statement's names and the work-table columns they read.
    static const QList<QPair<QString, QString>> colunas{
        {"codigo", "Codigo"}, {"produto", "Produto"}, {"un", "Un"}, {"ivast", "IvaSt"}, {"estado", "Estado"},
        {"quantidade", "Quantidade"}, {"Valor1", "v1"}, {"Valor2", "v2"}, {"Valor3", "v3"}, {"Valor4", "v4"},
        {"Ipi", "Ipi"}, {"PorcStNormal", "PorcStNormal"}, {"PorcStSimples", "PorcStSimples"}};
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << c.first;
    QList<QVariantList> valores;
    // A key missing from a row yields an invalid QVariant, which is written as an empty field.
    for (const QVariantMap& l : linhas) {
        QVariantList v;
        for (const auto& c : colunas)
            v << l.value(c.second);
        valores << v;
    }
    return CsvTabela(nomes, valores);
}

bool ExportaCSV(Database& db, int codigoRep, const QString& arquivo)
{
    try {
        const QByteArray csv = CsvTabela(db.query(QString::fromLatin1(kSqlCsvTabela), {{"i", codigoRep}}));
        const QFileInfo info(arquivo);
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(info.absolutePath()))
            throw ArquivoError(QStringLiteral("não foi possível criar a pasta ") + info.absolutePath());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file as it was.
        QSaveFile f(arquivo);
        // Short-circuit order: a failed open skips the write and a short write skips the commit.
        // errorString then gives the file's own reason.
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size() || !f.commit())
            throw ArquivoError(f.errorString());
        Mensagem(QStringLiteral("A Pasta com o arquivo Tabela.csv será aberta. Abrir o arquivo no excell"));
        // Opens the folder, not the file itself.
        AbreArquivo(info.absolutePath());
        return true;
    } catch (const ErroTexto& e) {
        Mensagem(QStringLiteral("Erro função ExportaCSV ") + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return false;
    }
}

QList<QVariantMap> LinhasTempTabela(Database& db, int codigoRep)
{
    QSqlQuery q = db.query(QString::fromLatin1(kSqlCarregaTempTabela), {{"i", codigoRep}});
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap m;
        // Keys are the column names as the server returns them, such as Codigo, IvaSt and v1 to
        // v4, which PlanilhaTabela reads.
        for (int c = 0; c < q.record().count(); ++c)
            m.insert(q.record().fieldName(c), q.value(c));
        out << m;
    }
    return out;
}

void PlanilhaTabela(const QList<QVariantMap>& linhas, const QString& arquivo, QString* codigo)
{
    static const char* const titulos[] = {"Código",  "Produto",   "Unid.",       "QT.",        "Valor 1",
                                          "Valor 2", "Valor 3",   "Valor 4",     "IVA ST",     "ST NORMAL",
                                          "% ST NORMAL", "ST SIMPLES", "% ST SIMPLES", "AL. IPI"};
    const QString preco = QStringLiteral("#,##0.00");
    Planilha p;
    p.abre(arquivo);
    // Row 1 holds the 14 titles, set in bold; data rows start at row 2.
    for (int c = 0; c < 14; ++c)
        p.texto(1, c + 1, QString::fromUtf8(titulos[c]), true);
    int linha = 1;
    for (const QVariantMap& l : linhas) {
        ++linha;
        // Kept current so that, when a write throws, ExportaExcel's message can name the product
        // being written.
        if (codigo)
            *codigo = l.value("Codigo").toString();
        const double v1 = l.value("v1").toDouble();
        const double iva = l.value("IvaSt").toDouble();
        p.numero(linha, 1, l.value("Codigo").toDouble());
        p.texto(linha, 2, l.value("Produto").toString());
        p.texto(linha, 3, l.value("Un").toString());
        p.texto(linha, 4, l.value("Quantidade").toString());
        for (int n = 1; n <= 4; ++n)
            p.numero(linha, 4 + n, l.value(QStringLiteral("v%1").arg(n)).toDouble(), preco);
        p.numero(linha, 9, iva, kMascaraDuasCasas);
        // Only products with MVA get the ST columns; other rows leave J to M empty.
        if (iva > 0) {
            const QString r = QString::number(linha);
            // ST is proportional to the price, so the "%" formulas give back the stored rates.
            p.numero(linha, 10, l.value("PorcStNormal").toDouble() * v1 / 100, preco);
            p.formula(linha, 11, QStringLiteral("=J%1/E%1%").arg(r), kMascaraDuasCasas);
            p.numero(linha, 12, l.value("PorcStSimples").toDouble() * v1 / 100, preco);
            p.formula(linha, 13, QStringLiteral("=L%1/E%1%").arg(r), kMascaraDuasCasas);
        }
        p.numero(linha, 14, l.value("Ipi").toDouble(), kMascaraDuasCasas);
    }
    // Cleared only after every row was written, so a non-empty code after a throw points at the
    // failing row.
    if (codigo)
        codigo->clear();
    // Widths are fitted once all rows exist, and then the file is closed.
    p.ajustaLarguras();
    p.fecha();
}

QString ExportaExcel(Database& db, int codigoRep, const QString& arquivo)
{
    // Declared outside the try so the catch can show the last product code.
    QString codigo;
    QString escrito;
    try {
        const QList<QVariantMap> linhas = LinhasTempTabela(db, codigoRep);
        // An empty argument makes a new temporary spreadsheet, and the chosen path is what gets
        // returned.
        escrito = arquivo.isEmpty() ? NovaPlanilhaTemporaria(QStringLiteral("Tabela")) : arquivo;
        PlanilhaTabela(linhas, escrito, &codigo);
    } catch (const ErroTexto& e) {
        Mensagem(QStringLiteral("Erro Exportar Excel = ") + e.text() + u' ' + codigo, QStringLiteral("Atenção"),
                 MsgIcon::Error);
        return {};
    }
    // Reached only when the spreadsheet was written without an ErroTexto.
    AbreArquivo(escrito);
    return escrito;
}

TRelatorioImpresso RelatorioTabela(Database& db, int codigoRep, const QString& logotipo)
{
    TRelatorioImpresso r;
    r.titulo = QStringLiteral("Tabela de Preço");
    r.logotipo = logotipo;
    // Each column's first name matches a TempTabela field of the select * loaded below; the second
    // is its caption.
    r.adicionaColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("Produto"), QStringLiteral("Produto"), 5).cresce = true;
    for (int n = 1; n <= 4; ++n)
        r.adicionaColuna(QStringLiteral("v%1").arg(n), QStringLiteral("Valor %1").arg(n), 1.2, Qt::AlignRight, kMascaraDuasCasas);
    r.adicionaColuna(QStringLiteral("Ipi"), QStringLiteral("IPI"), 0.8, Qt::AlignRight, kMascaraDuasCasas);
    // Same statement and id order as LinhasTempTabela, so the report rows follow the list order.
    QSqlQuery q = db.query(QString::fromLatin1(kSqlCarregaTempTabela), {{"i", codigoRep}});
    r.carrega(q);
    return r;
}
