#include "Login.h"

namespace {
const QString sqlRepresentante =
    QStringLiteral("select * from representante where upper(email) = upper(:i) and senha = :s");
const QString sqlConfig = QStringLiteral("select * from config");
const QString sqlTransportadora =
    QStringLiteral("select * From PessoaRepresentanteTransportadora where fk_pessoaRepresentante_id = :i");
const QString sqlPrimeiroAtivo = QStringLiteral("select * from representante where ativo <> 'N' order by id limit 1");
}  // namespace

QList<QSqlRecord> TLogin::Representantes(const QString& email, const QString& hashSenha) const
{
    QSqlQuery q = m_db.query(sqlRepresentante, {{QStringLiteral("i"), email}, {QStringLiteral("s"), hashSenha}});
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

TLogin::TVersaoPublicada TLogin::VersaoPublicada() const
{
    QSqlQuery q;
    try {
        q = m_db.query(sqlConfig);
    } catch (const DbError&) {
        q = m_db.query(sqlConfig);
    }
    TVersaoPublicada v;
    if (q.next()) {
        v.versao = q.value(QStringLiteral("versao_desktop")).toString();
        v.sha256 = q.value(QStringLiteral("sha256_desktop")).toString();
    }
    return v;
}

bool TLogin::TemTransportadora(int idRepresentante) const
{
    return m_db.query(sqlTransportadora, {{QStringLiteral("i"), idRepresentante}}).next();
}

QSqlRecord TLogin::PrimeiroRepresentanteAtivo() const
{
    QSqlQuery q = m_db.query(sqlPrimeiroAtivo);
    return q.next() ? q.record() : QSqlRecord();
}
