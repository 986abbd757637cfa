/*
 * Marks the representative's saved orders as transmitted in one transaction. EnviarPedidos runs
 * the update and returns a Resultado without showing anything. TransmitePedidos adds the busy
 * cursor, the refresh callback and the outcome's message. EnviarPedidoIndividual checks a single
 * list row before calling it.
 */
#include "TransmissaoPedidos.h"

#include "Database.h"
#include "Messages.h"
#include "Session.h"

#include <QDate>

namespace {
// Only rows still "G" change: a second press sends nothing twice and keeps the first date
// and version.
const QString kSqlEnvia = QStringLiteral(
    "update pedido set status = 'E', data_transmissao = :data, versao = :versao where id_representante = :i and "
    "status = 'G'");
// The single-order form only adds the id filter, so it also changes that order only while its
// status is still "G".
const QString kSqlEnviaUm = kSqlEnvia + QStringLiteral(" and id = :id");

QString motivo(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->text();
    return QString::fromUtf8(e.what());
}
}  // namespace

TransmissaoPedidos::TransmissaoPedidos(Database& db, const Sessao& sessao) : m_db(db), m_s(sessao) {}

void TransmissaoPedidos::passo(int n)
{
    if (AntesDoPasso)
        AntesDoPasso(n);
}

TransmissaoPedidos::Resultado TransmissaoPedidos::EnviarPedidos(qint64 id, QString* erro)
{
    // Reset first, so a failure reports no rows changed.
    m_enviados = 0;
    try {
        passo(0);
        // Committed only at the end; any return or exception before that leaves the transaction
        // uncommitted.
        Transaction t(m_db);
        SqlParams p{{"data", QDate::currentDate()},
                    {"versao", QStringLiteral("D ") + m_s.versaoAtual},
                    {"i", m_s.codigoRep}};
        if (id != 0)
            p.insert(QStringLiteral("id"), id);
        passo(1);
        const int linhas = m_db.execute(id != 0 ? kSqlEnviaUm : kSqlEnvia, p);
        // Zero rows for a given id means that order was no longer "G". With id 0, zero rows still
        // counts as Enviado.
        if (id != 0 && linhas == 0)
            return Resultado::JaEnviado;  // the guard rolls the empty transaction back
        passo(2);
        t.commit();
        m_enviados = linhas;
        return Resultado::Enviado;
    } catch (const std::exception& e) {
        if (erro)
            *erro = motivo(e);
        return Resultado::Falhou;
    }
}

TransmissaoPedidos::Resultado TransmissaoPedidos::TransmitePedidos(qint64 id)
{
    if (Ocupado)
        Ocupado(true);
    QString erro;
    const Resultado r = EnviarPedidos(id, &erro);
    QString erroAtualiza;
    // Atualiza runs whatever the outcome. Its exception is caught so the busy cursor is still
    // turned off before any message.
    if (Atualiza) {
        try {
            Atualiza();
        } catch (const std::exception& e) {
            erroAtualiza = motivo(e);
        }
    }
    if (Ocupado)
        Ocupado(false);
    switch (r) {
    case Resultado::Enviado: Mensagem(QString::fromUtf8(kMsgEnviado)); break;
    case Resultado::JaEnviado: Mensagem(QString::fromUtf8(kMsgJaEnviado)); break;
    case Resultado::Falhou: Mensagem(QString::fromUtf8(kMsgErro) + erro); break;
    case Resultado::Nada: break;
    }
    if (!erroAtualiza.isEmpty())
        MsgErro(erroAtualiza);
    return r;
}

TransmissaoPedidos::Resultado TransmissaoPedidos::EnviarPedidoIndividual(qint64 id, const QString& status)
{
    // Returns before the question because id 0 would send every order.
    if (id == 0)
        return Resultado::Nada;
    if (status == u"E") {
        Mensagem(QString::fromUtf8(kMsgJaEnviado));
        return Resultado::JaEnviado;
    }
    // The question's default answer is No.
    if (!messageSink()->ask(QString::fromUtf8(kTituloPergunta), QString::fromUtf8(kPergunta), MsgDefault::No))
        return Resultado::Nada;
    return TransmitePedidos(id);
}
