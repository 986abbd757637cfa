/*
 * Computes an order's freight for a carrier, shows each failure as a message and reports it as
 * false. The overload without a connection accepts only profile 1, opens the main connection and
 * hands over to the overload that takes a Database. That overload reads the carrier's model
 * through RetTipoCalculo. It prices from the customer's own rate row when exactly one exists,
 * otherwise from the carrier's table for the municipality under model 1, 2 or 6. Frete is zeroed
 * on entry, so every failure leaves it 0.
 */
#include "UnitCalculoFretePedido.h"

#include "Database.h"
#include "Messages.h"
#include "Udm.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {
// ICMS on transport, carried inside the freight.
double comIcms(double valor, double aliquota) { return valor + valor * aliquota / (100 - aliquota); }

void erro(const QString& text) { Mensagem(text, QStringLiteral("Atenção"), MsgIcon::Error); }

QList<QSqlRecord> registros(QSqlQuery q)
{
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}
}  // namespace

double Arredonda(int n, double x)
{
    const double cortado = std::trunc(x * std::pow(10.0, n + 1));
    const double q = cortado / 10;
    double r = std::floor(q);
    const double resto = q - r;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(r, 2) != 0))
        r += 1;
    return r / std::pow(10.0, n);
}

// Finding no carrier row still returns true, with both outputs 0.
bool RetTipoCalculo(Database& conexao, int IdTransportadora, int Conexao, int& TipoCalculo, int& Modelo)
{
    try {
        QSqlQuery q = conexao.query(QStringLiteral("SELECT * FROM PessoaTransportadora WHERE id = :i"),
                                    {{"i", IdTransportadora}});
        const bool achou = q.next();
        // Profile 1 reads the plain column names; any other profile reads the fk_ names.
        const char* tipo = Conexao == 1 ? "tipoCalculofrete" : "fk_tipoCalculofrete";
        const char* modelo = Conexao == 1 ? "tipoCalculoFreteModelo" : "fk_tipoCalculoFreteModelo_id";
        TipoCalculo = achou ? q.value(tipo).toInt() : 0;
        Modelo = achou ? q.value(modelo).toInt() : 0;
        return true;
    } catch (const DbError& e) {
        erro(QStringLiteral("Erro Função RetTipoCalculo ") + e.text());
        return false;
    }
}

bool CalFretePedido(Database& conexao, int IdTransportadora, qint64 IdCliente, int IdMunicipio, double ValorPedido,
                    double Peso, int Conexao, double& Frete)
{
    Frete = 0;
    try {
        int tipo = 0;
        int modelo = 0;
        // The result is not checked. After a database error the model stays 0, so the switch below
        // returns false.
        RetTipoCalculo(conexao, IdTransportadora, Conexao, tipo, modelo);

        const QList<QSqlRecord> precoCliente = registros(
            conexao.query(QStringLiteral("SELECT * FROM TabelaPrecoTransportadoraPessoa a WHERE a.fk_Pessoa_id = :i "
                                         "AND a.fk_PessoaTransportadora_id = :t"),
                          {{"i", IdCliente}, {"t", IdTransportadora}}));
        // Zero or several customer rows fall through to the municipality table. The percentage of
        // the order value is raised to the row's minimum.
        if (precoCliente.size() == 1) {
            const QSqlRecord& r = precoCliente.first();
            const double minimo = r.value("minimo").toDouble();
            double F = ValorPedido * r.value("porcentagem").toDouble() / 100;
            if (minimo > F)
                F = minimo;
            // Only carriers 14 and 1 set a value here. For any other carrier Frete keeps its 0,
            // yet the call returns true.
            if (IdTransportadora == 14)
                Frete = comIcms(F, r.value("alicms").toDouble());
            else if (IdTransportadora == 1)
                Frete = F;
            return true;
        }

        const QList<QSqlRecord> tabela = registros(conexao.query(
            QStringLiteral("select a.Id, a.TipoCalculoFreteModelo as TipoCalculo, c.id as IdTabela, c.Descricao, "
                           "c.FreteMinimo, c.Gris, c.Porcentagem, c.ALIcms from PessoaTransportadora a inner join "
                           "TabelaTransportadora c on c.fk_PessoaTransportadora_id = a.Id inner join "
                           "MunicipiosTabelaTransportadora d on d.fk_TabelaTransportadora_id = c.id inner join "
                           "municipio e on e.ID = d.fk_Municipio_id where a.Id = :t and e.ID = :i and d.ativo = 1"),
            {{"t", IdTransportadora}, {"i", IdMunicipio}}));
        // Exactly one active table must match the carrier and municipality.
        if (tabela.size() != 1) {
            erro(QString::fromUtf8(kMsgTabelaTransportadora));
            return false;
        }
        const QSqlRecord& r = tabela.first();
        const double P = r.value("Porcentagem").toDouble();
        const double m = r.value("FreteMinimo").toDouble();
        const double g = r.value("Gris").toDouble();
        const double a = r.value("AlIcms").toDouble();
        double F = ValorPedido * P / 100;
        switch (modelo) {
        // The freight and the per-weight GRIS are each rounded to cents before ICMS is added. For
        // example, 1000 at 2% gives 20, raised to a minimum of 30; GRIS of 0.5 × 10 kg is 5; 35 at
        // 12% ICMS gives 39.77.
        case 1: {
            if (m > F)
                F = m;
            F = Arredonda(2, F);
            const double H = Arredonda(2, g * Peso);
            Frete = comIcms(F + H, a);
            return true;
        }
        // GRIS here is a share of the order value (g/10 percent) and is not rounded.
        case 2: {
            if (m > F)
                F = m;
            const double H = ValorPedido * g / 10;
            Frete = comIcms(F + H, a);
            return true;
        }
        // Percentage only, with no minimum and no GRIS.
        case 6:
            Frete = comIcms(F, a);
            return true;
        // Other models fail without a message.
        default:
            Frete = 0;
            return false;
        }
    } catch (const DbError& e) {
        erro(QStringLiteral("Erro função CalFretePedido ") + e.text());
        return false;
    }
}

bool CalFretePedido(int IdTransportadora, qint64 IdCliente, int IdMunicipio, double ValorPedido, double Peso,
                    int Conexao, double& Frete)
{
    Frete = 0;
    // Profile 1 is the order database itself: the main connection serves it, which spares a
    // slow link the connect of a connection of its own per call. Profile 0 is not used here.
    if (Conexao != 1 || !dm) {
        erro(QStringLiteral("Erro função CalFretePedido ") + QStringLiteral("perfil de conexão %1 não configurado").arg(Conexao));
        return false;
    }
    try {
        // Opening may throw DbError, which is turned into a message and a false return, like the
        // errors inside the calculation.
        dm->MyConnection1.open();
    } catch (const DbError& e) {
        erro(QStringLiteral("Erro função CalFretePedido ") + e.text());
        return false;
    }
    return CalFretePedido(dm->MyConnection1, IdTransportadora, IdCliente, IdMunicipio, ValorPedido, Peso, Conexao, Frete);
}
