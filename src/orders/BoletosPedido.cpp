/*
 * Reads one customer's open slips for the representative from the module's second connection and
 * sums what remains unpaid on them. Once the code parses, ConsultaBoletos points the module at the
 * cash system and runs the statement on ConExt. A scope guard then switches the module back to the
 * ERP on every later exit, including a failed connection or a thrown DbError.
 */
#include "BoletosPedido.h"

#include "UdmE.h"

#include <QScopeGuard>

const QStringList BoletosPedido::sqlBoletos{
    QStringLiteral("select b.nome as CLIENTE, a.VENC AS VENCIMENTO,a.NF, a.PARCELA, (a.liquido - a.valor_recebido)as "
                   "VALOR from boleto a "),
    QStringLiteral("join cliente b on b.codigo = a.codcli"),
    QStringLiteral("where a.codcli = :i and carteira in(2,3) and a.tipo_baixa = 'A' "),
    QStringLiteral("and a.codrep = :r"),
};

BoletosPedido::BoletosPedido()
{
    // The hook runs after every Open and passes the dataset to FormataCamposReais.
    boletos.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
}

bool BoletosPedido::ConsultaBoletos(Tdme& modulo, const QString& codigo, int codigoRep, QString& erro)
{
    erro.clear();
    // The total and grid are reset first, so a rejected code leaves both empty instead of showing
    // the previous customer.
    total = 0;
    boletos.Close();
    bool inteiro = false;
    const qint64 cliente = codigo.trimmed().toLongLong(&inteiro);
    if (!inteiro) {
        erro = QString::fromUtf8(kMsgCodigoInvalido);
        return false;
    }
    const auto volta = qScopeGuard([&modulo] {
        QString semUso;  // a failure here shows when the ERP is next read
        modulo.VerSistema = TVerSistema::vsErpVortan;
        modulo.TryConnectDB(semUso, 1);
    });
    modulo.VerSistema = TVerSistema::vsCaixa;
    if (!modulo.TryConnectDB(erro, 1))
        return false;
    boletos.Connection = &modulo.ConExt;
    boletos.SQL = sqlBoletos;
    boletos.Params = {{QStringLiteral("i"), cliente}, {QStringLiteral("r"), codigoRep}};
    boletos.Open();
    // VALOR is net minus received, so the total is what is still open: 100 net with 30 received
    // adds 70.
    for (int i = 0; i < boletos.RecordCount(); ++i)
        total += boletos.Value(i, QStringLiteral("VALOR")).toDouble();
    return true;
}
