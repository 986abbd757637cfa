/*
 * Holds the customer registration's SQL texts and thin functions that run them on a Database with
 * named parameters. The list statements leave their parameters to the caller. ContaCnpj,
 * ExcluiCliente and GravaCliente do no handling of their own, so a database exception reaches the
 * caller. The municipality lookups read only the first row and return an empty name when there is
 * none.
 */
#include "Clientes.h"

namespace Clientes {

// The inner join drops any customer whose id_municipio has no row in municipio. This statement
// takes ids above 100000, and sqlRelatorioClientes takes ids below 100000.
const QString sqlClientesNovos = QStringLiteral(
    "SELECT a.id as CODIGO, a.RAZAO_SOCIAL, a.nome_fantasia AS FANTASIA, a.CNPJ, a.INSCRICAO_ESTADUAL, a.ESTADO, "
    "b.nome AS MUNICIPIO, a.CEP, a.BAIRRO, a.ENDERECO, a.NUMERO, a.FONE, a.CELULAR, a.FAX, a.CONTATO, a.EMAIL, "
    "a.EMAIL_NFE, a.DATA_FUNDACAO, a.TRIBUTACAO FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio "
    "WHERE a.id > 100000 and a.codigo_representante = :i");

// The CASE maps tributacao 2 to 'Simples' and every other value, null included, to 'Normal'.
const QString sqlRelatorioClientes = QStringLiteral(
    "SELECT a.id, a.razao_social, a.cnpj, a.inscricao_estadual, a.endereco, a.bairro, a.numero, "
    "b.nome AS CIDADE, c.sigla AS UF, a.email_nfe, a.fone, "
    "CASE WHEN a.tributacao = 2 THEN 'Simples' ELSE 'Normal' END AS Tributacao "
    "FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN uf c ON c.id = b.id_uf "
    "WHERE a.codigo_representante = :i AND a.id < 100000 ORDER BY a.id");

// The caller supplies the wildcards in :s, and :e limits the search to one state.
const QString sqlPesquisaCidade = QStringLiteral(
    "SELECT b.sigla AS ESTADO, a.ID_UF, a.CODIGO, a.nome AS CIDADE FROM municipio a INNER JOIN uf b ON b.id = a.id_uf "
    "WHERE a.nome LIKE :s AND a.id_uf = :e");

// The company name is uppercased before LIKE, so the pattern in :i matches only when its letters
// are uppercase too.
const QString sqlConsultaCliente = QStringLiteral(
    "SELECT a.id, a.razao_social, b.nome, a.cnpj FROM cliente a\n"
    "INNER JOIN municipio b ON b.codigo = a.id_municipio \n"
    "where upper(a.razao_social)like :i and a.codigo_representante = :x");

const QString sqlConsultaProduto = QStringLiteral(
    "SELECT a.codigo_produto AS CODIGO, a.PRODUTO, a.UN FROM tabela a WHERE upper(a.produto) LIKE :i\n"
    "AND a.id = :x order by tipo, sequencia");

// The count is the size of the result set, one row per customer with that exact text in cnpj.
int ContaCnpj(Database& db, const QString& cnpj)
{
    return db.query(QStringLiteral("select * from cliente where cnpj = :x"), {{"x", cnpj}}).size();
}

void ExcluiCliente(Database& db, qint64 id)
{
    db.execute(QStringLiteral("delete from cliente where id = :id"), {{"id", id}});
}

QString NomeMunicipioPorCodigo(Database& db, qint64 codigo)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM municipio a WHERE a.CODIGO = :i"), {{"i", codigo}});
    return q.next() ? q.value(QStringLiteral("nome")).toString() : QString();
}

// The name is bound as a LIKE pattern, so any % or _ in it acts as a wildcard. When several rows
// match, the first is taken.
QString NomeMunicipioPorNome(Database& db, const QString& nome)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM municipio a WHERE nome LIKE :n"), {{"n", nome}});
    return q.next() ? q.value(QStringLiteral("nome")).toString() : QString();
}

// NULL for id leaves the key to the server. porc_desconto_boleto is fixed at 0, tipo through
// codigo_tabela are inserted as NULL, an invalid data_fundacao becomes NULL, consumidorFinal
// becomes 1 or 0, and codigo_prazo is always kCodigoPrazoNovoCliente.
void GravaCliente(Database& db, const NovoCliente& c)
{
    const QVariant nulo;
    db.execute(QStringLiteral(
                   "INSERT INTO cliente (id, razao_social, nome_fantasia, cnpj, inscricao_estadual, id_municipio, estado, "
                   "cep, bairro, endereco, numero, fone, celular, fax, contato, email, email_nfe, data_fundacao, "
                   "codigo_prazo, tributacao, codigo_representante, porc_desconto_boleto, ConsumidorFinal, "
                   "tipo, obs, tipo_pagamento, senha_lojavirtual, status, codigo_tabela) VALUES "
                   "(NULL, :razao_social, :nome_fantasia, :cnpj, :inscricao_estadual, :id_municipio, :estado, "
                   ":cep, :bairro, :endereco, :numero, :fone, :celular, :fax, :contato, :email, :email_nfe, :data_fundacao, "
                   ":codigo_prazo, :tributacao, :codigo_representante, 0, :consumidor_final, "
                   "NULL, NULL, NULL, NULL, NULL, NULL)"),
               {{"razao_social", c.razao_social},
                {"nome_fantasia", c.nome_fantasia},
                {"cnpj", c.cnpj},
                {"inscricao_estadual", c.inscricao_estadual},
                {"id_municipio", c.id_municipio},
                {"estado", c.estado},
                {"cep", c.cep},
                {"bairro", c.bairro},
                {"endereco", c.endereco},
                {"numero", c.numero},
                {"fone", c.fone},
                {"celular", c.celular},
                {"fax", c.fax},
                {"contato", c.contato},
                {"email", c.email},
                {"email_nfe", c.email_nfe},
                {"data_fundacao", c.data_fundacao.isValid() ? QVariant(c.data_fundacao) : nulo},
                {"codigo_prazo", kCodigoPrazoNovoCliente},
                {"tributacao", c.tributacao},
                {"codigo_representante", c.codigo_representante},
                {"consumidor_final", c.consumidorFinal ? 1 : 0}});
}

}  // namespace Clientes
