#include "UGeral.h"

#include "Consulta.h"
#include "Formato.h"
#include "Planilha.h"

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryFile>

namespace {
std::function<void(const QString&)> g_abridor;
}  // namespace

int TipoValidacao(int tipo) { return tipo >= 0 && tipo <= 3 ? tipo : -1; }

qint64 ValorInteiro(int casas, double valor) { return ArredondaEscalado(valor, casas); }

bool ValidaValor(int tipo, double limite, double valor)
{
    const qint64 l = ValorInteiro(2, limite);
    const qint64 v = ValorInteiro(2, valor);
    switch (tipo) {
    case vvSemValidacao:
        return true;
    case vvMaximo:
        if (v > l) {
            MsgInformacao(QStringLiteral("Valor digitado não pode ser maior que: ") + FormatFloat("0.00", limite));
            return false;
        }
        return true;
    case vvMinimo:
        if (v < l) {
            MsgInformacao(QStringLiteral("Valor digitado não pode ser menor que: ") + FormatFloat("0.00", limite));
            return false;
        }
        return true;
    case vvIgual:
        if (v != l) {
            MsgInformacao(QStringLiteral("Valor digitado precisa ser igual: ") + FormatFloat("0.00", limite));
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool ValidaMesmoAno(const QDate& a, const QDate& b)
{
    if (a.year() != b.year()) {
        MsgInformacao(QStringLiteral("Datas Inválidas. Datas devem ter o mesmo Ano"));
        return false;
    }
    return true;
}

QDate PrimeiroDiaMes(const QDate& data) { return QDate(data.year(), data.month(), 1); }

QDate UltimoDiaMes(const QDate& data) { return QDate(data.year(), data.month(), data.daysInMonth()); }

QDate DataVazia() { return QDate(1899, 12, 30); }

int DataInteiro(const QDate& data) { return data.year() * 10000 + data.month() * 100 + data.day(); }

bool Confirma(const QString& texto, int botaoPadrao, int flags)
{
    MsgDefault d = MsgDefault::Yes;
    if (botaoPadrao == 1 || (botaoPadrao != 0 && (flags & MB_DEFBUTTON2)))
        d = MsgDefault::No;
    return Confirma(texto, d);
}

void FormataCampoValor(TConsulta& consulta, const QString& campo)
{
    consulta.setDisplayFormat(campo, QStringLiteral("###,###,##0.00"));
}

void FormataCamposReais(TConsulta& consulta)
{
    const QSqlRecord r = consulta.record();
    for (int c = 0; c < r.count(); ++c)
        if (consulta.campoReal(c))
            consulta.setDisplayFormat(r.fieldName(c), QStringLiteral("0.00"));
}

void setAbridorArquivos(std::function<void(const QString&)> abridor) { g_abridor = std::move(abridor); }

void AbreArquivo(const QString& arquivo)
{
    if (g_abridor)
        g_abridor(arquivo);
}

QString NovaPlanilhaTemporaria(const QString& nome)
{
    QTemporaryFile f(QDir(QDir::tempPath()).filePath(nome + QStringLiteral("_XXXXXX.xlsx")));
    f.setAutoRemove(false);
    if (!f.open())
        throw PlanilhaError(f.errorString());
    return f.fileName();
}

namespace {

bool colunaReal(const QAbstractItemModel& model, int coluna)
{
    const auto* sql = qobject_cast<const QSqlQueryModel*>(&model);
    return sql && CampoReal(sql->record().field(coluna));
}

void escreve(TPlanilha& p, int linha, int coluna, const QVariant& v, bool real)
{
    if (real && v.isValid() && !v.isNull())
        p.numero(linha, coluna, v.toDouble());
    else
        p.valor(linha, coluna, v);
}
}  // namespace

QString ExportaExcelConsulta(QAbstractItemModel& consulta, TGauge* gauge, const QString& arquivo)
{
    TPlanilha planilha;
    try {
        planilha.abre(arquivo.isEmpty() ? NovaPlanilhaTemporaria() : arquivo);
    } catch (const PlanilhaError& e) {
        Mensagem(QStringLiteral("Versão do Ms-ExcelIncompatível"), QStringLiteral("Erro"), MsgIcon::Warning);
        Mensagem(QStringLiteral("Erro ao gerar excel ") + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return {};
    }
    try {
        while (consulta.canFetchMore(QModelIndex()))
            consulta.fetchMore(QModelIndex());
        const int linhas = consulta.rowCount();
        const int colunas = consulta.columnCount();
        QList<bool> reais;
        for (int c = 0; c < colunas; ++c)
            reais << colunaReal(consulta, c);
        if (gauge)
            gauge->inicia(linhas);
        for (int r = 0; r < linhas; ++r) {
            for (int c = 0; c < colunas; ++c)
                escreve(planilha, r + 2, c + 1, consulta.data(consulta.index(r, c), Qt::EditRole), reais[c]);
            if (gauge)
                gauge->posicao(r + 1);
        }
        for (int c = 0; c < colunas; ++c)
            planilha.texto(1, c + 1, consulta.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), true);
        planilha.ajustaLarguras();
        planilha.fecha();
        if (gauge)
            gauge->termina();
    } catch (const PlanilhaError& e) {
        if (gauge)
            gauge->termina();
        if (arquivo.isEmpty())
            QFile::remove(planilha.arquivo());  // our own temporary file, incomplete
        Mensagem(QStringLiteral("Erro ao gerar excel ") + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return {};
    }
    AbreArquivo(planilha.arquivo());
    return planilha.arquivo();
}
