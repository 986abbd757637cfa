#pragma once

#include "Database.h"

#include <QDate>
#include <QString>

// Statements of the customer registration and the two lookups, on the main connection.
namespace Clientes {

// The representative's new customers (id above 100000); :i = representative.
extern const QString sqlClientesNovos;
// The representative's established customers (id below 100000) for the print and the
// spreadsheet; :i = representative.
extern const QString sqlRelatorioClientes;
// Municipalities of a state whose name contains a text; :s = "%TEXT%", :e = state id.
extern const QString sqlPesquisaCidade;
// The representative's customers by part of the company name; :i = "%TEXT%", :x = representative.
extern const QString sqlConsultaCliente;
// Products of a price list by part of the description; :i = "%TEXT%", :x = price list.
extern const QString sqlConsultaProduto;

// Customers already registered with this CNPJ (or CPF).
int ContaCnpj(Database& db, const QString& cnpj);

void ExcluiCliente(Database& db, qint64 id);

// Name of the municipality with this IBGE code; empty when there is none.
QString NomeMunicipioPorCodigo(Database& db, qint64 codigo);
// Name of the first municipality matching the name (LIKE, the name as a bound value).
QString NomeMunicipioPorNome(Database& db, const QString& nome);

struct NovoCliente {
    QString razao_social;
    QString nome_fantasia;
    QString cnpj;
    QString inscricao_estadual;
    qint64 id_municipio = 0;
    QString estado;
    QString cep;
    QString bairro;
    QString endereco;
    QString numero;
    QString fone;
    QString celular;
    QString fax;
    QString contato;
    QString email;
    QString email_nfe;
    QDate data_fundacao;
    QString tributacao;  // "1" normal, "2" simples
    int codigo_representante = 0;
    bool consumidorFinal = false;
};

// Inserts the customer; the server assigns the id (above 100000). Throws DbError
// (nativeCode 1062 when the CNPJ is already registered).
void GravaCliente(Database& db, const NovoCliente& c);

constexpr int kChaveDuplicada = 1062;
constexpr int kCodigoPrazoNovoCliente = 28;

}  // namespace Clientes
